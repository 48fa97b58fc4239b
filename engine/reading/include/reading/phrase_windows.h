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
// one bit per hash of two bytes for the bytes right before the character's
// two bytes, and as many for those right after them. mayPrecede(a, b) is
// false only when the bytes a b never stand right before the character's
// bytes in a window of the records that could be found (see PhraseWindows),
// and mayFollow(a, b) only when they never stand right after them in one; a
// true answer may come from other bytes that share the bit.
//
// A side has 512 bits (a cache line) or, for a character with many
// neighbours, eight bits per neighbour up to 4 KiB: a filter that fills up
// lets nearly every place through to the slower look, and a character with
// thousands of phrases would then cost that look wherever it stands.
class NeighbourBits {
  public:
    // A filter with room for `pairs` pairs a side, all bits clear.
    explicit NeighbourBits(std::size_t pairs = 0);

    bool mayPrecede(char a, char b) const { return test(words_.data(), shift_, a, b); }
    bool mayFollow(char a, char b) const { return test(words_.data() + side(), shift_, a, b); }
    void addBefore(char a, char b) { set(words_.data(), a, b); }
    void addAfter(char a, char b) { set(words_.data() + side(), a, b); }

    // The words, the side before first, and the shift that picks a bit, for
    // callers that keep the filters of many characters side by side.
    const std::vector<std::uint64_t>& words() const { return words_; }
    unsigned shift() const { return shift_; }

    // The shift of a filter of one word a side.
    static constexpr unsigned kOneWordShift = 26;

    // Whether the bit of a b is set in the side `words` of a filter with
    // `shift`.
    static bool test(const std::uint64_t* words, unsigned shift, char a, char b) {
        const unsigned bit = bitOf(shift, a, b);
        return (words[bit >> 6] >> (bit & 63)) & 1;
    }

  private:
    static unsigned bitOf(unsigned shift, char a, char b) {
        const unsigned pair = static_cast<unsigned char>(a) << 8 | static_cast<unsigned char>(b);
        return ((pair | 0x10000u) * 0x9E3779B1u) >> shift;
    }
    std::size_t side() const { return words_.size() / 2; }
    void set(std::uint64_t* words, char a, char b) const {
        const unsigned bit = bitOf(shift_, a, b);
        words[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }

    std::vector<std::uint64_t> words_;  // the side before, then the side after
    unsigned shift_ = 23;               // 32 - log2(bits a side)
};

// The windows tried around a character, in the order they are tried: four
// characters, then three, then two, and at each width the one reaching
// furthest back first. Sets of them are masks, bit k for kWindowShapes[k].
struct WindowShape {
    std::size_t back;   // bytes before the character
    std::size_t width;  // bytes
};
inline constexpr WindowShape kWindowShapes[] = {{6, 8}, {4, 8}, {2, 8}, {0, 8}, {4, 6},
                                                {2, 6}, {0, 6}, {2, 4}, {0, 4}};
// The shapes that do not reach back, and those that end with the character.
inline constexpr unsigned kShapesNotBack = 1u << 3 | 1u << 6 | 1u << 8;
inline constexpr unsigned kShapesNotAfter = 1u << 0 | 1u << 4 | 1u << 7;

// For the two-byte pairs that stand beside a character in its records, the
// shapes of the indexed windows that reach over them there: shapes(a, b) is
// 0 when a b stand there in no such window. One multiply and a probe or two,
// however many pairs the records give.
class NeighbourShapes {
  public:
    NeighbourShapes() = default;
    // Made from pairs and shape bits, pair << 16 | bit (repeats allowed).
    explicit NeighbourShapes(const std::vector<std::uint32_t>& pairShapes);

    // How many distinct pairs the table holds.
    std::size_t pairs() const { return pairs_; }

    unsigned shapes(char a, char b) const {
        if (slots_.empty()) return 0;
        const std::uint32_t pair = pairOf(a, b);
        for (std::size_t i = homeOf(pair);; i = (i + 1) & mask_) {
            const std::uint32_t slot = slots_[i];
            if (slot == 0) return 0;  // a taken slot never has an empty mask
            if (slot >> 16 == pair) return slot & 0xFFFF;
        }
    }

    static std::uint32_t pairOf(char a, char b) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(a) << 8 |
                                          static_cast<unsigned char>(b));
    }

  private:
    static std::size_t slotsFor(std::size_t pairs);
    void resize(std::size_t pairs);
    // Puts `entry` in, or joins its shapes to its pair's slot; true when
    // the pair is new.
    bool add(std::uint32_t entry);
    std::size_t homeOf(std::uint32_t pair) const {
        return static_cast<std::size_t>(((pair + 1) * 0x9E3779B1u) >> shift_) & mask_;
    }

    std::vector<std::uint32_t> slots_;  // pair << 16 | shapes, 0 when free
    std::size_t mask_ = 0;
    unsigned shift_ = 0;
    std::size_t pairs_ = 0;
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

    // The same answer made exact, by shape: the shapes of the indexed
    // windows that hold `a b` right before (after) the character's two
    // bytes. A window of any other shape holding those bytes there cannot
    // be found, however many phrases the records hold.
    unsigned shapesBefore(char a, char b) const { return before_.shapes(a, b); }
    unsigned shapesAfter(char a, char b) const { return after_.shapes(a, b); }

  private:
    // The places of one window width: open addressing over 32-bit slots,
    // 0 for a free one. A slot holds a record position + 1 in its low
    // `placeBits_` bits and as many bits of the window's hash as are left
    // above them, so that most probes never read the records.
    struct Table {
        std::vector<std::uint32_t> slots;
    };

    // The slots of a table that holds `windows` windows.
    static std::size_t slotsFor(std::size_t windows);
    void insert(Table& table, std::size_t width, std::size_t at);
    std::size_t lookUp(const Table& table, std::string_view window) const;
    std::uint32_t tagOf(std::uint64_t hash) const;
    const Table& tableFor(std::size_t width) const { return tables_[(width - 4) / 2]; }

    std::string_view records_;
    unsigned placeBits_ = 0;
    std::uint32_t placeMask_ = 0;
    Table tables_[3];  // windows of 4, 6 and 8 bytes
    NeighbourBits neighbours_;
    NeighbourShapes before_;
    NeighbourShapes after_;
    // The start of the line in effect at every kLineBlock-th byte.
    static constexpr std::size_t kLineBlock = 32;
    std::vector<std::uint32_t> lineAtBlock_;
};

}  // namespace orv
