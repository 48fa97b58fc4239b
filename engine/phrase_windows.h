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
    bool bytesPrecede(char a, char b) const { return before_.contains(bytePair(a, b)); }
    bool bytesFollow(char a, char b) const { return after_.contains(bytePair(a, b)); }

  private:
    FlatIntMap<std::uint64_t, std::uint32_t> first_;
    FlatIntMap<std::uint32_t, bool> pairs_;
    static std::uint32_t bytePair(char a, char b) {
        return 0x10000u | static_cast<unsigned char>(a) << 8 | static_cast<unsigned char>(b);
    }

    FlatIntMap<std::uint32_t, bool> before_;
    FlatIntMap<std::uint32_t, bool> after_;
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
