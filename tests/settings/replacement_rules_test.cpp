#include "settings/replacement_rules.h"

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "text/file_bytes.h"
#include "text/gbk.h"

namespace orv {
namespace {

class ReplacementRulesTest : public ::testing::Test {
  protected:
    void write(std::string_view bytes) { ASSERT_TRUE(writeFileBytes(path, bytes)); }
    std::string text() const { return readFileBytes(path).value_or(""); }

    TempDir dir;
    std::filesystem::path path = dir.path() / "Orvalis.ini";
    SettingsFile file{path};
};

TEST_F(ReplacementRulesTest, LoadsPairsSkippingEmptyFindTexts) {
    write(
        "[ReplaceVavaza]\n"
        "NeedReplace=1\nCount=4\n"
        "S1=lv\nD1=lu\n"
        "S2=\nD2=ignored\n"
        "S3=5\nD3=\n"  // empty replacement: deletes
        "D4=only a replacement\n"
        "S5=beyond\nD5=count\n");
    ReplacementSettings loaded = loadReplacementRules(file);
    EXPECT_TRUE(loaded.replacementOn);
    EXPECT_EQ(loaded.rules, (ReplacementRules{"lv", "lu", "5", ""}));

    std::string reading = "nv3 5 hao5";
    for (std::size_t i = 0; i + 1 < loaded.rules.size(); i += 2)
        gbk::replaceAll(reading, loaded.rules[i], loaded.rules[i + 1]);
    EXPECT_EQ(reading, "nv3  hao");
}

// Only the rules whose keys exist are read, in the order of their numbers:
// a "Count" far beyond them costs nothing and reaches the same rules.
TEST_F(ReplacementRulesTest, CountIsBoundByTheKeysThatExist) {
    const std::string rules =
        "S7=g\nD7=G\n"
        "s2=b\nD2=B\n"
        "S05=not S5\nD05=x\n"
        "S1=a\nD1=A\n"
        "S-1=neg\nS0=zero\n"
        "S3=c\nD3=C\n";
    const std::pair<const char*, ReplacementRules> cases[] = {
        {"2147483647", {"a", "A", "b", "B", "c", "C", "g", "G"}},
        {"3", {"a", "A", "b", "B", "c", "C"}},
        {"2", {"a", "A", "b", "B"}},
        {"0", {}},
        {"-5", {}},
    };
    for (const auto& [count, expected] : cases) {
        write("[ReplaceVavaza]\nNeedReplace=1\nCount=" + std::string(count) + "\n" + rules);
        EXPECT_EQ(loadReplacementRules(file).rules, expected) << count;
    }
    std::vector<std::string> lines = ruleListLines(file);
    EXPECT_TRUE(lines.empty());
}

// Thousands of rules: each line of the dialog's list is checked against
// the lines before it without comparing it with every one of them.
TEST_F(ReplacementRulesTest, ManyRulesLoadWithTheirPrefixRule) {
    std::string text = "[ReplaceVavaza]\nNeedReplace=1\nCount=20000\n";
    for (int i = 1; i <= 20000; ++i) {
        // Every fourth rule repeats an earlier one in other letter case.
        const int k = i % 4 == 0 ? i - 1 : i;
        text += "S" + std::to_string(i) + "=r" + std::to_string(k) + "\nD" + std::to_string(i) +
                "=" + (i % 4 == 0 ? "X" : "x") + "\n";
    }
    write(text);
    EXPECT_EQ(loadReplacementRules(file).rules.size(), 2u * 20000);
    const std::vector<std::string> lines = ruleListLines(file);
    EXPECT_EQ(lines.size(), 15000u);
    EXPECT_EQ(lines[2], "r3-->x");
    EXPECT_EQ(lines[3], "r5-->x");
}

TEST_F(ReplacementRulesTest, AbsentSectionMeansNoRules) {
    ReplacementSettings loaded = loadReplacementRules(file);
    EXPECT_FALSE(loaded.replacementOn);
    EXPECT_TRUE(loaded.rules.empty());
}

TEST_F(ReplacementRulesTest, SaveSplitsAtTheFirstArrow) {
    const std::vector<std::string> lines = {"a-->b", "x-->", "p-->q-->r", "no arrow",
                                            "\xD6\xD0-->zhong"};  // 中
    ASSERT_TRUE(saveReplacementRules(file, true, lines));
    EXPECT_EQ(text(),
              "[ReplaceVavaza]\nS1=a\nD1=b\nS2=x\nD2=\nS3=p\nD3=q-->r\n"
              "S4=\xE4\xB8\xAD\nD4=zhong\nCount=4\nNeedReplace=1\n");
    EXPECT_EQ(loadReplacementRules(file).rules,
              (ReplacementRules{"a", "b", "x", "", "p", "q-->r", "\xD6\xD0", "zhong"}));
    EXPECT_EQ(ruleListLines(file),
              (std::vector<std::string>{"a-->b", "x-->", "p-->q-->r", "\xD6\xD0-->zhong"}));
}

TEST_F(ReplacementRulesTest, ShorterListLeavesOldKeysIgnored) {
    ASSERT_TRUE(saveReplacementRules(file, true, {"a-->1", "b-->2", "c-->3", "d-->4", "e-->5"}));
    ASSERT_TRUE(saveReplacementRules(file, true, {"f-->6", "g-->7", "h-->8"}));
    EXPECT_EQ(file.readInt("ReplaceVavaza", "Count", 0), 3);
    EXPECT_EQ(file.readString("ReplaceVavaza", "S5", "", 64), "e");
    EXPECT_EQ(loadReplacementRules(file).rules, (ReplacementRules{"f", "6", "g", "7", "h", "8"}));
}

TEST_F(ReplacementRulesTest, SwitchingOffKeepsTheRules) {
    ASSERT_TRUE(saveReplacementRules(file, true, {"a-->b"}));
    ASSERT_TRUE(saveReplacementRules(file, false, {}));
    ReplacementSettings loaded = loadReplacementRules(file);
    EXPECT_FALSE(loaded.replacementOn);
    EXPECT_EQ(loaded.rules, (ReplacementRules{"a", "b"}));
    EXPECT_EQ(ruleListLines(file), std::vector<std::string>{"a-->b"});
}

TEST_F(ReplacementRulesTest, ListSkipsLinesAnEarlierLineBeginsWith) {
    write("[ReplaceVavaza]\nCount=4\nS1=A\nD1=bc\nS2=a\nD2=b\nS3=a\nD3=bcd\nS4=ab\nD4=c\n");
    EXPECT_EQ(ruleListLines(file), (std::vector<std::string>{"A-->bc", "a-->bcd", "ab-->c"}));
    EXPECT_TRUE(listHasLineStartingWith({"a-->bc"}, "A-->B"));
    EXPECT_FALSE(listHasLineStartingWith({"a-->b"}, "a-->bc"));
}

}  // namespace
}  // namespace orv
