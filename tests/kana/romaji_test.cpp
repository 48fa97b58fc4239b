#include "kana/romaji.h"

#include <gtest/gtest.h>

#include "kana/kana_text.h"
#include "kana_test_text.h"
#include "reading/conversion_flags.h"

namespace orv::kana {
namespace {

using kana_test::gbk;
using kana_test::utf8;

TEST(RomajiTable, TakesTheWordAfterTheFirstOccurrenceOnACharacterBoundary) {
    // 挨 (B0 A4) followed by 喜 (CF B2) holds the bytes of は (A4 CF) astride
    // the two characters; that is no occurrence of は.
    const std::string text = "\xB0\xA4\xCF\xB2 wrong\n" +
                             gbk("か ka first\nか ko\nが\t ga\nはha\n") + gbk("きゃkya\nきki\n");
    const RomajiTable table(text);
    EXPECT_EQ(table.romajiOf(gbk("か"), 0), "ka");  // the first line wins, cut at the space
    EXPECT_EQ(table.romajiOf(gbk("が"), 0), "ga");
    EXPECT_EQ(table.romajiOf(gbk("は"), 0), "ha");
    EXPECT_EQ(table.romajiOf(gbk("きゃ"), 0), "kya");
    // き first occurs at the start of the pair's line: what follows it there.
    EXPECT_EQ(utf8(table.romajiOf(gbk("き"), 0)), "ゃkya");
    EXPECT_EQ(table.romajiOf(gbk("ぬ"), 0), "");
    EXPECT_EQ(table.romajiOf(gbk("かか"), 0), "");
}

TEST(RomajiTable, CapitalisesTheFirstLetterOrEveryLetter) {
    const RomajiTable table(kana_test::romajiTableText());
    EXPECT_EQ(table.romajiOf(gbk("しゃ"), flag::capitalize), "Sha");
    EXPECT_EQ(table.romajiOf(gbk("しゃ"), flag::allCaps), "SHA");
    EXPECT_EQ(table.romajiOf(gbk("しゃ"), flag::capitalize | flag::allCaps), "Sha");
}

struct LinesCase {
    const char* kana;  // UTF-8; "@" stands for the particle marker
    std::uint32_t flags;
    bool align;
    const char* romaji;
    const char* kanaLine;  // UTF-8
};

std::string withMarker(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '@') {
            out += particleMarker;
        } else {
            out += c;
        }
    }
    return out;
}

TEST(RomajiLines, ReadEachUnit) {
    const LinesCase cases[] = {
        {"きっぷ", 0, false, "kippu", "きっぷ"},
        {"ちょっと", 0, false, "chotto", "ちょっと"},   // っ after a pair
        {"ロボット", 0, false, "robotto", "ロボット"},  // katakana ッ
        {"あっ", 0, false, "a", "あっ"},                // nothing to double
        {"かんじ", 0, false, "kanji", "かんじ"},
        {"しゃしん", 0, false, "shashin", "しゃしん"},
        {"わたし@", 0, false, "watashiwa", "わたしは"},
        {"ゑ", 0, false, "e", "ゑ"},  // a typed ゑ is no particle
        {"きょう|こんにち", 0, false, "kyou|konnichi", "きょう|こんにち"},
        {"ab　c", 0, false, "ab c", "ab c"},
        {"、。", 0, false, "", "、。"},  // no romaji, kana line keeps them
        {"きっぷ", flag::capitalize, false, "KiPpu", "きっぷ"},
        {"きっぷ", flag::allCaps, false, "KIPPU", "きっぷ"},
        {"かん", flag::capitalize, false, "Kan", "かん"},
        {"かん", flag::allCaps, false, "KAN", "かん"},
        {"@", flag::capitalize, false, "Wa", "は"},
        {"かんじ", flag::spaces, false, "kan ji", "かん じ"},
        // Aligned: each unit's romaji padded to its kana's columns.
        {"かんじ", 0, true, "kan ji", "かんじ"},
        {"きっぷ", flag::spaces, true, "ki ppu", "き っぷ"},
        {"しゃ", 0, true, "sha", "しゃ"},
        {"aい", 0, true, "ai", "aい"},
    };
    const RomajiTable table(kana_test::romajiTableText());
    for (const LinesCase& c : cases) {
        const RomajiLines lines = romajiLines(table, withMarker(gbk(c.kana)), c.flags, c.align);
        EXPECT_EQ(lines.romaji, c.romaji) << c.kana << " flags " << c.flags;
        std::string kanaLine = utf8(lines.kana);
        while (!kanaLine.empty() && kanaLine.back() == ' ')
            kanaLine.pop_back();
        EXPECT_EQ(kanaLine, c.kanaLine) << c.kana << " flags " << c.flags;
        if (c.align) {
            EXPECT_LE(lines.romaji.size(), lines.kana.size()) << c.kana;
        }
    }
}

TEST(RomajiLines, TheReadingOnlyFormIsTheRomajiLineOverTheKanaLine) {
    const RomajiTable table(kana_test::romajiTableText());
    EXPECT_EQ(utf8(kanaToRomaji(table, gbk("しんぶん"), 0)), "shinbun\r\nしんぶん");
}

TEST(AnnotateKanaWithRomaji, FollowsEveryKanaUnitByItsRomajiInTheMarks) {
    const RomajiTable table(kana_test::romajiTableText());
    const KanaMarks marks{"[", "]", "<", ">"};
    EXPECT_EQ(utf8(annotateKanaWithRomaji(table, markParticles(gbk("これはきっぷ")), 0, marks)),
              "こ[ko]れ[re]は[wa]き[ki]っぷ[ppu]");
    // Other characters are copied; a lone っ has no romaji to show.
    EXPECT_EQ(utf8(annotateKanaWithRomaji(table, gbk("漢、a　あっ"), 0, marks)), "漢、a　あ[a]っ");
}

}  // namespace
}  // namespace orv::kana
