// A lookup over one character's phrase records that answers, for a window of
// two to four characters' width around the character, where its first
// whole-phrase occurrence is: the same position the scan through the records
// finds (an occurrence that starts on a character and has no lead byte right
// before or after it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/gbk.h"

namespace orv {

// A filter of the bytes that stand beside a character in its phrase records:
// one bit per hash of two bytes, 512 bits (a cache line) for the bytes right
// before the character's two bytes and as many for those right after them.
// mayPrecede(a, b) is false only when the bytes a b never stand right before
// the character's bytes anywhere in the records (at any byte offset), and
// mayFollow(a, b) only when they never stand right after them; a true answer
// may come from other bytes that share the bit.
struct NeighbourBits {
    std::uint64_t before[8] = {};
    std::uint64_t after[8] = {};

    bool mayPrecede(char a, char b) const { return test(before, a, b); }
    bool mayFollow(char a, char b) const { return test(after, a, b); }
    void addBefore(char a, char b) { set(before, a, b); }
    void addAfter(char a, char b) { set(after, a, b); }

    static unsigned bitOf(char a, char b) {
        const unsigned pair = static_cast<unsigned char>(a) << 8 | static_cast<unsigned char>(b);
        return ((pair | 0x10000u) * 0x9E3779B1u) >> 23;
    }
    static bool test(const std::uint64_t (&bits)[8], char a, char b) {
        const unsigned bit = bitOf(a, b);
        return (bits[bit >> 6] >> (bit & 63)) & 1;
    }
    static void set(std::uint64_t (&bits)[8], char a, char b) {
        const unsigned bit = bitOf(a, b);
        bits[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }
};

class PhraseWindows {
  public:
    // `records` are the phrase records of the two-byte character `code`.
    PhraseWindows(unsigned code, std::string_view records);

    // First whole-phrase occurrence of a window of 4, 6 or 8 bytes that
    // holds the character's two bytes at an even offset, or npos.
    std::size_t find(std::string_view window) const;

    // Where the line holding byte `at` starts: right after the last LF at or
    // before `at`, or 0.
    std::size_t lineStart(std::size_t at) const;

    // A filter of the bytes beside the character in the records: where it
    // says no, no window reaching over those bytes can be found. One bit
    // test each, for callers that look at most characters of a text.
    const NeighbourBits& neighbours() const { return neighbours_; }

  private:
    // The places of one window width: open addressing over 32-bit slots,
    // 0 for a free one. A slot holds a record position + 1 in its low
    // `placeBits_` bits and as many bits of the window's hash as are left
    // above them, so that most probes never read the records.
    struct Table {
        std::vector<std::uint32_t> slots;
    };

    void insert(Table& table, std::size_t width, std::size_t at);
    std::size_t lookUp(const Table& table, std::string_view window) const;
    std::uint32_t tagOf(std::uint64_t hash) const;
    const Table& tableFor(std::size_t width) const { return tables_[(width - 4) / 2]; }

    std::string_view records_;
    unsigned placeBits_ = 0;
    std::uint32_t placeMask_ = 0;
    Table tables_[3];  // windows of 4, 6 and 8 bytes
    NeighbourBits neighbours_;
    // The start of the line in effect at every kLineBlock-th byte.
    static constexpr std::size_t kLineBlock = 256;
    std::vector<std::uint32_t> lineAtBlock_;
};

}  // namespace orv
