// Formatted readings of one conversion. The option word and the tables do not
// change while a text converts, so each distinct reading is formatted once:
// by character for readings that depend on the character alone, by the raw
// reading for those a phrase or a sandhi rule chose.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/flat_int_map.h"
#include "text/gbk.h"

namespace orv {

// A reading held by a ReadingCache. Besides its own bytes, at least
// ReadingCache::kReadAhead more bytes can be read after its end (their values
// mean nothing), so a short reading can be moved with one fixed-size copy
// (see ReadingRun). Only the cache makes one; valid until the cache's next
// lookup.
class PaddedReading {
  public:
    std::string_view view() const { return view_; }
    operator std::string_view() const { return view_; }

  private:
    friend class ReadingCache;
    explicit PaddedReading(std::string_view view) : view_(view) {}
    std::string_view view_;
};

// The readings lie side by side in one block and are found from the character
// code in one step.
class ReadingCache {
  public:
    // Bytes that can always be read past the end of any reading handed out.
    static constexpr std::size_t kReadAhead = 16;

    // The formatted reading of the character `code`, made by `format()` the
    // first time.
    template <typename Format>
    PaddedReading byChar(unsigned code, Format format) {
        if (byChar_.empty()) byChar_.assign(gbk::twoByteCodes, 0);
        std::uint64_t& place = byChar_[gbk::codeSlot(code)];
        if (place == 0) place = store(format());
        return view(place);
    }

    // The formatted form of the raw reading `raw`, made by `format()` the first
    // time.
    template <typename Format>
    PaddedReading byRaw(std::string_view raw, Format format) {
        auto it = byRaw_.find(raw);
        if (it == byRaw_.end()) it = byRaw_.emplace(std::string(raw), store(format())).first;
        return view(it->second);
    }

    // The formatted form of a phrase's reading known by its place in the
    // phrase records (PolyphoneReading::place), made by `format()` the first
    // time: one probe, where byRaw hashes the reading's bytes.
    template <typename Format>
    PaddedReading byPlace(const char* place, Format format) {
        const auto key = reinterpret_cast<std::uintptr_t>(place);
        if (const std::uint64_t* held = byPlace_.find(key)) return view(*held);
        const std::uint64_t stored = store(format());
        byPlace_.insertFirst(key, stored);
        return view(stored);
    }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    // Appends `reading` to the block and returns its place: offset in the
    // high half, length in the low half; never 0, as the block starts with
    // one unused byte.
    //
    // The padding is made here and nowhere else: the block always ends in
    // kReadAhead spare bytes. A new reading takes the place of the old spare
    // bytes and gets new ones after it, so every reading, the last as well
    // as those before it, is followed by at least kReadAhead bytes of the
    // block.
    std::uint64_t store(const std::string& reading) {
        if (block_.empty()) block_.assign(1 + kReadAhead, '\0');
        const std::size_t offset = block_.size() - kReadAhead;
        block_.resize(offset);
        block_ += reading;
        block_.append(kReadAhead, '\0');
        return std::uint64_t{offset} << 32 | reading.size();
    }
    PaddedReading view(std::uint64_t place) const {
        return PaddedReading(std::string_view(block_.data() + (place >> 32), place & 0xFFFFFFFFu));
    }

    std::string block_;
    std::vector<std::uint64_t> byChar_;  // by character code, 0: not yet
    std::unordered_map<std::string, std::uint64_t, Hash, std::equal_to<>> byRaw_;
    FlatIntMap<std::uintptr_t, std::uint64_t> byPlace_;  // by place in the records
};

}  // namespace orv
