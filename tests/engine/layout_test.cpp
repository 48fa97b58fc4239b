#include "layout/layout_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "conversion/converter.h"
#include "dictionary/char_dictionary.h"
#include "gbk_chars.h"
#include "reading/conversion_flags.h"
#include "reading/syllable.h"
#include "text/gbk.h"

namespace orv {
namespace {

// --- one character or one word at a time ------------------------------------

struct PlaceCase {
    const char* id;
    std::uint32_t flags;
    std::string ch;
    std::string reading;
    std::string output;
    std::string secondLine;
};

TEST(LayoutCharacter, PadsTheNarrowerLineAndBracketsSideBySide) {
    const std::vector<PlaceCase> cases = {
        {"zhong over zhong: 3 spaces", flag::readingAbove, ZHONG, "zhong", "zhong", ZHONG "   "},
        {"z: 1 space", flag::readingAbove, ZHONG, "z", "z ", ZHONG},
        {"two columns: nothing", flag::hanziAbove, AI, "ai", "ai", AI},
        {"hao with a mark is 3 columns", flag::hanziAbove, HAO, "h" A_3 "o", "h" A_3 "o", HAO " "},
        {"marked initial is 1 column", flag::readingAbove, AI, A_4, A_4 " ", AI},
        {"letter form is 1 column", flag::readingAbove, JIA, "ji" ALPHA, "ji" ALPHA, JIA " "},
        {"bopomofo 2 columns each", flag::readingAbove, ZHONG, BPMF_ZH BPMF_U BPMF_ENG,
         BPMF_ZH BPMF_U BPMF_ENG, ZHONG "    "},
        {"hanzi left", flag::hanziLeft, ZHONG, "zhong", ZHONG "(zhong)", ""},
        {"reading left", flag::readingLeft, ZHONG, "zhong", "zhong(" ZHONG ")", ""},
        {"hanzi left, no reading", flag::hanziLeft, COMMA, COMMA, COMMA, ""},
        {"reading left, no reading", flag::readingLeft, COMMA, COMMA, COMMA, ""},
        {"reading only", 0, ZHONG, "zhong", "zhong", ""},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.id);
        LayoutState state;
        std::string out;
        layoutCharacter(state, c.flags, c.ch, c.reading, out);
        EXPECT_EQ(out, c.output);
        EXPECT_EQ(state.secondLine, c.secondLine);
    }
}

TEST(LayoutCharacter, UsesTheConfiguredBrackets) {
    LayoutState state;
    state.markLeft = LENTIC_L;
    state.markRight = LENTIC_R;
    std::string out;
    layoutCharacter(state, flag::readingLeft, ZHONG, "zhong", out);
    EXPECT_EQ(out, "zhong" LENTIC_L ZHONG LENTIC_R);
}

struct WordCase {
    const char* id;
    std::uint32_t flags;
    std::string output;
    std::string secondLine;
};

// 我们，你 in word mode: the comma is a word of its own.
TEST(FlushWord, PlacesAWholeWordAndKeepsPunctuationOutOfWords) {
    const std::vector<WordCase> cases = {
        {"hanzi left", flag::hanziLeft, WO MEN "(women)" COMMA NI "(ni)", ""},
        {"reading left", flag::readingLeft, "women(" WO MEN ")" COMMA "ni(" NI ")", ""},
        {"reading above", flag::readingAbove, "women" COMMA "ni", WO MEN " " COMMA NI},
        {"hanzi above", flag::hanziAbove, "women" COMMA "ni", WO MEN " " COMMA NI},
        {"reading only", 0, "women" COMMA "ni", ""},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.id);
        const std::uint32_t flags = c.flags | flag::segmentation;
        LayoutState state;
        std::string out;
        layoutCharacter(state, flags, WO, "wo", out);
        layoutCharacter(state, flags, MEN, "men", out);
        EXPECT_EQ(out, "") << "a word waits for its end";
        layoutCharacter(state, flags, COMMA, COMMA, out);
        layoutCharacter(state, flags, NI, "ni", out);
        flushWord(state, flags, out);
        EXPECT_EQ(out, c.output);
        EXPECT_EQ(state.secondLine, c.secondLine);
        EXPECT_TRUE(state.wordChars.empty() && state.wordReadings.empty());
    }
}

