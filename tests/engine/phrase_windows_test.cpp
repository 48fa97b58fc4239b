// The lookups over a character's phrase records must give exactly what a scan
// through the records gives: same phrase, same reading, same second reading,
// wherever the character stands and whatever bytes surround it.
#include "reading/phrase_windows.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "reading/polyphone.h"

namespace orv {
namespace {

#define HANG "\xD0\xD0"    // 行, the character looked up
#define YIN "\xD2\xF8"     // 银
#define CHANG "\xB3\xA4"   // 长
#define CHANG1 "\xB3\xA5"  // 偿: 长 with its second byte one higher
#define ZI "\xD7\xD4"      // 自
#define CHE "\xB3\xB5"     // 车
#define JIA "\xBC\xD2"     // 家
#define JIA1 "\xBC\xD3"    // 加: 家 with its second byte one higher
#define MEI "\xC3\xC0"     // 美
#define GUO "\xB9\xFA"     // 国
#define GUO1 "\xB9\xFB"    // 果: 国 with its second byte one higher
#define ZHONG "\xD6\xD0"   // 中
#define DAO "\xB5\xC0"     // 道

// Records, a text, the character's place in it and what the phrase lists
// decide there. The index over the records must answer as the search
// through them in order does, and both as written here.
struct WindowCase {
    const char* what;
    std::string records;
    std::string text;
    std::size_t charAt;  // in characters (every character of these texts has two bytes)
    std::optional<std::string> reading;
    std::string second;
};

const WindowCase kWindowCases[] = {
    {"two characters, reaching back", "\nhang2 " YIN HANG "\n", YIN HANG, 1, "hang2", ""},
    {"two characters, reaching forward", "\nhang2 " HANG CHANG "\n", HANG CHANG, 0, "hang2", ""},
    {"the first listed of several lines wins",
     "\nhang2 " YIN HANG " " HANG CHANG " " DAO HANG "\nxing2 " HANG CHANG " " ZI HANG "\n",
     HANG CHANG, 0, "hang2", ""},
    {"the first listed wins in a long line too",
     "\nheng2 " DAO HANG " " ZI HANG "\nxing2 " GUO HANG " " HANG JIA " " HANG CHANG
     "\nhang2 " HANG CHANG " " HANG JIA "\n",
     HANG JIA, 0, "xing2", ""},
    {"three characters before two listed earlier", "\nhang2 " HANG CHE "\nxing2 " ZI HANG CHE "\n",
     ZI HANG CHE, 1, "xing2", ""},
    {"four characters before two listed earlier",
     "\nxing2 " HANG JIA "\nhang2 " MEI GUO HANG JIA "\n", MEI GUO HANG JIA, 2, "hang2", ""},
    {"at one width the window reaching further back first",
     "\nzhang3 " HANG CHANG "\nhang2 " YIN HANG "\n", YIN HANG CHANG, 1, "hang2", ""},
    {"a later character one byte off: no three-character phrase", "\nhang2 " ZI HANG CHANG "\n",
     ZI HANG CHANG1, 1, std::nullopt, ""},
    {"a later character one byte off: the shorter phrase instead",
     "\nhang2 " ZHONG GUO HANG CHANG "\nxing2 " GUO HANG "\n", ZHONG GUO HANG CHANG1, 2, "xing2",
     ""},
    {"the third of three characters one byte off",
     "\nhang2 " HANG CHANG JIA "\nxing2 " HANG CHANG "\n", HANG CHANG JIA1, 0, "xing2", ""},
    {"the fourth of four characters one byte off",
     "\nhang2 " HANG CHANG JIA GUO "\nxing2 " HANG CHANG "\n", HANG CHANG JIA GUO1, 0, "xing2", ""},
    {"a middle character one byte off", "\nhang2 " ZHONG GUO YIN HANG "\nxing2 " YIN HANG "\n",
     ZHONG GUO1 YIN HANG, 3, "xing2", ""},
    {"only a whole phrase counts", "\nhang2 " YIN HANG JIA "\n", YIN HANG, 1, std::nullopt, ""},
    {"the reading of a doubled character", "\nhang2 " HANG HANG "xing2\n", HANG HANG, 0, "hang2",
     "xing2"},
};

TEST(PhraseWindows, IndexAnswersAsTheOrderedSearch) {
    for (const WindowCase& c : kWindowCases) {
        const PhraseWindows windows(gbk::code(HANG, 0), c.records);
        const std::size_t pos = 2 * c.charAt;
        ASSERT_EQ(c.text.compare(pos, 2, HANG), 0) << c.what;
        const auto fast = resolveFromRecords(c.records, &windows, HANG, c.text, pos, nullptr);
        const auto slow = resolveFromRecords(c.records, nullptr, HANG, c.text, pos, nullptr);
        for (const auto& found : {fast, slow}) {
            ASSERT_EQ(found.has_value(), c.reading.has_value()) << c.what;
            if (!found) continue;
            EXPECT_EQ(found->reading, *c.reading) << c.what;
            EXPECT_EQ(found->second, c.second) << c.what;
        }
    }
}

// A few characters (行 among them), ASCII letters, spaces, line ends and a
// lone lead byte: enough to make phrases meet at odd byte offsets.
const std::string kPieces[] = {"\xD0\xD0", "\xD2\xF8", "\xD7\xDF", "\xCE\xC4",
                               "\xD6\xD0", "a",        "b",        " ",
                               "\r\n",     "\xD0",     "2",        "\xD0\xD0\xD0\xD0"};

std::string randomText(std::mt19937& rng, int pieces) {
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
    std::string text;
    for (int k = 0; k < pieces; ++k)
        text += kPieces[pick(rng)];
    return text;
}

// Records in the shipped shape: "reading phrase phrase..." lines, with some
// noise so that the records themselves hold odd bytes too.
std::string randomRecords(std::mt19937& rng) {
    std::string records;
    for (int line = 0; line < 4; ++line) {
        records += line % 2 ? "hang2" : "xing2";
        for (int phrase = 0; phrase < 5; ++phrase)
            records += " " + randomText(rng, 1 + static_cast<int>(rng() % 4));
        records += "\n";
    }
    return records;
}

// Resolves every place of `ch` in `text` with the lookup and with the scan
// through the records, which must agree: found or not, the reading and the
// second reading. Gives the number of places a phrase decided.
int expectLookupsAsTheScan(const PhraseWindows& windows, const std::string& records,
                           const std::string& ch, const std::string& text, int round) {
    int matched = 0;
    for (std::size_t pos = 0; pos + 1 < text.size(); pos += gbk::charLength(text, pos)) {
        if (text.compare(pos, 2, ch) != 0) continue;
        const auto fast = resolveFromRecords(records, &windows, ch, text, pos, nullptr);
        const auto slow = resolveFromRecords(records, nullptr, ch, text, pos, nullptr);
        EXPECT_EQ(fast.has_value(), slow.has_value()) << round << " at " << pos;
        if (!fast || !slow) continue;
        ++matched;
        EXPECT_EQ(fast->reading, slow->reading) << round << " at " << pos;
        EXPECT_EQ(fast->second, slow->second) << round << " at " << pos;
    }
    return matched;
}

TEST(PhraseWindows, LookupsGiveWhatTheScanGives) {
    std::mt19937 rng(20261213);
    const std::string ch = "\xD0\xD0";
    int matched = 0;
    for (int round = 0; round < 400; ++round) {
        const std::string records = randomRecords(rng);
        const PhraseWindows windows(gbk::code(ch, 0), records);
        matched += expectLookupsAsTheScan(windows, records, ch, randomText(rng, 12), round);
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(matched, 100);  // the fixture does reach the phrases
}

// Long records: lines of every length (many longer than the blocks the line
// starts are kept for), phrases of one to five pieces, the character at odd
// byte offsets; texts made of the records' own phrases, so that most places
// find one. The reading line, the phrase and the second reading must be the
// scan's in every case.
TEST(PhraseWindows, LongRecordsGiveWhatTheScanGives) {
    std::mt19937 rng(1815);
    const std::string ch = "\xD0\xD0";
    int matched = 0;
    for (int round = 0; round < 40; ++round) {
        std::string records;
        std::vector<std::string> phrases;
        for (int line = static_cast<int>(rng() % 60); line >= 0; --line) {
            records += "r" + std::to_string(line) + (rng() % 2 ? "" : "5");
            for (int phrase = static_cast<int>(rng() % 80); phrase >= 0; --phrase) {
                std::string p = randomText(rng, 1 + static_cast<int>(rng() % 5));
                if (rng() % 3 == 0) p += ch;
                records += (rng() % 8 ? " " : "") + p;
                phrases.push_back(std::move(p));
            }
            records += rng() % 4 ? "\n" : "\r\n";
        }
        const PhraseWindows windows(gbk::code(ch, 0), records);
        std::uniform_int_distribution<std::size_t> pick(0, phrases.size() - 1);
        std::string text;
        for (int k = 0; k < 60; ++k)
            text += rng() % 4 ? phrases[pick(rng)] : randomText(rng, 2);
        matched += expectLookupsAsTheScan(windows, records, ch, text, round);
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(matched, 1000);
}

// A GB2312 level-1 hanzi, the kind of character made-up phrases are made of.
std::string randomHanzi(std::mt19937& rng) {
    const auto lead = static_cast<char>(0xB0 + rng() % (0xD7 - 0xB0));
    const auto trail = static_cast<char>(0xA1 + rng() % (0xFE - 0xA1 + 1));
    return std::string{lead, trail};
}

// A character with thousands of phrases has thousands of different
// neighbours. Its filter must still say no to most bytes it has never seen
// beside the character (a full one sends every place to the slower look),
// must never say no to bytes it has seen there, and the lookups must still
// give what the scan gives.
TEST(PhraseWindows, ManyNeighboursKeepTheFilterSharp) {
    std::mt19937 rng(4096);
    const std::string ch = HANG;
    std::string records = "\nhang2";
    std::vector<std::string> phrases;
    std::vector<std::size_t> places;  // where the character stands in each, in bytes
    for (int k = 0; k < 3000; ++k) {
        const std::size_t length = 2 + rng() % 3;
        const std::size_t place = rng() % length;
        std::string phrase;
        for (std::size_t c = 0; c < length; ++c)
            phrase += c == place ? ch : randomHanzi(rng);
        records += " " + phrase;
        phrases.push_back(std::move(phrase));
        places.push_back(2 * place);
        if (k % 500 == 499) records += k % 1000 == 999 ? "\nxing2" : "\nheng2";
    }
    records += "\n";
    const PhraseWindows windows(gbk::code(ch, 0), records);
    const NeighbourBits& bits = windows.neighbours();

    std::set<std::string> before;
    std::set<std::string> after;
    for (std::size_t k = 0; k < phrases.size(); ++k) {
        const std::string& phrase = phrases[k];
        const std::size_t at = places[k];
        if (at >= 2) before.insert(phrase.substr(at - 2, 2));
        if (at + 4 <= phrase.size()) after.insert(phrase.substr(at + 2, 2));
    }
    for (const std::string& pair : before)
        ASSERT_TRUE(bits.mayPrecede(pair[0], pair[1]));
    for (const std::string& pair : after)
        ASSERT_TRUE(bits.mayFollow(pair[0], pair[1]));

    int unseen = 0;
    int passed = 0;
    for (int k = 0; k < 4000; ++k) {
        const std::string pair = randomHanzi(rng);
        if (before.count(pair)) continue;
        ++unseen;
        passed += bits.mayPrecede(pair[0], pair[1]);
    }
    EXPECT_LT(passed * 4, unseen);  // a full filter passes them all

    std::uniform_int_distribution<std::size_t> pick(0, phrases.size() - 1);
    int matched = 0;
    for (int round = 0; round < 60; ++round) {
        std::string text;
        for (int k = 0; k < 6; ++k)
            text += rng() % 2 ? phrases[pick(rng)] : randomHanzi(rng) + ch + randomHanzi(rng);
        matched += expectLookupsAsTheScan(windows, records, ch, text, round);
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(matched, 100);
}

}  // namespace
}  // namespace orv
