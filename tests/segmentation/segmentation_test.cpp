#include "segmentation/segmentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "gbk_chars.h"
#include "segmentation/word_list_store.h"
#include "segmentation/word_lists.h"
#include "temp_dir.h"
#include "text/file_bytes.h"

namespace orv {
namespace {

std::filesystem::path listFile(const std::filesystem::path& folder, int chars) {
    return folder / "dat" / (u8"分词" + std::u8string(1, char8_t(u8'0' + chars)) + u8".txt");
}

// Writes the list of `chars`-character words, one word and CR LF a line.
void writeList(const std::filesystem::path& folder, int chars,
               const std::vector<std::string>& words, std::string_view tail = {}) {
    std::filesystem::create_directories(folder / "dat");
    std::string bytes;
    for (const std::string& word : words)
        bytes += word + "\r\n";
    bytes += tail;
    ASSERT_TRUE(writeFileBytes(listFile(folder, chars), bytes));
}

class Segmentation : public ::testing::Test {
  protected:
    // Hand-made lists; several words are invented to reach a rule.
    void SetUp() override {
        writeList(dir.path(), 2, {ZHONG GUO, REN MIN, WO MEN, NI MEN, DA XUE, XUE SHENG, BEI JING});
        writeList(dir.path(), 3, {SHI ZHONG GUO, BEI JING TIAN, JING TIAN AN});
        writeList(dir.path(), 4, {ZHONG GUO REN MIN, TIAN AN BEI JING});
        writeList(dir.path(), 5, {WO MEN SHI ZHONG GUO});
    }

    std::optional<std::string> segment(std::string_view text) {
        const std::shared_ptr<const SegmentationLists> lists = store.lists();
        std::string out;
        if (!lists || !segmentText(*lists, text, out)) return std::nullopt;
        return out;
    }

