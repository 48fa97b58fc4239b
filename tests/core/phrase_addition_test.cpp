#include "core/phrase_addition.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codec/text_codec.h"
#include "dictionary/dictionary_loader.h"
#include "dictionary/scrambled_file.h"
#include "failing_writes.h"
#include "temp_dir.h"
#include "text/gbk.h"

namespace orv {
namespace {

std::string gbk(std::string_view utf8) {
    return utf8ToGbk(utf8).bytes;
}

std::vector<std::string> gbkAll(const std::vector<std::string>& utf8) {
    std::vector<std::string> out;
    for (const std::string& text : utf8)
        out.push_back(gbk(text));
    return out;
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The map as the loader builds it from e2.dat.
class PhraseMapTest : public ::testing::Test {
  protected:
    PhraseMapTest() { reload(); }

    void reload() {
        parsePhraseText(gbk(".会\r\nhui4 开会 会议\r\nkuai4 会计 财会\r\n"
                            ".乐\r\nle4 快乐\r\nyue4 音乐\r\n"),
                        map);
    }

    PhraseAddition add(std::string_view character, std::string_view reading,
                       std::string_view phrases) {
        return addPhrases(map, gbk(character), gbk(reading), gbk(phrases));
    }

    std::string entry(std::string_view character) const {
        auto it = map.find(gbk(character));
        return it == map.end() ? "(none)" : gbkToUtf8(it->second);
    }

    PhraseMap map;
};

TEST_F(PhraseMapTest, MissingFieldsStopWithAStatusAndChangeNothing) {
    struct Case {
        const char* character;
        const char* reading;
        const char* phrases;
        const char* status;
    } cases[] = {
        {"", "kuai4", "会稽", "请输入汉字!"},         {" \t", "", "", "请输入汉字!"},
        {"会", " ", "会稽", "请输入拼音!"},           {"会", "kuai 4", "会稽", "拼音间不应有空格!"},
        {"会", "kuai4", " \r\n ", "请输入词组!\n\t"}, {"新", "kuài", "", "请输入词组!\n\t"},
    };
    const PhraseMap before = map;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.character) + "|" + c.reading + "|" + c.phrases);
        const PhraseAddition r = add(c.character, c.reading, c.phrases);
        EXPECT_EQ(r.status, gbk(c.status));
        EXPECT_TRUE(r.messages.empty());
        EXPECT_FALSE(r.mapChanged);
        EXPECT_FALSE(r.clearPhrases);
        EXPECT_EQ(map, before);
    }
}

TEST_F(PhraseMapTest, ToneMarkAndToneNumberFindTheSameLine) {
    for (const char* reading : {"kuai4", "kuài", " kuài\t"}) {
        SCOPED_TRACE(reading);
        reload();
        const PhraseAddition r = add("会", reading, "会稽");
        EXPECT_EQ(entry("会"), "\r\nhui4 开会 会议\r\nkuai4 会计 财会 会稽");
        EXPECT_EQ(r.status, gbk("已加入:会稽"));
        EXPECT_TRUE(r.mapChanged);
        EXPECT_TRUE(r.clearPhrases);
        EXPECT_TRUE(r.messages.empty());
    }
}

TEST_F(PhraseMapTest, ALineInsideTheEntryKeepsItsOwnLineEnd) {
    add("会", "hui4", "与会");
    EXPECT_EQ(entry("会"), "\r\nhui4 开会 会议 与会\r\nkuai4 会计 财会");
}

TEST_F(PhraseMapTest, NewCharacterTakesThePhrasesUnchecked) {
    const PhraseAddition r = add("重", "zhòng", "重要,,重量 太长太长太长");
    EXPECT_EQ(entry("重"), "\r\nzhong4 重要  重量 太长太长太长");
    EXPECT_EQ(r.status, gbk("已加入:重要  重量 太长太长太长"));
    EXPECT_TRUE(r.messages.empty());
    EXPECT_TRUE(r.mapChanged);
    EXPECT_FALSE(r.clearPhrases) << "the phrases field keeps its text";
}

TEST_F(PhraseMapTest, NewReadingGetsALineOfItsOwn) {
    // ai4 is the end of kuai4, but only a line that begins with it is its line.
    const PhraseAddition r = add("会", "ài", "会稽 会稽");
    EXPECT_EQ(entry("会"), "\nhui4 开会 会议\r\nkuai4 会计 财会\r\nai4 会稽 会稽");
    EXPECT_TRUE(r.messages.empty());
    EXPECT_TRUE(r.mapChanged);
    EXPECT_FALSE(r.clearPhrases);
}

TEST_F(PhraseMapTest, EachRejectedPhraseHasItsOwnMessage) {
    const PhraseAddition r =
        add("会", "kuai4", "会计会计会计 会计会计a 会a 会计 会稽 会 会稽会稽 会稽");
    EXPECT_EQ(r.messages,
              gbkAll({
                  "会计会计会计 太长了!\n\t--墨河生",
                  "会计会计a 太长了!\n\t--墨河生",  // odd, but too long first
                  "会a 不能有英文或者标点符号!\n\t--墨河生", "会计 已经存在了!\n\t--墨河生",
                  "会 已经存在了!\n\t--墨河生",    // begins 会计 of the line
                  "会稽 已经存在了!\n\t--墨河生",  // taken earlier in this press
              }));
    EXPECT_EQ(entry("会"), "\r\nhui4 开会 会议\r\nkuai4 会计 财会 会稽 会稽会稽");
    EXPECT_EQ(r.status, gbk("已加入:会计会计会计 会计会计a 会a 会计 会稽 会 会稽会稽 会稽"));
    EXPECT_TRUE(r.clearPhrases);
}

