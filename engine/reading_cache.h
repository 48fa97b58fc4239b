// Formatted readings of one conversion. The option word and the tables do not
// change while a text converts, so each distinct reading is formatted once:
// by character for readings that depend on the character alone, by the raw
// reading for those a phrase or a sandhi rule chose.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gbk.h"

namespace orv {

class ReadingCache {
  public:
    // The formatted reading of the character `code`, made by `format()` the
    // first time.
    template <typename Format>
    std::string_view byChar(unsigned code, Format format) {
        if (slotByChar_.empty()) slotByChar_.assign(gbk::twoByteCodes, 0);
        std::uint32_t& slot = slotByChar_[gbk::codeSlot(code)];
        if (slot == 0) {
            formatted_.push_back(format());
            slot = static_cast<std::uint32_t>(formatted_.size());
        }
        return formatted_[slot - 1];
    }

    // The formatted form of the raw reading `raw`, made by `format()` the first
    // time.
    template <typename Format>
    std::string_view byRaw(std::string_view raw, Format format) {
        auto it = slotByRaw_.find(raw);
        if (it == slotByRaw_.end()) {
            formatted_.push_back(format());
            it = slotByRaw_.emplace(std::string(raw), formatted_.size()).first;
        }
        return formatted_[it->second - 1];
    }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    std::deque<std::string> formatted_;      // a deque: what byChar/byRaw returned stays put
    std::vector<std::uint32_t> slotByChar_;  // index + 1 into formatted_, 0: not yet
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> slotByRaw_;
};

}  // namespace orv
