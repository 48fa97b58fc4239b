// An index over a GBK table text that answers "where does this two-byte
// character first occur, on a character boundary?" in one step. It gives
// exactly what a walk through the text from its start would give, so the
// first occurrence still wins (user lines put in front of shipped data).
#pragma once

#include <cstdint>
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

}  // namespace orv
