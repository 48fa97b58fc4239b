#include "core/reading_replacement.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "codec/text_codec.h"
#include "conversion/converter.h"
#include "reading/conversion_flags.h"
#include "reading/syllable.h"
#include "text/gbk.h"

namespace orv {
namespace {

using Outcome = ReadingReplacement::Outcome;

std::string gbk(std::string_view utf8) {
    return utf8ToGbk(utf8).bytes;
}

// A result text written in UTF-8 with "@" in front of the character whose
// reading is replaced.
struct Marked {
    std::string text;
    std::size_t tip = 0;
    std::string character;
};

Marked marked(std::string_view utf8) {
    const std::size_t at = utf8.find('@');
    Marked m;
    m.text = gbk(utf8.substr(0, at));
    m.tip = m.text.size();
    const std::string rest = gbk(utf8.substr(at + 1));
    m.character = rest.substr(0, 2);
    m.text += rest;
    return m;
}

// On the UTF-8 text, where CR never stands inside a character.
std::string lfOnly(std::string text) {
    std::erase(text, '\r');
    return text;
}

struct Case {
    const char* id;
    std::string text;  // UTF-8, "@" before the character
    std::string reading;
    std::string expected;  // UTF-8; empty: the text stays as it is
    std::string markRight = ")";
};

void runCases(std::uint32_t layout, const std::vector<Case>& cases, bool alsoLfOnly) {
    for (const Case& c : cases) {
        for (const bool lf : {false, true}) {
            if (lf && !alsoLfOnly) continue;
            SCOPED_TRACE(std::string(c.id) + (lf ? " (LF)" : " (CR LF)"));
            const Marked m = marked(lf ? lfOnly(c.text) : c.text);
            const std::string expected =
                c.expected.empty() ? m.text : gbk(lf ? lfOnly(c.expected) : c.expected);
            std::string text = m.text;
            const ReadingReplacement r = replaceReading(text, m.tip, m.character, gbk(c.reading),
                                                        flag::spaces | layout, gbk(c.markRight));
            EXPECT_EQ(gbkToUtf8(text), gbkToUtf8(expected));
            EXPECT_EQ(r.outcome, Outcome::replaced);
            // Each fixture holds its character once; the caret stays at it.
            EXPECT_EQ(r.caret, gbk::find(expected, m.character));
        }
    }
}

// The fixtures are laid out as the converter lays them out: every reading
// followed by a space, the narrower line of each column padded.

TEST(ReplaceReading, ReadingLineAbove) {
    runCases(flag::readingAbove,
             {
                 {"longer, last of the line", "zhong hao \r\n中    @好  \r\n", "huang",
                  "zhong huang \r\n中    好    \r\n"},
                 {"shorter, first of the line", "zhong hao \r\n@中    好  \r\n", "zha",
                  "zha hao \r\n中  好  \r\n"},
                 {"one column: all padding goes", "zhong hao \r\n@中    好  \r\n", "à",
                  "à hao \r\n中好  \r\n"},
                 {"same width, tone mark is one column", "zhong hao \r\n中    @好  \r\n", "hǎo",
                  "zhong hǎo \r\n中    好  \r\n"},
                 {"marked readings before the column", "zhōng hǎo \r\n中    @好  \r\n", "zhuàng",
                  "zhōng zhuàng \r\n中    好     \r\n"},
                 {"注音符号 letters are two columns", "zhong hao \r\n@中    好  \r\n", "ㄓㄨㄥ",
                  "ㄓㄨㄥ hao \r\n中     好  \r\n"},
                 {"ascii before the character", "ab zhong \r\nab @中    \r\n", "z",
                  "ab z \r\nab 中\r\n"},
                 {"second pair of lines", "zhong \r\n中    \r\nhao \r\n@好  \r\n", "huang",
                  "zhong \r\n中    \r\nhuang \r\n好    \r\n"},
                 {"last line without a line end", "zhong hao \r\n中    @好  ", "huang",
                  "zhong huang \r\n中    好    "},
                 // The converter writes a comma in place of the space after a
                 // reading; it stays, and the one space the character line
                 // lacks is kept after the new reading.
                 {"comma right after the reading", "hǎo,\r\n@好 ,\r\n", "a", "a ,\r\n好,\r\n"},
                 {"empty old reading: the new one takes its padding", "   hao \r\n@中 好  \r\n",
                  "·", "·   hao \r\n中   好  \r\n"},
                 {"first line has no line above", "@中 \r\nzhong \r\n", "zha", ""},
                 {"reading line ends before the column", "zh\r\n中    @好  \r\n", "huang", ""},
                 {"no reading begins at the column", "zhonggghao\r\n中    @好  \r\n", "huang", ""},
             },
             true);
}

TEST(ReplaceReading, ReadingLineBelow) {
    runCases(flag::hanziAbove,
             {
                 {"longer, last of the line", "中    @好  \r\nzhong hao \r\n", "huang",
                  "中    好    \r\nzhong huang \r\n"},
                 {"shorter, first of the line", "@中    好  \r\nzhong hao \r\n", "zha",
                  "中  好  \r\nzha hao \r\n"},
                 {"same width with marks", "中    @好  \r\nzhōng hǎo \r\n", "hào",
                  "中    好  \r\nzhōng hào \r\n"},
                 {"one column: all padding goes", "@中    好  \r\nzhong hao \r\n", "à",
                  "中好  \r\nà hao \r\n"},
                 {"reading line without a line end", "中    @好  \r\nzhong hao ", "huang",
                  "中    好    \r\nzhong huang "},
                 {"first pair, not the line before", "中    \r\nzhong \r\n@好  \r\nhao \r\n",
                  "huang", "中    \r\nzhong \r\n好    \r\nhuang \r\n"},
                 {"comma right after the reading", "@好 ,\r\nhǎo,\r\n", "a", "好,\r\na ,\r\n"},
                 {"last line has no line below", "中    @好  ", "huang", ""},
                 {"empty line below", "中    @好  \r\n", "huang", ""},
             },
             true);
}

TEST(ReplaceReading, HanziLeftOfReading) {
    runCases(flag::hanziLeft,
             {
                 {"first", "@中(zhong) 好(hao) \r\n", "zhòng", "中(zhòng) 好(hao) \r\n"},
                 {"last of the line", "中(zhong) @好(hao) \r\n", "hǎo", "中(zhong) 好(hǎo) \r\n"},
                 {"shorter", "@中(zhong) 好(hao) ", "z", "中(z) 好(hao) "},
                 {"reading runs to the end of the text", "@中(zhong", "zhòng", "中(zhòng"},
                 {"reading runs to the line end", "@中(zhong\r\n好(hao) ", "zhòng",
                  "中(zhòng\r\n好(hao) "},
                 {"two-byte brackets", "@中【zhong】 好【hao】 ", "zhòng", "中【zhòng】 好【hao】 ",
                  "】"},
                 {"no brackets", "@中zhong 好hao ", "zhòng", "中zhòng 好hao ", ""},
                 {"character written alone", "@中 好(hao) ", "zhòng", ""},
                 {"empty reading between the brackets", "@中() ", "zhòng", ""},
             },
             true);
}

// A stray lead byte at the end of a reading is not read together with the
// line end after it: the reading stops there and the line end stays.
TEST(ReplaceReading, HanziLeftKeepsTheLineEndAfterAStrayLeadByte) {
    for (const std::string lineEnd : {"\r\n", "\n"}) {
        std::string text = gbk("中(zhong") + "\xFF" + lineEnd + gbk("好(hao) ");
        const ReadingReplacement r =
            replaceReading(text, 0, gbk("中"), gbk("zhòng"), flag::spaces | flag::hanziLeft, ")");
        EXPECT_EQ(text, gbk("中(zhòng") + lineEnd + gbk("好(hao) "));
        EXPECT_EQ(r.caret, 0u);
    }
}

// A lead byte before a byte that cannot follow it is no character: there is
// nothing to replace, in any layout. (Taken as one, a lead byte before a CR
// lost the padding after it and left the CR at the end of the text, where it
// reads as a line end: the stacked lines came out one column apart.)
TEST(ReplaceReading, AStrayLeadByteIsNoCharacter) {
    const std::string stray = "\xD6\r ";
    const std::vector<std::pair<std::uint32_t, std::string>> cases = {
        {flag::readingAbove, gbk("zhong hao\r\n中    好  \r\n") + stray},
        {flag::hanziAbove, stray + "\r\n" + gbk("zhong\r\n")},
        {flag::hanziLeft, stray + gbk("(zhong) ")},
        {flag::readingLeft, gbk("zhong(") + stray},
    };
    for (const auto& [layout, text] : cases) {
        SCOPED_TRACE(layout);
        std::string edited = text;
        const std::size_t tip = text.rfind('\xD6');
        replaceReading(edited, tip, "\xD6\r", "f", flag::spaces | layout, ")");
        EXPECT_EQ(edited, text);
    }
}

// A place inside a character as the line is walked is none either, even
// where its two bytes would read as a pair on their own: "\x80\xBA" is one
// character, "\xBA\xA8" behind its first byte is not, and the padding put
// after it split the pinyin letter "\xA8\xA4" (one column) into two
// two-column characters, one column more than the reading moved. (Found by
// the fuzzer.)
TEST(ReplaceReading, APlaceInsideACharacterIsNoCharacter) {
    const std::string upper = std::string("\x80\0\x08\r&\xFF\xFF", 7);
    const std::string lower = std::string("\xC4\xE3\x01\x80\xBA\xA8\xA4\0\0p`\0\0@\xC3", 15);
    const std::vector<std::pair<std::uint32_t, std::string>> cases = {
        {flag::readingAbove, upper + "\n" + lower},
        {flag::hanziAbove, lower + "\n" + upper},
    };
    for (const auto& [layout, text] : cases) {
        SCOPED_TRACE(layout);
        const std::size_t tip = text.find("\xBA\xA8");
        std::string edited = text;
        const ReadingReplacement r =
            replaceReading(edited, tip, "", "a\xA8\xB5s5fAaA", flag::spaces | layout, ")");
        EXPECT_EQ(edited, text);
        EXPECT_EQ(r.caret, tip);
    }
}

TEST(ReplaceReading, ReadingLeftOfHanzi) {
    runCases(
        flag::readingLeft,
        {
            {"first of the text", "zhong(@中) hao(好) ", "zhòng", "zhòng(中) hao(好) "},
            {"after a space", "zhong(中) hao(@好) ", "hǎo", "zhong(中) hǎo(好) "},
            {"after a line end", "zhong(中) \r\nhao(@好) ", "huang", "zhong(中) \r\nhuang(好) "},
            {"two-byte brackets", "zhong【@中】 ", "zhòng", "zhòng【中】 ", "】"},
            {"no brackets", "zhong@中 hao好 ", "zhòng", "zhòng中 hao好 ", ""},
            {"character written alone", "hao(好) @中 ", "zhòng", ""},
            {"character at the start of the text", "@中(zhong) ", "zhòng", ""},
        },
        true);
}

TEST(ReplaceReading, ReadingsOnlyLeaveTheText) {
    runCases(0, {{"nothing to replace", "zhong @hao ", "zhòng", ""}}, false);
}

TEST(ReplaceReading, IndexOutsideTheTextChangesNothing) {
    const std::uint32_t layouts[] = {flag::readingAbove, flag::hanziAbove, flag::hanziLeft,
                                     flag::readingLeft};
    const std::string text = gbk("zhong hao \r\n中    好");
    const std::size_t tips[] = {text.size() - 1, text.size(), text.size() + 5};
    for (const std::uint32_t layout : layouts) {
        for (const std::size_t tip : tips) {
            SCOPED_TRACE(testing::Message() << "layout " << layout << ", index " << tip);
            std::string edited = text;
            const ReadingReplacement r =
                replaceReading(edited, tip, gbk("好"), "huang", flag::spaces | layout, ")");
            EXPECT_EQ(edited, text);
            EXPECT_EQ(r.outcome, Outcome::replaced);
            EXPECT_LE(r.caret, text.size());
        }
    }
}

TEST(ReplaceReading, RefusesResultsItCannotEditAndEmptyReadings) {
    struct Refusal {
        const char* id;
        std::uint32_t flags;
        std::string reading;
        Outcome outcome;
        std::string message;  // UTF-8
    } cases[] = {
        {"no spaces", flag::readingAbove, "huang", Outcome::askForSpaces,
         "请选择\"加上空格\"!\n\t墨河生"},
        {"segmented", flag::spaces | flag::segmentation | flag::readingAbove, "huang",
         Outcome::noSegmentation, "请不要选择\"支持分词\"选项!\n\t墨河生"},
        {"no spaces comes first", flag::segmentation | flag::hanziLeft, "huang",
         Outcome::askForSpaces, "请选择\"加上空格\"!\n\t墨河生"},
        {"white space only, before any check", flag::readingAbove, " \t\r\n", Outcome::nothingToDo,
         ""},
    };
    const Marked m = marked("zhong hao \r\n中    @好  \r\n");
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.id);
        std::string text = m.text;
        const ReadingReplacement r =
            replaceReading(text, m.tip, m.character, c.reading, c.flags, ")");
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(replacementMessage(r.outcome), gbk(c.message));
        EXPECT_EQ(text, m.text);
    }
}

