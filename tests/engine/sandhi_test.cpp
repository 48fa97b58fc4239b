#include "reading/sandhi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/converter.h"
#include "dictionary/char_dictionary.h"
#include "dictionary/dictionary_loader.h"
#include "dictionary/scrambled_file.h"
#include "gbk_chars.h"
#include "reading/conversion_flags.h"
#include "temp_dir.h"
#include "text/file_bytes.h"
#include "text/reporter.h"

namespace orv {
namespace {

const std::string kReadings = YI "yi1\r\n" QI "qi1\r\n" BA "ba1\r\n" BU "bu4\r\n" GE "ge4\r\n" TIAN
                                 "tian1\r\n" KAN "kan4\r\n" DUI "dui4\r\n" HAO "hao3\r\n" MEI
                                 "mei3\r\n" JIU "jiu3\r\n" DE "de5\r\n" NI "ni3\r\n";

class Sandhi : public ::testing::Test {
  protected:
    void SetUp() override {
        dict.charReadings = kReadings;
        reindex(dict);
    }

    std::string convert(std::string_view text, std::uint32_t flags = flag::toneDigits) {
        const ConversionContext ctx{dict, switches};
        std::string out;
        convertVavaza(ctx, text, flags, out);
        return out;
    }

    CharDictionary dict;
    EngineSwitches switches;
};

struct Case {
    const char* id;
    std::string input;
    bool yiQiBaBu;
    std::string output;
};

TEST_F(Sandhi, YiQiBaBuFollowTheNextTone) {
    const std::vector<Case> cases = {
        {"yi before tone 4, on", YI GE, true, "yi2ge4"},
        {"yi before tone 4, off", YI GE, false, "yi1ge4"},
        {"yi before tone 1, on", YI TIAN, true, "yi4tian1"},
        {"yi before tone 1, off", YI TIAN, false, "yi1tian1"},
        {"yi before tone 3, on", YI HAO, true, "yi4hao3"},
        {"yi before neutral tone", YI DE, true, "yi1de5"},
        {"A yi A, on", KAN YI KAN, true, "kan4yi5kan4"},
        {"A yi A, off", KAN YI KAN, false, "kan4yi5kan4"},
        {"bu before tone 4, on", BU DUI, true, "bu2dui4"},
        {"bu before tone 4, off", BU DUI, false, "bu4dui4"},
        {"A bu A, on", HAO BU HAO, true, "hao3bu5hao3"},
        {"A bu A, off", HAO BU HAO, false, "hao3bu5hao3"},
        {"bu before tone 3", BU HAO, true, "bu4hao3"},
        {"qi before tone 4", QI GE, true, "qi2ge4"},
        {"qi before tone 1", QI TIAN, true, "qi1tian1"},
        {"ba before tone 4, on", BA GE, true, "ba2ge4"},
        {"ba before tone 4, off", BA GE, false, "ba1ge4"},
        {"yi at the end", TIAN YI, true, "tian1yi1"},
        {"yi before a character without entry", YI COMMA, true, "yi1" COMMA},
        {"yi before ascii", YI "a", true, "yi1a"},
        {"yi yi", YI YI, true, "yi4yi1"},
        {"A yi B is no pattern", KAN YI DUI, true, "kan4yi2dui4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        switches.yiQiBaBu = c.yiQiBaBu;
        EXPECT_EQ(convert(c.input), c.output);
    }
}

TEST_F(Sandhi, TheNewReadingIsFormattedLikeAnyOther) {
    EXPECT_EQ(convert(YI GE, flag::toneMarks), "y" I_2 "g\xA8\xA8");  // yígè
}

TEST_F(Sandhi, PhrasesDecideBeforeTheRules) {
    dict.polyphonePhrases[YI] = "\nyi1 " YI GE "\n";
    reindex(dict);
    EXPECT_EQ(convert(YI GE), "yi1ge4");
    EXPECT_EQ(convert(YI DUI), "yi2dui4");
}

TEST(ApplyYiQiBaBu, FailsWhereNoRuleApplies) {
    CharDictionary dict;
    dict.charReadings = YI "yi1\r\n" GE "ge4\r\n" JIU "jiu\r\n" TIAN "tian1";  // 天: no LF
    reindex(dict);
    const std::string text = JIU YI JIU;
    EXPECT_FALSE(applyYiQiBaBu(dict, JIU GE, JIU GE, -2, true)) << "not one of the four";
    EXPECT_FALSE(applyYiQiBaBu(dict, YI JIU, text, 0, true)) << "reading without a digit";
    EXPECT_FALSE(applyYiQiBaBu(dict, YI TIAN, YI TIAN, -2, true)) << "no line end";
    EXPECT_FALSE(applyYiQiBaBu(dict, YI COMMA, YI COMMA, -2, true)) << "no entry";
    EXPECT_EQ(applyYiQiBaBu(dict, YI GE, YI GE, -2, true), "yi2");
}

TEST_F(Sandhi, ThirdToneSandhiOfListedWords) {
    dict.thirdToneSandhi = MEI HAO "\r\n" NI HAO;
    reindex(dict);
    switches.thirdToneSandhi = true;
    EXPECT_EQ(convert(MEI HAO), "mei2hao3");
    EXPECT_EQ(convert(MEI HAO, flag::toneMarks), "m" E_2 "ih" A_3 "o");  // méihǎo
    EXPECT_EQ(convert(NI HAO), "ni2hao3");
    EXPECT_EQ(convert(HAO MEI), "hao3mei3") << "the list's line end splits 好 and 美";
    EXPECT_EQ(convert(MEI JIU), "mei3jiu3");
    EXPECT_EQ(convert(MEI), "mei3") << "no next character";
    switches.thirdToneSandhi = false;
    EXPECT_EQ(convert(MEI HAO), "mei3hao3");
}

// The change comes before the tone notation, and also applies to a reading
// that a phrase decided.
TEST_F(Sandhi, ThirdToneSandhiBeforeNotationAndAfterPhrases) {
    dict.thirdToneSandhi = MEI HAO;
    reindex(dict);
    dict.bopomofo = {{"mei", "\xA8\xC7\xA8\xDF"}, {"hao", "\xA8\xCF\xA8\xE0"}};  // ㄇㄟ ㄏㄠ
    switches.thirdToneSandhi = true;
    EXPECT_EQ(convert(MEI HAO, flag::bopomofo | flag::toneMarks),
              "\xA8\xC7\xA8\xDF\xA8\x40\xA8\xCF\xA8\xE0\xA1\xA6");  // ㄇㄟˊㄏㄠˇ
    dict.polyphonePhrases[MEI] = "\nmei3 " MEI HAO "\n";
    reindex(dict);
    EXPECT_EQ(convert(MEI HAO), "mei2hao3");
}

// The list comes from dat/shangshengbiandiao.txt, read only with the switch on.
class ThirdToneList : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "dat");
        ASSERT_TRUE(writeScrambledFile(kReadings, dir.path() / "dat" / "e3.dat"));
    }

