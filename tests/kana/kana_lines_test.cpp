#include "kana/kana_lines.h"

#include <gtest/gtest.h>

#include <optional>

#include "doubles/recording_input_method.h"
#include "kana/kana_text.h"
#include "kana_test_text.h"
#include "reading/conversion_flags.h"

namespace orv::kana {
namespace {

using kana_test::gbk;
using kana_test::utf8;

constexpr LayoutId kStart = 5;
constexpr LayoutId kJapanese = 7;

// An input method that knows the readings it is given.
class KanaLines : public ::testing::Test {
  protected:
    KanaLines() {
        ime.layouts = {{kStart, "", false}, {kJapanese, "IME Standard", true}};
        ime.active = kStart;
    }

    void know(const char* unit, std::vector<std::string> readings) {
        ime.candidates[gbk(unit)] = gbk(readings);
    }

    // The groups of `line` as "text" or "text=reading|reading".
    std::vector<std::string> groups(const std::string& line, std::uint32_t flags = 0) {
        std::vector<std::string> shown;
        for (const ReadingGroup& group : readingGroups(ime, line, flags)) {
            std::string text = utf8(group[0]);
            for (std::size_t i = 1; i < group.size(); ++i)
                text += (i == 1 ? "=" : "|") + utf8(group[i]);
            shown.push_back(text);
        }
        return shown;
    }

    std::vector<std::string> queries() const {
        std::vector<std::string> shown;
        for (const std::string& q : ime.queries)
            shown.push_back(utf8(q));
        return shown;
    }

    std::string convert(const std::string& utf8Text, std::uint32_t flags,
                        const KanaMarks& marks = {}) {
        std::string result;
        convertToKana(ime, japanese, table, marks, gbk(utf8Text), flags, result);
        return utf8(result);
    }