TEST(ReplaceReading, TrimsTheNewReading) {
    Marked m = marked("zhong hao \r\n中    @好  \r\n");
    replaceReading(m.text, m.tip, m.character, " huang\r\n", flag::spaces | flag::readingAbove,
                   ")");
    EXPECT_EQ(m.text, gbk("zhong huang \r\n中    好    \r\n"));
}

// --- whole results from the converter ----------------------------------------

// Results converted from random texts of distinct characters, ASCII and line
// ends; readings are then replaced one after another at random characters.
// After each replacement the text must be what the converter gives when the
// character has the new reading, apart from spaces, and each line pair must
// still hold every character at the column of its reading.
class StackedResults : public ::testing::Test {
  protected:
    const std::map<std::string, std::string> syllables_ = {
        {"中", "zhong1"}, {"国", "guo2"}, {"文", "wen2"}, {"好", "hao3"},
        {"爱", "ai4"},    {"我", "wo3"},  {"你", "ni3"},  {"家", "jia1"},
        {"绿", "lv4"},    {"美", "mei3"}, {"人", "ren2"}, {"的", "de5"},
    };
    const std::vector<std::string> newSyllables_ = {"a1",  "e2", "er2", "hao3",   "lv4", "zhuang1",
                                                    "de5", "m2", "ng4", "xiong2", "ai4", "chuang3"};