TEST_F(PhraseMapTest, TheSamePhraseTwiceIsReportedTheSecondTime) {
    EXPECT_TRUE(add("乐", "yuè", "乐器").messages.empty());
    const std::string once = entry("乐");
    const PhraseAddition r = add("乐", "yue4", "乐器");
    EXPECT_EQ(r.messages, gbkAll({"乐器 已经存在了!\n\t--墨河生"}));
    EXPECT_EQ(entry("乐"), once);
    EXPECT_FALSE(r.mapChanged);
    EXPECT_TRUE(r.clearPhrases);
    EXPECT_EQ(r.status, gbk("已加入:乐器"));
}

TEST_F(PhraseMapTest, SeparatorsAndEmptyPieces) {
    const PhraseAddition r =
        add("会", "kuai4", "会稽、会账，会钞;会馆.会所,会子\r\n会试　会元  会同");
    EXPECT_TRUE(r.messages.empty()) << "empty pieces are skipped";
    EXPECT_EQ(entry("会"),
              "\r\nhui4 开会 会议\r\nkuai4 会计 财会 会稽 会账 会钞 会馆 会所 会子 会试 会元 会同");
    EXPECT_EQ(r.status, gbk("已加入:会稽 会账 会钞 会馆 会所 会子 会试 会元  会同"));
}

TEST_F(PhraseMapTest, CharacterFieldIsCutToOneCharacter) {
    PhraseAddition r = add(" 会计 ", "kuai4", "会稽");
    EXPECT_EQ(r.character, gbk("会"));
    EXPECT_TRUE(r.characterCut);
    EXPECT_EQ(entry("会"), "\r\nhui4 开会 会议\r\nkuai4 会计 财会 会稽");

    r = add(" 乐 ", "le4", "欢乐");
    EXPECT_EQ(r.character, gbk("乐"));
    EXPECT_FALSE(r.characterCut);
}

TEST(NormaliseReading, ToneMarksBecomeDigitsAndLetterFormsPlainLetters) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"kuài", "kuai4"},
        {"lǜ", "lv4"},
        {"zhōng", "zhong1"},
        {"nǚ", "nv3"},
        {"lüè", "lve4"},
        {"ɡuó", "guo2"},
        {"hɑo3", "hao3"},
        {"lüe4", "lve4"},
        {"é", "e2"},
        {"kuai4", "kuai4"},
        {"", ""},
        {"hǎo3", "hao33"},  // the digit is appended whatever the reading ends with
    };
    for (const Case& c : cases) {
        std::string reading = gbk(c.in);
        normaliseReading(reading);
        EXPECT_EQ(reading, c.out) << c.in;
    }
}

TEST(PhraseFileText, KeysInAscendingByteOrder) {
    // 丂 is 81 40 and 仭 81 A1: a signed comparison of the second bytes would
    // put 仭 first.
    const PhraseMap map = {
        {gbk("中"), gbk("\nzhong4 中奖")},
        {gbk("仭"), "\r\nren4"},
        {gbk("丂"), "\nkao3"},
    };
    EXPECT_EQ(gbkToUtf8(phraseFileText(map)), ".丂\nkao3\r\n.仭\r\nren4\r\n.中\nzhong4 中奖\r\n");
    EXPECT_EQ(phraseFileText({}), "");
}

TEST_F(PhraseMapTest, SavedFileLoadsBackAsTheSameMap) {
    const TempDir dir;
    const std::filesystem::path e2 = dir.path() / "e2.dat";
    ASSERT_TRUE(savePhraseFile(map, e2));
    std::string text;
    ASSERT_EQ(readScrambledFile(text, e2), ScrambledRead::ok);
    PhraseMap loaded;
    parsePhraseText(text, loaded);
    EXPECT_EQ(loaded, map);

    // Additions stay in memory until the next save (the dialog's Cancel).
    const std::string saved = fileBytes(e2);
    add("会", "kuai4", "会稽");
    add("会", "hui4", "与会");
    add("重", "zhong4", "重要 重量");
    EXPECT_EQ(fileBytes(e2), saved);

    ASSERT_TRUE(savePhraseFile(map, e2));
    ASSERT_EQ(readScrambledFile(text, e2), ScrambledRead::ok);
    parsePhraseText(text, loaded);
    ASSERT_EQ(loaded.size(), map.size());
    for (const auto& [character, records] : map) {
        SCOPED_TRACE(gbkToUtf8(character));
        ASSERT_TRUE(loaded.contains(character));
        EXPECT_EQ(gbk::trim(loaded[character]), gbk::trim(records));
    }
}

TEST(SavePhraseFile, FailsWhereTheFileCannotBeWritten) {
    const TempDir dir;
    EXPECT_FALSE(savePhraseFile({{"a", "b"}}, dir.path() / "no such folder" / "e2.dat"));
}

// The user's phrases of earlier sessions are never lost to a save that
// fails half-way: e2.dat holds the old map or the new one, whole.
TEST(SavePhraseFile, TheOldFileSurvivesEveryFailureHalfWay) {
    const PhraseMap map{{gbk("行"), gbk("\r\nhang2 银行 行长 一行\r\nxing2 行走 行人 不行")},
                        {gbk("长"), gbk("\r\nzhang3 行长 长大 成长\r\nchang2 长城 长短")}};
    const std::string old = scrambleText(gbk(".行\r\nhang2 银行\r\n"));
    test::expectOldFileSurvivesEveryFailure(
        "e2.dat", old, [&](const std::filesystem::path& e2) { return savePhraseFile(map, e2); },
        [&](const std::filesystem::path& e2) {
            std::string text;
            ASSERT_EQ(readScrambledFile(text, e2), ScrambledRead::ok);
            EXPECT_EQ(text, phraseFileText(map));
        });
}

}  // namespace
}  // namespace orv
