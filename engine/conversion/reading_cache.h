// Formatted readings of one conversion. The option word and the tables do not
// change while a text converts, so each distinct reading is formatted once:
// by character for readings that depend on the character alone, by the raw
// reading for those a phrase or a sandhi rule chose.
//
// The readings lie side by side in one block, found from the character code
// in one step, and the block always has kReadAhead bytes to spare after its
// last reading: a short reading can be copied with one fixed-size move.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/gbk.h"

namespace orv {

class ReadingCache {
  public:
    static constexpr std::size_t kReadAhead = 16;

    // The formatted reading of the character `code`, made by `format()` the
    // first time. Valid until the next call; kReadAhead bytes can be read
    // from its start.
    template <typename Format>
    std::string_view byChar(unsigned code, Format format) {
        if (byChar_.empty()) byChar_.assign(gbk::twoByteCodes, 0);
        std::uint64_t& place = byChar_[gbk::codeSlot(code)];
        if (place == 0) place = store(format());
        return view(place);
    }

    // The formatted form of the raw reading `raw`, made by `format()` the first
    // time. Valid until the next call, like byChar's.
    template <typename Format>
    std::string_view byRaw(std::string_view raw, Format format) {
        auto it = byRaw_.find(raw);
        if (it == byRaw_.end()) it = byRaw_.emplace(std::string(raw), store(format())).first;
        return view(it->second);
    }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    // A place in the block: offset in the high half, length in the low half;
    // never 0, as the block starts with one unused byte.
    std::uint64_t store(const std::string& reading) {
        if (block_.empty()) block_.assign(1 + kReadAhead, '\0');
        const std::size_t offset = block_.size() - kReadAhead;
        block_.resize(offset);
        block_ += reading;
        block_.append(kReadAhead, '\0');
        return std::uint64_t{offset} << 32 | reading.size();
    }
    std::string_view view(std::uint64_t place) const {
        return std::string_view(block_.data() + (place >> 32), place & 0xFFFFFFFFu);
    }

    std::string block_;
    std::vector<std::uint64_t> byChar_;  // by character code, 0: not yet
    std::unordered_map<std::string, std::uint64_t, Hash, std::equal_to<>> byRaw_;
};

}  // namespace orv