    RecordingInputMethod ime;
    JapaneseIme japanese{kJapanese, kStart};
    RomajiTable table{kana_test::romajiTableText()};
};

struct ReverseCase {
    const char* name;
    const char* unit;
    std::size_t kanaCount;
    std::uint32_t flags;
    std::optional<std::vector<std::string>> candidates;  // none: no list at all
    std::vector<std::string> group;
};

TEST_F(KanaLines, ReverseReadingsKeepTheKanjiPartOfEachCandidate) {
    using V = std::vector<std::string>;
    const ReverseCase cases[] = {
        {"okurigana cut off", "送る", 1, 0, V{"おくる", "そうる"}, {"送", "おく"}},
        {"first candidate only", "今日", 0, 0, V{"きょう", "こんにち"}, {"今日", "きょう"}},
        {"all up to a repeat",
         "今日",
         0,
         flag::toneMarks,
         V{"きょう", "こんにち", "きょう", "いま"},
         {"今日", "きょう", "こんにち"}},
        {"all up to the unit itself",
         "今日",
         0,
         flag::toneMarks,
         V{"きょう", "今日", "こんにち"},
         {"今日", "きょう"}},
        {"all up to the kanji part itself",
         "日に",
         1,
         flag::toneMarks,
         V{"ひに", "日が", "にちに"},
         {"日", "ひ"}},
        {"no longer than the kana", "送る", 1, 0, V{"る", "おくる"}, {"送", "おく"}},
        {"no candidates", "们", 0, 0, V{}, {"们"}},
        {"no list", "们", 0, 0, std::nullopt, {"们"}},
    };
    for (const ReverseCase& c : cases) {
        if (c.candidates) {
            ime.candidates[gbk(c.unit)] = gbk(*c.candidates);
        } else {
            ime.candidates.erase(gbk(c.unit));
        }
        ReadingGroup group;
        getReverseReadings(ime, gbk(c.unit), c.kanaCount, c.flags, group);
        EXPECT_EQ(group, gbk(c.group)) << c.name;
    }
}

TEST_F(KanaLines, KanaWithoutKanjiAskNothing) {
    ReadingGroup group;
    getReverseReadings(ime, gbk("おくる"), 3, 0, group);
    EXPECT_TRUE(group.empty());
    EXPECT_TRUE(ime.queries.empty());
}

struct CutCase {
    const char* line;
    std::vector<std::string> groups;
    std::vector<std::string> queries;
};

TEST_F(KanaLines, LinesAreCutIntoKanjiUnitsKanaRunsAndTheRest) {
    know("私は", {"わたしは"});
    know("学生です", {"がくせいです"});
    know("漢字", {"かんじ"});
    know("年", {"ねん"});
    const CutCase cases[] = {
        {"私は学生です。",
         {"私=わたし", "は", "学生=がくせい", "です", "。"},
         {"私は", "学生です"}},
        {"Hi 漢字!", {"Hi ", "漢字=かんじ", "!"}, {"漢字"}},
        {"、漢字", {"、", "漢字=かんじ"}, {"漢字"}},
        {"漢字、", {"漢字=かんじ", "、"}, {"漢字"}},
        {"ひらがな", {"ひらがな"}, {}},
        {"「漢字」", {"「", "漢字=かんじ", "」"}, {"漢字"}},
        {"２０２４年", {"２０２４", "年=ねん"}, {"年"}},
        {"们漢字", {"们漢字"}, {"们漢字"}},  // not known as a whole: no reading
        {"a", {"a"}, {}},
    };
    for (const CutCase& c : cases) {
        ime.queries.clear();
        EXPECT_EQ(groups(gbk(c.line)), c.groups) << c.line;
        EXPECT_EQ(queries(), c.queries) << c.line;
    }
}

TEST_F(KanaLines, EveryByteOfALineIsInExactlyOneGroup) {
    know("漢字", {"かんじ"});
    const std::string lines[] = {
        gbk("漢字") + "\xB0",         // a lead byte alone at the end
        "\xB0",                       // a line of one lead byte
        gbk("ab漢字、。ｘｙ") + "c",  // runs of every kind
        gbk("漢字") + "\xFF\xFF" + gbk("かな"),
    };
    for (const std::string& line : lines) {
        std::string joined;
        for (const ReadingGroup& group : readingGroups(ime, line, 0))
            joined += group[0];
        EXPECT_EQ(joined, line) << utf8(line);
    }
}

struct LayoutCase {
    const char* name;
    std::uint32_t flags;
    const char* expected;
};

TEST_F(KanaLines, EachLayoutPlacesTheReadings) {
    // は is asked together with the kanji before it.
    know("漢字は", {"かんじは", "かんしは"});
    know("送る", {"おくる"});
    const std::uint32_t romaji = flag::hanziOnly;
    const LayoutCase cases[] = {
        {"readings only", 0, "かんじは、おくる\r\n"},
        {"spaces", flag::spaces, "かんじ は 、 おく る\r\n"},
        {"all candidates", flag::toneMarks, "かんじ|かんしは、おくる\r\n"},
        {"text then reading", flag::hanziLeft, "漢字(かんじ)は、送(おく)る\r\n"},
        {"reading above", flag::readingAbove, "かんじは、おくる\r\n漢字  は、送  る\r\n"},
        {"reading below", flag::hanziAbove, "漢字  は、送  る\r\nかんじは、おくる\r\n"},
        {"reading above, spaces", flag::readingAbove | flag::spaces,
         "かんじ は 、 おく る\r\n漢字   は 、 送   る\r\n"},
        {"romaji", romaji, "kan jiwa  o kuru\r\nかんじは、おくる\r\n"},
        {"romaji beside", romaji | flag::hanziLeft, "漢字(kanji)は(wa)、送(oku)る(ru)\r\n"},
        {"romaji above", romaji | flag::readingAbove,
         "kan jiwa  o kuru\r\nかんじは、おくる\r\n漢字  は、送  る\r\n"},
        {"romaji below", romaji | flag::hanziAbove,
         "漢字  は、送  る\r\nkan jiwa  o kuru\r\nかんじは、おくる\r\n"},
        {"romaji, all candidates, capitals",
         romaji | flag::toneMarks | flag::allCaps | flag::hanziLeft,
         "漢字(KANJI|KANSHI)は(WA)、送(OKU)る(RU)\r\n"},
    };
    for (const LayoutCase& c : cases)
        EXPECT_EQ(convert("漢字は、送る", c.flags), c.expected) << c.name;
}

TEST_F(KanaLines, TheMarksFrameEveryReadGroupBesideItsText) {
    know("漢字は", {"かんじは"});
    const KanaMarks marks{"[", "]", "<", ">"};
    EXPECT_EQ(convert("漢字は", flag::readingLeft, marks), "<かんじ[漢字]>は\r\n");
    EXPECT_EQ(convert("漢字は", flag::readingLeft | flag::spaces, marks), "<かんじ[漢字]> は\r\n");
}

TEST_F(KanaLines, RomajiReadEveryKanaHaOfAKanaRunAsWa) {
    know("歯", {"は"});
    const std::uint32_t romaji = flag::hanziOnly;
    // A particle, and a は inside a word of kana alike; the kana stay は.
    EXPECT_EQ(convert("はな", romaji | flag::hanziLeft), "は(wa)な(na)\r\n");
    EXPECT_EQ(convert("はな", romaji), "wana\r\nはな\r\n");
    // The reading of a kanji is no particle.
    EXPECT_EQ(convert("歯", romaji), "ha\r\nは\r\n");
    EXPECT_EQ(convert("歯", romaji | flag::hanziLeft), "歯(ha)\r\n");
    // A typed ゑ is neither a marker nor turned into は.
    EXPECT_EQ(convert("ゑ", romaji | flag::hanziLeft), "ゑ(e)\r\n");
}

TEST_F(KanaLines, EmptyAndBlankLinesGiveNoLine) {
    know("漢字", {"かんじ"});
    know("送る", {"おくる"});
    EXPECT_EQ(convert("漢字\r\n\r\n  \t\r\n送る \r\n", 0), "かんじ\r\nおくる\r\n");
    EXPECT_EQ(convert("\n \r\n", 0), "");
    EXPECT_EQ(convert("漢字\n送る", 0), "かんじ\r\nおくる\r\n");
}

TEST_F(KanaLines, AConversionRunsOnTheJapaneseLayoutAndRestoresTheStartOne) {
    know("漢字", {"かんじ"});
    convert("漢字", 0);
    const std::vector<std::string> expected = {"activate 7", "is-ime 7", "reverse " + gbk("漢字"),
                                               "release", "activate 5"};
    EXPECT_EQ(ime.calls, expected);
}

TEST_F(KanaLines, ALayoutThatIsNoInputMethodIsToggledIntoOne) {
    ime.layouts[1].inputMethod = false;
    ime.layouts.push_back({9, "", true});
    ime.toggledLayout = 9;
    know("漢字", {"かんじ"});
    EXPECT_EQ(convert("漢字", 0), "かんじ\r\n");
    EXPECT_EQ(japanese.layout, 9u);
    const std::vector<std::string> first = {
        "activate 7", "is-ime 7",  "toggle", "active", "reverse " + gbk("漢字"),
        "release",    "activate 5"};
    EXPECT_EQ(ime.calls, first);
    ime.calls.clear();
    convert("漢字", 0);
    EXPECT_EQ(ime.calls.front(), "activate 9");
}

TEST_F(KanaLines, CharactersGbkLacksPassThroughTheirPlaceholders) {
    know("漢字", {"かんじ"});
    // ゔ has no GBK code: the text boundary stands a placeholder in for it,
    // which must come back where it was.
    const GbkText text = utf8ToGbk("ゔ漢字・か");
    ASSERT_EQ(text.placeholders.size(), 2u);
    std::string result;
    convertToKana(ime, japanese, table, {}, text.bytes, flag::hanziLeft, result);
    EXPECT_EQ(gbkToUtf8(result, text.placeholders), "ゔ漢字(かんじ)・か\r\n");
}

}  // namespace
}  // namespace orv::kana