TEST(FlushWord, PadsByTheWordsColumns) {
    LayoutState state;
    std::string out;
    const std::uint32_t flags = flag::segmentation | flag::readingAbove;
    layoutCharacter(state, flags, ZHONG, "z", out);
    layoutCharacter(state, flags, WEN, "w", out);
    flushWord(state, flags, out);
    EXPECT_EQ(out, "zw  ");
    EXPECT_EQ(state.secondLine, ZHONG WEN);
}

// --- whole texts through the converter --------------------------------------

CharDictionary makeDictionary() {
    CharDictionary dict;
    dict.charReadings = ZHONG "zhong1\r\n" GUO "guo2\r\n" WEN "wen2\r\n" LV "lv4\r\n" AI
                              "ai4\r\n" HAO "hao3\r\n" MEN "men5\r\n" WO "wo3\r\n" NI "ni3\r\n" JIA
                              "jia1\r\n" MEI "mei3\r\n" JIU "jiu3\r\n";
    // lv and jiu are left out on purpose: a syllable the map lacks.
    dict.bopomofo = {
        {"zhong", BPMF_ZH BPMF_U BPMF_ENG},
        {"guo", "\xA8\xCD\xA8\xE8\xA8\xDB"},  // ㄍㄨㄛ
        {"wen", "\xA8\xE8\xA8\xE3"},          // ㄨㄣ
        {"ai", "\xA8\xDE"},                   // ㄞ
        {"hao", "\xA8\xCF\xA8\xE0"},          // ㄏㄠ
        {"men", "\xA8\xC7\xA8\xE3"},          // ㄇㄣ
        {"jia", "\xA8\xD0\xA8\xE7\xA8\xDA"},  // ㄐㄧㄚ
        {"mei", "\xA8\xC7\xA8\xDF"},          // ㄇㄟ
    };
    reindex(dict);
    return dict;
}

class Layouts : public ::testing::Test {
  protected:
    struct Case {
        const char* id;
        std::string input;
        std::uint32_t flags;
        std::string output;
    };

    std::string convert(std::string_view text, std::uint32_t flags) {
        const ConversionContext ctx{dict, switches};
        std::string out;
        convertVavaza(ctx, text, flags, out);
        return out;
    }

    void runCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            EXPECT_EQ(convert(c.input, c.flags), c.output);
        }
    }

    CharDictionary dict = makeDictionary();
    EngineSwitches switches;
};

TEST_F(Layouts, LineEndsAndTheEndOfTheText) {
    const std::vector<Case> cases = {
        {"ascii in both lines, above", ZHONG "a", flag::readingAbove, "zhonga\r\n" ZHONG "   a"},
        {"ascii in both lines, below", ZHONG "a", flag::hanziAbove, ZHONG "   a\r\nzhonga"},
        {"above, end without line break", ZHONG "\r\n" GUO, flag::readingAbove,
         "zhong\r\n" ZHONG "   \r\nguo\r\n" GUO " "},
        {"above, two full lines", ZHONG "\r\n" GUO "\r\n", flag::readingAbove,
         "zhong\r\n" ZHONG "   \r\nguo\r\n" GUO " \r\n"},
        {"below, two full lines", ZHONG "\r\n" GUO "\r\n", flag::hanziAbove,
         ZHONG "   \r\nzhong\r\n" GUO " \r\nguo\r\n"},
        {"below, end without line break", ZHONG "\r\n" GUO, flag::hanziAbove,
         ZHONG "   \r\nzhong\r\n" GUO " \r\nguo"},
        {"below, ascii last line", ZHONG "\r\nab", flag::hanziAbove,
         ZHONG "   \r\nzhong\r\nab\r\nab"},
        {"above, empty line between", ZHONG "\r\n\r\n" GUO, flag::readingAbove,
         "zhong\r\n" ZHONG "   \r\n\r\n\r\nguo\r\n" GUO " "},
        {"empty text", "", flag::hanziAbove, ""},
        {"segmented word side by side", ZHONG WEN " " GUO, flag::segmentation | flag::hanziLeft,
         ZHONG WEN "(zhongwen) " GUO "(guo)"},
        {"segmented word below", ZHONG WEN "\r\n" GUO, flag::segmentation | flag::hanziAbove,
         ZHONG WEN "    \r\nzhongwen\r\n" GUO " \r\nguo"},
        {"side by side, no reading", COMMA ZHONG, flag::hanziLeft, COMMA ZHONG "(zhong)"},
    };
    runCases(cases);
}

