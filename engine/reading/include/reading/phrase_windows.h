// A lookup over one character's phrase records that answers, for a window of
// two to four whole characters, where its first whole-phrase occurrence is:
// the same position the scan through the records finds (an occurrence that
// starts on a character and has no lead byte right before or after it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/flat_int_map.h"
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

    // First whole-phrase occurrence of a window of 4, 6 or 8 bytes made of
    // whole two-byte characters (a lead byte at every even offset), or npos.
    std::size_t find(std::string_view window) const;

    // The same for any window of bytes that holds the character at byte
    // `back`: its first occurrence on a character boundary of the records with
    // no lead byte right before or after it, or npos.
    std::size_t findHolding(std::string_view window, std::size_t back) const;

    // Where the line holding byte `at` starts: right after the last LF at or
    // before `at`, or 0.
    std::size_t lineStart(std::size_t at) const;

    // Whether the two-byte characters `a` and `b` stand side by side somewhere
    // in the records, read character by character from their start; a window
    // of whole characters holding a pair that does not cannot match.
    bool hasPair(unsigned a, unsigned b) const { return pairs_.contains(a << 16 | b); }

    // Whether the character's two bytes occur anywhere in the records (at any
    // byte offset) with the bytes `a` `b` right before them / right after
    // them. Every window holds the character with the two bytes before it or
    // the two after it, so these rule out most windows whatever they hold.
    bool bytesPrecede(char a, char b) const {
        return neighbours_.mayPrecede(a, b) && before_.contains(bytePair(a, b));
    }
    bool bytesFollow(char a, char b) const {
        return neighbours_.mayFollow(a, b) && after_.contains(bytePair(a, b));
    }

    // The filter in front of bytesPrecede and bytesFollow: where it says no,
    // they say no too; where it says yes, they may still say no. One bit test
    // each, for callers that look at most characters of a text.
    const NeighbourBits& neighbours() const { return neighbours_; }

  private:
    FlatIntMap<std::uint64_t, std::uint32_t> first_;
    FlatIntMap<std::uint32_t, bool> pairs_;
    static std::uint32_t bytePair(char a, char b) {
        return 0x10000u | static_cast<unsigned char>(a) << 8 | static_cast<unsigned char>(b);
    }

    // Byte pair -> index into places_ of where the character's two bytes
    // occur with that pair right before / right after them.
    FlatIntMap<std::uint32_t, std::uint32_t> before_;
    FlatIntMap<std::uint32_t, std::uint32_t> after_;
    std::vector<std::vector<std::uint32_t>> places_;
    NeighbourBits neighbours_;
    std::string_view records_;
    std::vector<std::uint32_t> lineStarts_;  // 0 and every place after an LF

    void addPlace(FlatIntMap<std::uint32_t, std::uint32_t>& map, std::uint32_t pair,
                  std::size_t place);
};

// Per-character lookups, each built the first time its character is resolved.
class PhraseWindowCache {
  public:
    const PhraseWindows& get(unsigned code, std::string_view records) {
        if (byCode_.empty()) byCode_.resize(gbk::twoByteCodes);
        std::unique_ptr<PhraseWindows>& slot = byCode_[gbk::codeSlot(code)];
        if (!slot) slot = std::make_unique<PhraseWindows>(code, records);
        return *slot;
    }

  private:
    std::vector<std::unique_ptr<PhraseWindows>> byCode_;
};

}  // namespace orv
