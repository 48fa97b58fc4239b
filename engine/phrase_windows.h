// A lookup over one character's phrase records that answers, for a window of
// two to four whole characters, where its first whole-phrase occurrence is:
// the same position the scan through the records finds (an occurrence that
// starts on a character and has no lead byte right before or after it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv {

class PhraseWindows {
  public:
    explicit PhraseWindows(std::string_view records);

    // Whether `window` is made of whole two-byte characters only, the windows
    // this lookup answers for.
    static bool isPlain(std::string_view window);

    // First whole-phrase occurrence of a plain window of 4, 6 or 8 bytes, or
    // npos.
    std::size_t find(std::string_view window) const;

    // Whether the two-byte character `code` occurs in the records at all; a
    // window holding a character that does not cannot match.
    bool mentions(unsigned code) const;

  private:
    std::unordered_map<std::uint64_t, std::uint32_t> first_;
    std::vector<std::uint16_t> chars_;  // sorted, unique
};

// Per-character lookups built the first time a character is resolved, so that
// loading stays quick. Not safe for use from several threads at once.
class PhraseWindowCache {
  public:
    void clear() { byCode_.clear(); }
    const PhraseWindows& get(unsigned code, std::string_view records);

  private:
    std::vector<std::unique_ptr<PhraseWindows>> byCode_;
};

}  // namespace orv