    std::string convertAfterLoad(bool sandhiOn) {
        SilentReporter reporter;
        loadDictionary(dict, dir.path(), LoadOptions{false, sandhiOn}, reporter);
        switches.thirdToneSandhi = sandhiOn;
        const ConversionContext ctx{dict, switches};
        std::string out;
        convertVavaza(ctx, MEI HAO, flag::toneDigits, out);
        return out;
    }

    TempDir dir;
    CharDictionary dict;
    EngineSwitches switches;
};

TEST_F(ThirdToneList, LoadedListApplies) {
    ASSERT_TRUE(writeFileBytes(dir.path() / "dat" / "shangshengbiandiao.txt", MEI HAO " " NI HAO));
    EXPECT_EQ(convertAfterLoad(true), "mei2hao3");
}

TEST_F(ThirdToneList, MissingListChangesNothing) {
    EXPECT_EQ(convertAfterLoad(true), "mei3hao3");
}

TEST_F(ThirdToneList, ReloadReadsItOnlyWhileSwitchedOn) {
    const auto list = dir.path() / "dat" / "shangshengbiandiao.txt";
    ASSERT_TRUE(writeFileBytes(list, MEI HAO));
    EXPECT_EQ(convertAfterLoad(true), "mei2hao3");
    ASSERT_TRUE(writeFileBytes(list, NI HAO));
    convertAfterLoad(false);
    EXPECT_EQ(dict.thirdToneSandhi, MEI HAO) << "kept while switched off";
    convertAfterLoad(true);
    EXPECT_EQ(dict.thirdToneSandhi, NI HAO);
}

TEST_F(ThirdToneList, NotReadWhileSwitchedOff) {
    ASSERT_TRUE(writeFileBytes(dir.path() / "dat" / "shangshengbiandiao.txt", MEI HAO));
    convertAfterLoad(false);
    EXPECT_EQ(dict.thirdToneSandhi, "");
}

}  // namespace
}  // namespace orv
