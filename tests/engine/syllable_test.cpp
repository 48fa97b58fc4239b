#include "reading/syllable.h"

#include <gtest/gtest.h>

#include "engine/hanzi.h"
#include "reading/conversion_flags.h"

namespace orv {
namespace {

// Tone-marked vowels and other GBK pinyin letters.
const std::string a1 = "\xA8\xA1";       // ā
const std::string a4 = "\xA8\xA4";       // à
const std::string a3 = "\xA8\xA3";       // ǎ
const std::string e2 = "\xA8\xA6";       // é
const std::string e1 = "\xA8\xA5";       // ē
const std::string e4 = "\xA8\xA8";       // è
const std::string i3 = "\xA8\xAB";       // ǐ
const std::string i4 = "\xA8\xAC";       // ì
const std::string o2 = "\xA8\xAE";       // ó
const std::string o3 = "\xA8\xAF";       // ǒ
const std::string u2 = "\xA8\xB2";       // ú
const std::string v3 = "\xA8\xB7";       // ǚ
const std::string v4 = "\xA8\xB8";       // ǜ
const std::string scriptA = "\xA8\xBB";  // ɑ
const std::string scriptG = "\xA8\xC0";  // ɡ
const std::string uUmlaut = "\xA8\xB9";  // ü
// GBK has no capital marked vowels: the engine's own codes stand for them.
const std::string capitalA4 = "\xA8\xED";  // À
const std::string capitalE4 = "\xA8\xF1";  // È
const std::string capitalO1 = "\xA8\xF6";  // Ō

// 注音符号 and tone signs.
const std::string bH = "\xA8\xCF";       // ㄏ
const std::string bAo = "\xA8\xE0";      // ㄠ
const std::string bD = "\xA8\xC9";       // ㄉ
const std::string bE = "\xA8\xDC";       // ㄜ
const std::string sign2 = "\xA8\x40";    // ˊ
const std::string sign3 = "\xA1\xA6";    // ˇ
const std::string sign4 = "\xA8\x41";    // ˋ
const std::string neutral = "\xA1\xA4";  // ·

struct Case {
    std::string in;
    std::string out;
};

TEST(ToneNumberToMark, FinalsTableDecidesTheVowel) {
    const Case cases[] = {
        {"zhuang1", "zhu" + a1 + "ng1"},  // uang marks its a
        {"hao3", "h" + a3 + "o3"},
        {"lv4", "l" + v4 + "4"},
        {"gui4", "gu" + i4 + "4"},      // no multi-letter final: the i
        {"liu2", "li" + u2 + "2"},      // iu marks the u
        {"shui3", "shu" + i3 + "3"},    // "i" comes before "u" in the table
        {"xiong2", "xi" + o2 + "ng2"},  // iong before ong
        {"jiong3", "ji" + o3 + "ng3"},
        {"yuan4", "yu" + a4 + "n4"},
        {"er2", e2 + "r2"},
        {"weng1", "w" + e1 + "ng1"},
        {"lve4", "lv" + e4 + "4"},  // "ve" is no final: the e
        {"de5", "de"},              // neutral: the digit goes, no mark
        {"zhi0", "zhi0"},
        {"zhong", "zhong"},
        {"ng2", "ng2"},
        {"m4", "m4"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toneNumberToMark(c.in), c.out) << c.in;
}

TEST(SyllableToBopomofo, ToneSignsAndDigit) {
    const BopomofoMap map{{"hao", bH + bAo}, {"de", bD + bE}};
    struct ToneCase {
        std::string in;
        std::uint32_t flags;
        std::string out;
    } cases[] = {
        {"hao3", flag::toneMarks, bH + bAo + sign3 + "3"},
        {"hao2", flag::toneMarks, bH + bAo + sign2 + "2"},
        {"hao4", flag::toneMarks, bH + bAo + sign4 + "4"},
        {"hao1", flag::toneMarks, bH + bAo + "1"},
        {"hao3", 0, bH + bAo + "3"},
        {"HAO3", flag::toneMarks, bH + bAo + sign3 + "3"},
        {"de5", flag::toneMarks, neutral + bD + bE + "5"},
        {"de0", flag::toneMarks, neutral + bD + bE + "0"},
        {"de", flag::toneMarks, neutral + bD + bE},
        {"de", 0, bD + bE},
        {"xyz3", flag::toneMarks, sign3 + "3"},
        {"xyz", 0, ""},
    };
    for (const ToneCase& c : cases)
        EXPECT_EQ(syllableToBopomofo(c.in, c.flags, map), c.out) << c.in << " " << c.flags;
}

TEST(FormatSyllable, StepsInTheirFixedOrder) {
    using namespace flag;
    const BopomofoMap map{{"hao", bH + bAo}, {"de", bD + bE}};
    struct FormatCase {
        std::string in;
        std::uint32_t flags;
        std::string out;
    } cases[] = {
        {"zhuang1", toneMarks | toneDigits, "zhu" + a1 + "ng1"},
        {"zhuang1", toneMarks, "zhu" + a1 + "ng"},
        {"lv4", toneMarks, "l" + v4},
        {"lv4", letterForms, "l" + uUmlaut},
        {"lv3", toneMarks | letterForms, "l" + v3},
        {"de5", toneMarks, "de"},
        {"de5", toneMarks | toneDigits, "de5"},
        {"de", toneDigits, "de5"},
        {"zhong1", toneDigits, "zhong1"},
        {"hao3", bopomofo | toneMarks, bH + bAo + sign3},
        {"hao3", bopomofo, bH + bAo},
        {"hao3", bopomofo | toneDigits, bH + bAo + "3"},
        {"de5", bopomofo | toneMarks, neutral + bD + bE},
        {"xyz3", bopomofo | toneMarks, sign3},
        {"hao3", capitalize | toneMarks, "H" + a3 + "o"},
        {"hao3", allCaps | toneMarks, "H" + a3 + "O"},
        {"Hao3", 0, "hao"},
        {"zhang1", letterForms, "zh" + scriptA + "n" + scriptG},
        {"ga1", capitalize | letterForms, "G" + scriptA},
        {"lv4", allCaps | letterForms, "LV"},
        {"zhang1", firstLetter, "z"},
        {"ai4", firstLetter | toneMarks, a4},
        {"ai4", firstLetter | toneMarks | capitalize, capitalA4},
        {"ai4", capitalize | toneMarks, capitalA4 + "i"},
        {"er4", capitalize | toneMarks | toneDigits, capitalE4 + "r4"},
        {"ou1", capitalize | toneMarks | letterForms, capitalO1 + "u"},
        {"ou1", capitalize, "Ou"},
        {"ga1", firstLetter | letterForms, scriptG},
        {"hao3", firstLetter | bopomofo | toneMarks, bH + bAo + sign3},
        {hz::zhong, firstLetter, hz::zhong},
        {"", firstLetter | toneDigits, "5"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(formatSyllable(c.in, c.flags, map, false), c.out) << c.in << " " << c.flags;
}

TEST(FormatSyllable, AltNotationSkipsTheToneSteps) {
    const BopomofoMap map{{"hao", bH + bAo}};
    EXPECT_EQ(formatSyllable("hou2", flag::toneMarks | flag::bopomofo, map, true), "hou2");
    EXPECT_EQ(formatSyllable("hou2", flag::capitalize, map, true), "Hou2");
    EXPECT_EQ(formatSyllable("hou2", flag::allCaps, map, true), "HOU2");
}

TEST(DisplayWidth, PinyinLettersTakeOneColumn) {
    const std::pair<std::string, int> cases[] = {
        {"h" + a3 + "o", 3},
        {bH + bAo, 4},
        {bH + bAo + sign3, 6},
        {"zhong1", 6},
        {hz::zhong, 2},
        {scriptA + uUmlaut + scriptG, 3},
        {capitalA4 + "i" + capitalE4, 3},
        {"a" + hz::zhong + v4, 4},
        {"", 0},
    };
    for (const auto& [text, width] : cases)
        EXPECT_EQ(displayWidth(text), width) << text;
}

TEST(ByteOffsetForWidth, CharactersAreTakenWhole) {
    const std::string hao = "h" + a3 + "o";
    const std::string zw = hz::zhong + hz::wen;
    struct WidthCase {
        std::string text;
        int columns;
        std::size_t offset;
    } cases[] = {
        {hao, 1, 1}, {hao, 2, 3},       {hao, 3, 4}, {hao, 9, 4},
        {zw, 1, 2},  {zw, 2, 2},        {zw, 3, 4},  {zw, 0, 0},
        {zw, -3, 0}, {"ab" + zw, 3, 4}, {"", 5, 0},  {bH + bAo + sign3, 5, 6},
    };
    for (const WidthCase& c : cases)
        EXPECT_EQ(byteOffsetForWidth(c.text, c.columns), c.offset) << c.text << " " << c.columns;
}

}  // namespace
}  // namespace orv
