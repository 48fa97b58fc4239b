#include "text/ascii.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace orv {
namespace {

// Every byte value against the letters and digits spelt out: no byte of 0x80
// or more (GBK lead bytes, UTF-8 sequences) and none of the ASCII between the
// ranges ('@', '[', '`', '{') is taken for one.
TEST(AsciiClasses, EveryByteValue) {
    const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string lower = "abcdefghijklmnopqrstuvwxyz";
    const std::string digits = "0123456789";
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const std::size_t u = upper.find(c), l = lower.find(c);
        const bool digit = digits.find(c) != std::string::npos;
        SCOPED_TRACE(b);
        EXPECT_EQ(ascii::isUpper(c), u != std::string::npos);
        EXPECT_EQ(ascii::isLower(c), l != std::string::npos);
        EXPECT_EQ(ascii::isLetter(c), u != std::string::npos || l != std::string::npos);
        EXPECT_EQ(ascii::isDigit(c), digit);
        EXPECT_EQ(ascii::isLetterOrDigit(c), ascii::isLetter(c) || digit);
        EXPECT_EQ(ascii::toUpper(c), l != std::string::npos ? upper[l] : c);
        EXPECT_EQ(ascii::toLower(c), u != std::string::npos ? lower[u] : c);
    }
}

// The end of the run the slow way, one byte at a time.
std::size_t plainRunEnd(std::string_view text, std::size_t i, std::size_t end, int stop) {
    while (i < end && static_cast<unsigned char>(text[i]) < 0x80 && text[i] != stop)
        ++i;
    return i;
}

// The word-at-a-time scan against the plain one on random bytes, from every
// start and with ends short of the text. The bytes are chosen to trip a word
// trick: the stop byte beside bytes one above and below it (a borrow from
// one zero byte marks the next wrongly), the stop byte with its high bit set
// (0x8A), 0x80 and 0xFF.
TEST(AsciiRunEnd, MatchesAByteByByteScan) {
    const std::string alphabet =
        "\n\x0B\x09\x8A\x80\xFF"
        "a \r";
    std::mt19937 rng(7);
    for (int round = 0; round < 400; ++round) {
        std::string text(rng() % 40, ' ');
        for (char& c : text)
            c = rng() % 3 == 0 ? alphabet[rng() % alphabet.size()] : 'x';
        for (std::size_t end = text.size() / 2; end <= text.size(); ++end)
            for (std::size_t i = 0; i <= end; ++i) {
                SCOPED_TRACE(::testing::Message()
                             << "round " << round << " i " << i << " end " << end);
                ASSERT_EQ(ascii::runEnd(text, i, end), plainRunEnd(text, i, end, -1));
                ASSERT_EQ(ascii::runEnd(text, i, end, '\n'), plainRunEnd(text, i, end, '\n'));
                ASSERT_EQ(ascii::runEnd(text, i, end, '\r'), plainRunEnd(text, i, end, '\r'));
            }
    }
}

TEST(AsciiRunEnd, StopsWithinAWordAtTheFirstStop) {
    // Both stops and the non-ASCII byte lie within the first eight bytes.
    const std::string text = "abc\n\n\x0B\xD6\xD0 more ascii";
    EXPECT_EQ(ascii::runEnd(text, 0, text.size()), 6u);
    EXPECT_EQ(ascii::runEnd(text, 0, text.size(), '\n'), 3u);
    EXPECT_EQ(ascii::runEnd(text, 4, text.size(), '\n'), 4u);
    EXPECT_EQ(ascii::runEnd(text, 8, text.size()), text.size());
    EXPECT_EQ(ascii::runEnd(text, 8, 12, '\n'), 12u);
}

}  // namespace
}  // namespace orv