    TempDir dir;
    WordListStore store{dir.path()};
    SegmentationLists lists;
};

struct Case {
    std::string input;
    std::string output;
};

TEST_F(Segmentation, MatchesBackwardLongestWordFirst) {
    const std::vector<Case> cases = {
        {"", ""},
        {ZHONG GUO, ZHONG GUO},
        {ZHONG GUO REN MIN, ZHONG GUO " " REN MIN},            // two listed halves beat list 4
        {WO SHI ZHONG GUO REN, WO " " SHI ZHONG GUO " " REN},  // 3 + 1
        {BEI JING TIAN AN, BEI " " JING TIAN AN},  // no 3 + 1 when the first two are a word
        {TIAN AN BEI JING, TIAN AN BEI JING},      // list 4
        {NI WO MEN SHI ZHONG GUO, NI " " WO MEN SHI ZHONG GUO},  // list 5
        {DA XUE SHENG, DA " " XUE SHENG},                        // from the end: not 大学 生
        {REN REN, REN " " REN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(segment(c.input), c.output) << c.input;
}

TEST_F(Segmentation, SeparatorsAndSymbolsEndRuns) {
    const std::vector<Case> cases = {
        {ZHONG GUO "abc", ZHONG GUO " abc"},
        {"abc" ZHONG GUO, "abc" ZHONG GUO},
        {ZHONG GUO "2008", ZHONG GUO "2008"},
        {ZHONG GUO "~x", ZHONG GUO "~x"},
        {WO MEN COMMA NI MEN, WO MEN " " COMMA NI MEN},
        {ZHONG GUO COMMA "abc", ZHONG GUO " " COMMA "abc"},
        {ZHONG GUO "," REN MIN, ZHONG GUO "," REN MIN},
        {ZHONG GUO "\\\"" REN MIN, ZHONG GUO "\\\"" REN MIN},
        {ZHONG GUO " " REN MIN, ZHONG GUO " " REN MIN},
        {ZHONG GUO "\t" REN MIN, ZHONG GUO "\t" REN MIN},
        {ZHONG GUO "\r\n" REN MIN "\r\n", ZHONG GUO "\r\n" REN MIN "\r\n"},
        {ZHONG GUO "\r\nab " REN MIN, ZHONG GUO "\r\nab " REN MIN},
        {"a, b.\r\n", "a, b.\r\n"},
        // Lead bytes 0x81..0xAF are symbols: a space before, none after.
        {ZHONG GUO XUE_T REN MIN, ZHONG GUO " " XUE_T REN MIN},
        {XUE_T ZHONG GUO, XUE_T ZHONG GUO},
        {ZHONG GUO " " XUE_T, ZHONG GUO " " XUE_T},
        {"a" COMMA, "a " COMMA},
        // The ideographic space joins a run, but is a symbol after a separator.
        {ZHONG GUO IDSPACE REN MIN, ZHONG GUO " " IDSPACE " " REN MIN},
        {ZHONG GUO "," IDSPACE REN MIN, ZHONG GUO ", " IDSPACE REN MIN},
        {IDSPACE ZHONG GUO, IDSPACE " " ZHONG GUO},
        // A line end straight after a Chinese character is no separator for it.
        {ZHONG GUO "\n" IDSPACE REN MIN, ZHONG GUO "\n" IDSPACE " " REN MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(segment(c.input), c.output) << c.input;
}

// A long text segmented on several threads, cut after CR LF pairs, gives
// what it gives in one piece: also where a line starts with a symbol (a space
// goes before it, as after any line end), with an ideographic space, or after
// a line that ends in Chinese or a stray lead byte.
TEST_F(Segmentation, PiecesOnSeveralThreadsGiveTheWholeResult) {
    const std::string lines[] = {
        XUE_T ZHONG GUO "\r\n",      IDSPACE REN MIN "\r\n",
        WO MEN SHI ZHONG GUO "\r\n", COMMA "abc\r\n",
        "abc" ZHONG GUO "\xD6\r\n",  ZHONG GUO "\n" IDSPACE REN MIN "\r\n\r\n",
    };
    std::string text;
    for (int k = 0; text.size() < (1u << 19); ++k)
        text += lines[k % 6] + lines[(k * 7) % 6];
    const std::optional<std::string> whole = segment(text);
    ASSERT_TRUE(whole);
    for (unsigned threads : {2u, 3u, 8u}) {
        std::string out = "kept ";
        ASSERT_TRUE(segmentText(*store.lists(), text, out, threads));
        const std::string expected = "kept " + *whole;
        // Where the two first differ (a diff of such long texts takes ages).
        const auto [at, _] =
            std::mismatch(out.begin(), out.end(), expected.begin(), expected.end());
        EXPECT_EQ(at - out.begin(), static_cast<std::ptrdiff_t>(out.size())) << threads;
        EXPECT_EQ(out.size(), expected.size()) << threads;
    }
}

TEST_F(Segmentation, DropsOnlyLeadBytesThatStartNoCharacter) {
    const std::vector<Case> cases = {
        {ZHONG GUO LEAD, ZHONG GUO},
        {"ab" LEAD, "ab"},
        {ZHONG GUO LEAD "1", ZHONG GUO "1"},
        {ZHONG GUO LEAD "?" REN MIN, ZHONG GUO "?" REN MIN},
        {LEAD "\x7F", "\x7F"},
        {LEAD "\x3F", "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(segment(c.input), c.output) << c.input;
}

TEST_F(Segmentation, KeepsCharactersWithTrailByteBelow0x80) {
    const std::vector<Case> cases = {
        {WO SHUO REN MIN, WO " " SHUO " " REN MIN},
        {ZHE REN MIN, ZHE " " REN MIN},  // trail byte 0x40
        {MEN_T ZHONG GUO, MEN_T " " ZHONG GUO},
        {"a" SHUO, "a" SHUO},
        {SHUO "a", SHUO " a"},
        {ZHONG GUO LEAD "a", ZHONG GUO " " LEAD "a"},  // D6 61 is a character of its own
        // Their lead byte is below 0xB0, so these two are symbols.
        {WO XUE_T REN MIN, WO " " XUE_T REN MIN},
        {ZHONG GUO SHI_T, ZHONG GUO " " SHI_T},
    };
    for (const Case& c : cases)
        EXPECT_EQ(segment(c.input), c.output) << c.input;
}

std::string removeSpaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

TEST_F(Segmentation, LongRunsAreMatchedInPiecesWithoutLoss) {
    // 161 characters: the first 128 characters form the first piece, which
    // ends inside a 中国人民, so the cut shows in the result.
    std::string text = WO;
    for (int i = 0; i < 40; ++i)
        text += ZHONG GUO REN MIN;
    std::string expected = WO;
    for (int i = 0; i < 31; ++i)
        expected += " " ZHONG GUO " " REN MIN;
    expected += " " ZHONG GUO " " REN " " MIN;
    for (int i = 0; i < 8; ++i)
        expected += " " ZHONG GUO " " REN MIN;

    std::optional<std::string> out = segment(text + "!" + text);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, expected + "!" + expected);
    EXPECT_EQ(removeSpaces(*out), text + "!" + text);

    const std::string letters(600, 'x');
    EXPECT_EQ(segment(letters + ZHONG GUO + letters), letters + ZHONG GUO " " + letters);
}

TEST_F(Segmentation, MissingListFailsUntilItAppears) {
    std::filesystem::remove(listFile(dir.path(), 4));
    EXPECT_EQ(store.lists(), nullptr);
    std::string out = "kept";
    EXPECT_FALSE(segmentText(lists, ZHONG GUO REN MIN, out));
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(segmentText(lists, "", out));
    EXPECT_EQ(out, "kept");

    writeList(dir.path(), 4, {});
    ASSERT_NE(store.lists(), nullptr);
    EXPECT_TRUE(segmentText(*store.lists(), ZHONG GUO REN MIN, out));
    EXPECT_EQ(out, "kept" ZHONG GUO " " REN MIN);
}

TEST_F(Segmentation, ListsStayLoadedOnceRead) {
    ASSERT_EQ(segment(REN MIN), REN MIN);
    std::filesystem::remove_all(dir.path() / "dat");
    EXPECT_EQ(segment(WO MEN REN MIN), WO MEN " " REN MIN);
}

TEST_F(Segmentation, PartialLastRecordIsNotAWord) {
    // 人民 lacks its line end; 1..5 extra bytes leave a partial record.
    for (std::string tail :
         {std::string(REN MIN), std::string(REN MIN "\r"), std::string("\xC8")}) {
        SegmentationLists fresh;
        writeList(dir.path(), 2, {ZHONG GUO}, tail);
        ASSERT_TRUE(loadSegmentationLists(fresh, dir.path()));
        std::string out;
        ASSERT_TRUE(segmentText(fresh, ZHONG GUO WO REN MIN, out));
        EXPECT_EQ(out, ZHONG GUO " " WO " " REN " " MIN);
        EXPECT_EQ(fresh.counts[0], 1u);
    }
}

TEST_F(Segmentation, UnsortedListsAreSortedOnLoad) {
    // Every two-character word of a small alphabet, written in reverse order.
    const std::vector<std::string> alphabet = {AN, BEI, DA, JING, REN, SHENG, TIAN, XUE, ZHONG};
    std::vector<std::string> words;
    for (const std::string& a : alphabet)
        for (const std::string& b : alphabet)
            words.push_back(a + b);
    std::vector<std::string> reversed(words.rbegin(), words.rend());
    writeList(dir.path(), 2, reversed);
    ASSERT_TRUE(loadSegmentationLists(lists, dir.path()));
    for (const std::string& word : words)
        EXPECT_TRUE(isListedWord(lists, word));
    EXPECT_FALSE(isListedWord(lists, WO MEN));
    EXPECT_FALSE(isListedWord(lists, ZHONG GUO));
    // A mixed order from the other lists' test data.
    writeList(dir.path(), 2, {XUE SHENG, BEI JING, ZHONG GUO, AN AN, DA XUE});
    SegmentationLists fresh;
    ASSERT_TRUE(loadSegmentationLists(fresh, dir.path()));
    std::string out;
    ASSERT_TRUE(segmentText(fresh, AN AN BEI JING ZHONG GUO DA XUE, out));
    EXPECT_EQ(out, AN AN " " BEI JING " " ZHONG GUO " " DA XUE);
}

TEST(ListWordOrder, BytesUnsignedAndAsciiLettersWithoutCase) {
    EXPECT_EQ(compareListWords("abc", "ABC"), 0);
    EXPECT_LT(compareListWords("a", "B"), 0);
    EXPECT_GT(compareListWords("b", "A"), 0);
    EXPECT_LT(compareListWords("z", "\xB0\xA1"), 0);  // 啊 after every ASCII byte
    EXPECT_LT(compareListWords(ZHONG, ZHONG GUO), 0);
    EXPECT_LT(compareListWords(BEI JING, ZHONG GUO), 0);
}

}  // namespace
}  // namespace orv