    // Some syllables are left out: the notation then shows only the tone.
    const BopomofoMap bopomofo_ = {{"zhong", gbk("ㄓㄨㄥ")},  {"hao", gbk("ㄏㄠ")},
                                   {"a", gbk("ㄚ")},          {"er", gbk("ㄦ")},
                                   {"zhuang", gbk("ㄓㄨㄤ")}, {"chuang", gbk("ㄔㄨㄤ")}};

    CharDictionary dictionary(const std::map<std::string, std::string>& readings) const {
        CharDictionary dict;
        for (const auto& [ch, syllable] : readings)
            dict.charReadings += gbk(ch) + syllable + "\r\n";
        dict.bopomofo = bopomofo_;
        reindex(dict);
        return dict;
    }

    std::string convert(const std::map<std::string, std::string>& readings, std::string_view input,
                        std::uint32_t flags) const {
        const CharDictionary dict = dictionary(readings);
        const EngineSwitches switches;
        const ConversionContext ctx{dict, switches};
        std::string out;
        convertVavaza(ctx, input, flags, out);
        return out;
    }

    static std::string withoutSpaces(std::string text) {
        std::erase(text, ' ');
        return text;
    }

    static std::vector<std::string_view> lines(std::string_view text) {
        std::vector<std::string_view> out;
        std::size_t start = 0;
        while (true) {
            const std::size_t lf = text.find('\n', start);
            std::string_view line = text.substr(
                start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            out.push_back(line);
            if (lf == std::string_view::npos) return out;
            start = lf + 1;
        }
    }

    // Every character of the hanzi line stands at the column where a reading
    // begins in the reading line, and every ASCII byte at the column of the
    // same byte.
    static void expectAligned(std::string_view text, bool readingAbove) {
        const std::vector<std::string_view> all = lines(text);
        for (std::size_t pair = 0; pair + 1 < all.size(); pair += 2) {
            const std::string_view hanzi = all[readingAbove ? pair + 1 : pair];
            const std::string_view readings = all[readingAbove ? pair : pair + 1];
            SCOPED_TRACE(gbkToUtf8(hanzi) + " / " + gbkToUtf8(readings));
            int column = 0;
            for (std::size_t i = 0; i < hanzi.size(); i += gbk::charLength(hanzi, i)) {
                const std::size_t at = byteOffsetForWidth(readings, column);
                if (hanzi[i] != ' ') {
                    ASSERT_LT(at, readings.size()) << "column " << column;
                    ASSERT_EQ(displayWidth(readings.substr(0, at)), column);
                    if (gbk::isLeadByte(hanzi[i]))
                        EXPECT_TRUE(at == 0 || readings[at - 1] == ' ') << "column " << column;
                    else
                        EXPECT_EQ(readings[at], hanzi[i]) << "column " << column;
                }
                column += displayWidth(hanzi.substr(i, gbk::charLength(hanzi, i)));
            }
        }
    }
};

TEST_F(StackedResults, StayAlignedAndLoseNothing) {
    const std::uint32_t notations[] = {
        flag::toneMarks,
        flag::toneDigits,
        0,
        flag::toneMarks | flag::toneDigits,
        flag::firstLetter,
        flag::toneMarks | flag::letterForms | flag::capitalize,
        flag::bopomofo | flag::toneMarks,
    };
    const std::vector<std::string> ascii = {"ab", ",", ".", "!", " ", "x1"};
    std::mt19937 random(20240611);
    std::vector<std::string> characters;
    for (const auto& entry : syllables_)
        characters.push_back(entry.first);

    for (int round = 0; round < 100; ++round) {
        const bool readingAbove = round % 2 == 0;
        const bool crLf = round % 3 != 0;
        const std::uint32_t flags = flag::spaces |
                                    (readingAbove ? flag::readingAbove : flag::hanziAbove) |
                                    notations[random() % std::size(notations)];
        std::shuffle(characters.begin(), characters.end(), random);
        std::string input;
        std::vector<std::string> used;
        const std::size_t count = 1 + random() % characters.size();
        for (std::size_t n = 0; n < count; ++n) {
            switch (random() % 6) {
                case 0:
                    input += ascii[random() % ascii.size()];
                    break;
                case 1:
                    input += crLf ? "\r\n" : "\n";
                    break;
                case 2:
                    input += gbk("，");
                    break;
                default:
                    break;
            }
            used.push_back(characters[n]);
            input += gbk(characters[n]);
        }
        std::map<std::string, std::string> readings = syllables_;
        std::string text = convert(readings, input, flags);
        for (int edit = 0; edit < 4; ++edit) {
            const std::string& ch = used[random() % used.size()];
            const std::string& syllable = newSyllables_[random() % newSyllables_.size()];
            SCOPED_TRACE(gbkToUtf8(input) + ": " + ch + " -> " + syllable + ", flags " +
                         std::to_string(flags));
            const std::string newReading = formatSyllable(syllable, flags, bopomofo_, false);
            const std::size_t tip = gbk::find(text, gbk(ch));
            ASSERT_NE(tip, gbk::npos);
            replaceReading(text, tip, gbk(ch), newReading, flags, ")");
            readings[ch] = syllable;
            EXPECT_EQ(gbkToUtf8(withoutSpaces(text)),
                      gbkToUtf8(withoutSpaces(convert(readings, input, flags))));
            expectAligned(text, readingAbove);
            if (HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace orv
