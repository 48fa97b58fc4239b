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

// The exact set of the two-byte pairs that stand beside a character in its
// records where a window could be found: contains(a, b) is true only when
// a b do stand there. One multiply and a probe or two, however many pairs
// the records give.
class NeighbourSet {
  public:
    // Made from the pairs met (in any order, repeats allowed).
    explicit NeighbourSet(std::vector<std::uint16_t> pairs = {});

    bool contains(char a, char b) const {
        if (slots_.empty()) return false;
        const std::uint32_t key = pairOf(a, b) | kTaken;
        for (std::size_t i = homeOf(key);; i = (i + 1) & mask_) {
            if (slots_[i] == key) return true;
            if (slots_[i] == 0) return false;
        }
    }

    static std::uint16_t pairOf(char a, char b) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(a) << 8 |
                                          static_cast<unsigned char>(b));
    }

  private:
    static constexpr std::uint32_t kTaken = 0x10000;  // a free slot holds 0

    std::size_t homeOf(std::uint32_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B1u) >> shift_) & mask_;
    }

    std::vector<std::uint32_t> slots_;
    std::size_t mask_ = 0;
    unsigned shift_ = 0;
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

    // The same answer made exact: whether `a b` stand right before (after)
    // the character's two bytes at a place where a window reaching over
    // them is indexed. Where the answer is no, no window holding those
    // bytes there can be found, however many phrases the records hold.
    bool mayPrecede(char a, char b) const { return before_.contains(a, b); }
    bool mayFollow(char a, char b) const { return after_.contains(a, b); }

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
    NeighbourSet before_;
    NeighbourSet after_;
    // The start of the line in effect at every kLineBlock-th byte.
    static constexpr std::size_t kLineBlock = 32;
    std::vector<std::uint32_t> lineAtBlock_;
};

}  // namespace orv
