// An index over a GBK table text that answers "where does this two-byte
// character first occur, on a character boundary?" in one step. It gives
// exactly what a walk through the text from its start would give, so the
// first occurrence still wins (user lines put in front of shipped data).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/gbk.h"

namespace orv {

class CharIndex {
  public:
    static constexpr std::uint32_t none = 0xFFFFFFFFu;

    // Rebuilds the index for `text`; call again whenever the text changes.
    void build(std::string_view text);

    // Byte position of the first occurrence of the two-byte character with
    // `code` (lead byte high), or `none`.
    std::uint32_t first(unsigned code) const {
        return firstPos_.empty() || code < 0x8000u ? none : firstPos_[gbk::codeSlot(code)];
    }

    // Whether the character occurs a second time further on.
    bool repeated(unsigned code) const {
        return !repeated_.empty() && code >= 0x8000u && repeated_[gbk::codeSlot(code)];
    }

  private:
    std::vector<std::uint32_t> firstPos_;
    std::vector<bool> repeated_;
};

// An index over a phrase text kept unparsed (blocks of a "." and a two-byte
// character, then that character's reading lines, up to the byte before the
// next "."): where each character's blocks start, in the order of the text.
// Joining them gives exactly what a walk through the text from its start
// collects, so a character's lines in the user's file still come first.
class PhraseBlockIndex {
  public:
    // Rebuilds the index for `text`; call again whenever the text changes.
    void build(std::string_view text);

    // Whether the index was built for a text of `text`'s length (a changed
    // text that was not indexed again must be walked instead).
    bool builtFor(std::string_view text) const { return built_ && size_ == text.size(); }

    // The blocks of the two-byte character `code` in `text` (the indexed
    // one), joined: a view into `text` when there is one block, else into
    // `storage`, which receives the joined blocks. Empty when there are none.
    std::string_view records(unsigned code, std::string_view text, std::string& storage) const;

  private:
    // Block starts, grouped by character: those of code slot s are
    // starts_[first_[s]] to starts_[first_[s + 1]]. Empty blocks are left out.
    std::vector<std::uint32_t> first_;
    std::vector<std::uint32_t> starts_;
    std::size_t size_ = 0;
    bool built_ = false;
};

}  // namespace orv
