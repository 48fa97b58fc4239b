// The lookups over a character's phrase records must give exactly what a scan
// through the records gives: same phrase, same reading, same second reading,
// wherever the character stands and whatever bytes surround it.
#include "reading/phrase_windows.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "reading/polyphone.h"

namespace orv {
namespace {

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

TEST(PhraseWindows, LookupsGiveWhatTheScanGives) {
    std::mt19937 rng(20261213);
    const std::string ch = "\xD0\xD0";
    int matched = 0;
    for (int round = 0; round < 400; ++round) {
        const std::string records = randomRecords(rng);
        const PhraseWindows windows(gbk::code(ch, 0), records);
        const std::string text = randomText(rng, 12);
        for (std::size_t pos = 0; pos + 1 < text.size(); pos += gbk::charLength(text, pos)) {
            if (text.compare(pos, 2, ch) != 0) continue;
            const auto fast = resolveFromRecords(records, &windows, ch, text, pos, nullptr);
            const auto slow = resolveFromRecords(records, nullptr, ch, text, pos, nullptr);
            ASSERT_EQ(fast.has_value(), slow.has_value()) << round << " at " << pos;
            if (!fast) continue;
            ++matched;
            EXPECT_EQ(fast->reading, slow->reading) << round << " at " << pos;
            EXPECT_EQ(fast->second, slow->second) << round << " at " << pos;
        }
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
        for (std::size_t pos = 0; pos + 1 < text.size(); pos += gbk::charLength(text, pos)) {
            if (text.compare(pos, 2, ch) != 0) continue;
            const auto fast = resolveFromRecords(records, &windows, ch, text, pos, nullptr);
            const auto slow = resolveFromRecords(records, nullptr, ch, text, pos, nullptr);
            ASSERT_EQ(fast.has_value(), slow.has_value()) << round << " at " << pos;
            if (!fast) continue;
            ++matched;
            ASSERT_EQ(fast->reading, slow->reading) << round << " at " << pos;
            ASSERT_EQ(fast->second, slow->second) << round << " at " << pos;
        }
    }
    EXPECT_GT(matched, 1000);
}

}  // namespace
}  // namespace orv
