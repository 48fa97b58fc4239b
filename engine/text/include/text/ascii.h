// ASCII bytes inside GBK and UTF-8 text: letter and digit tests, case
// changes, and the scan over runs of ASCII eight bytes at a time. Every byte
// of 0x80 or more (a GBK lead byte, any byte of a UTF-8 sequence) is none of
// these, so the tests never mistake part of a Chinese character for a letter.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace orv::ascii {

constexpr bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool isLetter(char c) {
    return isUpper(c) || isLower(c);
}
constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool isLetterOrDigit(char c) {
    return isLetter(c) || isDigit(c);
}

// 'q' → 'Q'; every other byte as it is.
constexpr char toUpper(char c) {
    return isLower(c) ? static_cast<char>(c - ('a' - 'A')) : c;
}
// 'Q' → 'q'; every other byte as it is.
constexpr char toLower(char c) {
    return isUpper(c) ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Eight bytes read as one word, in memory order.
inline std::uint64_t load8(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
}

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighs = kOnes << 7;

// The high bit of every byte of `word` that is 0x80 or more. Exact: zero
// exactly when all eight bytes are ASCII.
constexpr std::uint64_t nonAsciiMarks(std::uint64_t word) {
    return word & kHighs;
}

// The high bit of every byte of 0x80 or more and of bytes equal to `stop`
// (an ASCII byte). Zero exactly when the eight bytes are ASCII other than
// `stop`; otherwise the mark of the lowest such byte is right, while marks
// above it may be wrong (a borrow runs on from a byte equal to `stop`).
constexpr std::uint64_t stopMarks(std::uint64_t word, char stop) {
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(stop));
    return (word & kHighs) | ((x - kOnes) & ~x & kHighs);
}

// How many bytes, in memory order, come before the first marked one of a
// word read by load8 (8 when none is marked). Marks above the first may be
// wrong, so only a little-endian machine (lowest byte first) reads them.
inline std::size_t bytesBeforeMark(std::uint64_t marks) {
    static_assert(std::endian::native == std::endian::little,
                  "the lowest byte of a loaded word must be the first in memory");
    return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
}

// The end of the run of ASCII bytes that starts at `i` and ends at the first
// byte of 0x80 or more, or at `end` (end <= text.size()).
// "ab\n中" from 0 → 3.
inline std::size_t runEnd(std::string_view text, std::size_t i, std::size_t end) {
    while (i + 8 <= end) {
        const std::uint64_t marks = nonAsciiMarks(load8(text.data() + i));
        if (marks) return i + bytesBeforeMark(marks);
        i += 8;
    }
    while (i < end && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    return i;
}

// The same run, ended also by the first byte equal to `stop`.
// "ab\n中" from 0 with stop '\n' → 2.
inline std::size_t runEnd(std::string_view text, std::size_t i, std::size_t end, char stop) {
    while (i + 8 <= end) {
        const std::uint64_t marks = stopMarks(load8(text.data() + i), stop);
        if (marks) return i + bytesBeforeMark(marks);
        i += 8;
    }
    while (i < end && static_cast<unsigned char>(text[i]) < 0x80 && text[i] != stop)
        ++i;
    return i;
}

}  // namespace orv::ascii
