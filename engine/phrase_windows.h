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

#include "flat_int_map.h"
#include "gbk.h"

namespace orv {

class PhraseWindows {
  public:
    // `records` are the phrase records of the two-byte character `code`.
    PhraseWindows(unsigned code, std::string_view records);

    // First whole-phrase occurrence of a window of 4, 6 or 8 bytes made of
    // whole two-byte characters (a lead byte at every even offset), or npos.
    std::size_t find(std::string_view window) const;

    // Whether the two-byte characters `a` and `b` stand side by side somewhere
    // in the records; a window holding a pair that does not cannot match.
    bool hasPair(unsigned a, unsigned b) const { return pairs_.contains(a << 16 | b); }

    // Whether the character's two bytes occur anywhere in the records (at any
    // byte offset) with the bytes `a` `b` right before them / right after
    // them. Every window holds the character with the two bytes before it or
    // the two after it, so these rule out most windows whatever they hold.
    bool bytesPrecede(char a, char b) const {
        return mayPrecede(a, b) && before_.contains(bytePair(a, b));
    }
    bool bytesFollow(char a, char b) const {
        return mayFollow(a, b) && after_.contains(bytePair(a, b));
    }

    // The same answers from a bit per hash of the two bytes, in one cache line
    // each: false means surely not, true means perhaps.
    bool mayPrecede(char a, char b) const { return testBit(beforeBits_, a, b); }
    bool mayFollow(char a, char b) const { return testBit(afterBits_, a, b); }

  private:
    FlatIntMap<std::uint64_t, std::uint32_t> first_;
    FlatIntMap<std::uint32_t, bool> pairs_;
    static std::uint32_t bytePair(char a, char b) {
        return 0x10000u | static_cast<unsigned char>(a) << 8 | static_cast<unsigned char>(b);
    }

    using Bits = std::uint64_t[8];
    static unsigned bitOf(char a, char b) { return (bytePair(a, b) * 0x9E3779B1u) >> 23; }
    static bool testBit(const Bits& bits, char a, char b) {
        const unsigned bit = bitOf(a, b);
        return (bits[bit >> 6] >> (bit & 63)) & 1;
    }
    static void setBit(Bits& bits, char a, char b) {
        const unsigned bit = bitOf(a, b);
        bits[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }

    FlatIntMap<std::uint32_t, bool> before_;
    FlatIntMap<std::uint32_t, bool> after_;
    alignas(64) Bits beforeBits_ = {};
    alignas(64) Bits afterBits_ = {};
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