// A character (or, in word mode, a word) as it must appear in both lines.
struct Unit {
    std::string chars;
    std::string reading;
};

std::vector<Unit> expectedUnits(const CharDictionary& dict, std::string_view line,
                                std::uint32_t flags) {
    std::vector<Unit> units;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t len = gbk::charLength(line, i);
        const std::string ch(line.substr(i, len));
        i += len;
        if (ch == " ") {
            inWord = false;
            continue;
        }
        std::string reading = ch;
        if (len == 2) {
            if (auto raw = tableLine(dict.charIndex, dict.charReadings, ch))
                reading = formatSyllable(gbk::trim(*raw), flags, dict.bopomofo, false);
        }
        const bool joins =
            (flags & flag::segmentation) && len == 2 && !isFullWidthPunctuation(ch) && inWord;
        if (joins) {
            units.back().chars += ch;
            units.back().reading += reading;
        } else {
            units.push_back({ch, reading});
        }
        inWord = len == 2 && !isFullWidthPunctuation(ch);
    }
    return units;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t lf = text.find("\r\n"); lf != std::string_view::npos;
         lf = text.find("\r\n", start)) {
        lines.emplace_back(text.substr(start, lf - start));
        start = lf + 2;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

// Every unit of the hanzi line starts at the column where its reading starts
// in the reading line, and both lines end at the same column.
void expectAligned(const std::string& hanzi, const std::string& reading,
                   const std::vector<Unit>& units) {
    std::size_t hp = 0;
    for (const Unit& u : units) {
        while (hp < hanzi.size() && hanzi[hp] == ' ')
            ++hp;
        ASSERT_EQ(hanzi.compare(hp, u.chars.size(), u.chars), 0)
            << "hanzi line [" << hanzi << "] lacks [" << u.chars << "] at byte " << hp;
        const int column = displayWidth(std::string_view(hanzi).substr(0, hp));
        const std::size_t rp = byteOffsetForWidth(reading, column);
        EXPECT_EQ(displayWidth(std::string_view(reading).substr(0, rp)), column)
            << "reading line [" << reading << "] has no boundary at column " << column;
        EXPECT_EQ(reading.compare(rp, u.reading.size(), u.reading), 0)
            << "[" << u.reading << "] not at column " << column << " of [" << reading << "]";
        hp += u.chars.size();
    }
    EXPECT_EQ(hanzi.find_first_not_of(' ', hp), std::string::npos) << hanzi;
    EXPECT_EQ(displayWidth(hanzi), displayWidth(reading)) << hanzi << " / " << reading;
}

TEST_F(Layouts, ColumnsStayAlignedForEveryNotation) {
    const std::uint32_t notations[] = {
        0,                                                       // plain letters
        flag::toneDigits,                                        // zhong1
        flag::toneMarks,                                         // zhōng
        flag::toneMarks | flag::toneDigits,                      // zhōng1
        flag::bopomofo,                                          // ㄓㄨㄥ
        flag::bopomofo | flag::toneMarks,                        // with tone signs
        flag::bopomofo | flag::toneMarks | flag::toneDigits,     // ... and digits
        flag::bopomofo | flag::firstLetter,                      // stays whole
        flag::firstLetter,                                       // z
        flag::firstLetter | flag::toneMarks,                     // à
        flag::letterForms,                                       // ɡ ɑ ü
        flag::letterForms | flag::toneMarks | flag::toneDigits,  // jiā1
        flag::capitalize | flag::toneMarks,                      // Zhōng
        flag::allCaps | flag::toneMarks,                         // ZHōNG
        flag::spaces,                                            // zhong guo
        flag::spaces | flag::toneMarks,                          // zhōng guó
        flag::spaces | flag::bopomofo | flag::toneMarks,         // spaced 注音符号
    };
    const std::string lines[] = {
        ZHONG GUO LV "," AI HAO MEN COMMA "a1",
        MEI JIU JIA "x" ZHONG,
        HAO,
    };
    const std::string wordLines[] = {
        ZHONG GUO " " LV AI " " HAO MEN COMMA "a1",
        MEI JIU " " JIA "x" ZHONG,
        HAO,
    };
    for (const std::uint32_t layout : {flag::readingAbove, flag::hanziAbove}) {
        for (const bool words : {false, true}) {
            const auto& source = words ? wordLines : lines;
            const std::string text = source[0] + "\r\n" + source[1] + "\r\n" + source[2];
            for (const std::uint32_t notation : notations) {
                const std::uint32_t flags = notation | layout | (words ? flag::segmentation : 0u);
                char id[32];
                std::snprintf(id, sizeof id, "flags 0x%X", flags);
                SCOPED_TRACE(id);
                const std::vector<std::string> out = splitLines(convert(text, flags));
                ASSERT_EQ(out.size(), 6u);
                for (int k = 0; k < 3; ++k) {
                    const std::string& first = out[2 * k];
                    const std::string& second = out[2 * k + 1];
                    const bool hanziFirst = layout == flag::hanziAbove;
                    expectAligned(hanziFirst ? first : second, hanziFirst ? second : first,
                                  expectedUnits(dict, source[k], flags));
                }
            }
        }
    }
}

TEST_F(Layouts, CommaTakesBackTheSpaceInBothLines) {
    // Character mode: the "," replaces the space after guo, and the hanzi line
    // drops its matching space, so nothing shifts.
    EXPECT_EQ(convert(ZHONG GUO ",a", flag::spaces | flag::readingAbove),
              "zhong guo,a\r\n" ZHONG "    " GUO " ,a");
    // After a full-width mark: the hanzi line gives up its space, not the mark.
    EXPECT_EQ(convert(ZHONG COMMA ".", flag::spaces | flag::hanziAbove),
              ZHONG "    " COMMA ".\r\nzhong " COMMA ".");
}

TEST_F(Layouts, WordModeTakesNoSpaceBack) {
    const std::vector<Case> cases = {
        {"full-width comma stays in the hanzi line", JIU " " JIU " " COMMA ".", 0x8420,
         JIU "   " JIU "   " COMMA ".\r\njiu  jiu  " COMMA "."},
        {"space between words stays", NI HAO " " ZHONG GUO ",", 0x8020, "nihao  zhongguo,"},
        {"space between words stays, two lines", NI HAO " " ZHONG GUO ",", 0x8220,
         "nihao  zhongguo,\r\n" NI HAO "   " ZHONG GUO "    ,"},
    };
    runCases(cases);
}

TEST(FullWidthPunctuation, ListedMarksOnly) {
    for (const char* mark : {"\xA1\xA2", "\xA1\xA3", COMMA, "\xA3\xA1", "\xA1\xB0", "\xA1\xB1",
                             "\xA3\xA8", "\xA3\xA9", "\xA3\xBF", "\xA1\xAB", "\xA1\xE7"}) {
        EXPECT_TRUE(isFullWidthPunctuation(mark)) << mark;
    }
    // 中, the ideographic space, 【 and a lone ASCII comma are no such marks.
    for (const char* other : {ZHONG, "\xA1\xA1", LENTIC_L, ",", "\xA3"}) {
        EXPECT_FALSE(isFullWidthPunctuation(other)) << other;
    }
}

}  // namespace
}  // namespace orv
