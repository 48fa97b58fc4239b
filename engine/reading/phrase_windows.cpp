#include "reading/phrase_windows.h"

#include <algorithm>
#include <cstring>

#include "text/gbk.h"

namespace orv {

namespace {

std::uint64_t pack(const char* bytes, std::size_t n) {
    std::uint64_t key = 0;
    std::memcpy(&key, bytes, n);  // the unused high bytes stay zero
    return key;
}

}  // namespace

void PhraseWindows::addPlace(FlatIntMap<std::uint32_t, std::uint32_t>& map, std::uint32_t pair,
                             std::size_t place) {
    const std::uint32_t* list = map.find(pair);
    if (!list) {
        map.insertFirst(pair, static_cast<std::uint32_t>(places_.size()));
        places_.emplace_back();
        list = map.find(pair);
    }
    places_[*list].push_back(static_cast<std::uint32_t>(place));
}

PhraseWindows::PhraseWindows(unsigned code, std::string_view records) : records_(records) {
    const std::size_t n = records.size();
    const char hi = static_cast<char>(code >> 8), lo = static_cast<char>(code & 0xFF);
    lineStarts_.push_back(0);
    for (std::size_t k = 0; k < n; ++k)
        if (records[k] == '\n') lineStarts_.push_back(static_cast<std::uint32_t>(k + 1));
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (records[k] != hi || records[k + 1] != lo) continue;
        if (k >= 2) {
            addPlace(before_, bytePair(records[k - 2], records[k - 1]), k);
            neighbours_.addBefore(records[k - 2], records[k - 1]);
        }
        if (k + 4 <= n) {
            addPlace(after_, bytePair(records[k + 2], records[k + 3]), k);
            neighbours_.addAfter(records[k + 2], records[k + 3]);
        }
    }
    for (std::size_t p = 0; p < n; p += gbk::charLength(records, p)) {
        if (gbk::charLength(records, p) == 2 && p + 3 < n && gbk::charLength(records, p + 2) == 2)
            pairs_.insertFirst(gbk::code(records, p) << 16 | gbk::code(records, p + 2), true);
        if (p > 0 && gbk::isLeadByte(records[p - 1])) continue;
        // Windows of 2, 3 and 4 whole characters starting here, each closed by
        // the end of the records or a byte that starts no character.
        for (std::size_t len = 2; len <= 8; len += 2) {
            const std::size_t end = p + len;
            if (end > n || gbk::charLength(records, end - 2) != 2 ||
                !gbk::isLeadByte(records[end - 2]))
                break;
            if (len < 4) continue;
            if (end < n && gbk::isLeadByte(records[end])) continue;
            first_.insertFirst(pack(records.data() + p, len), static_cast<std::uint32_t>(p));
        }
    }
}

std::size_t PhraseWindows::find(std::string_view window) const {
    const std::uint32_t* at = first_.find(pack(window.data(), window.size()));
    return at ? *at : gbk::npos;
}

std::size_t PhraseWindows::findHolding(std::string_view window, std::size_t back) const {
    // Every occurrence of the window puts the character's two bytes at `back`
    // and the window's bytes next to them: only those places need a look, in
    // the order a scan from the start would meet them.
    const std::uint32_t* list = back >= 2
                                    ? before_.find(bytePair(window[back - 2], window[back - 1]))
                                    : after_.find(bytePair(window[back + 2], window[back + 3]));
    if (!list) return gbk::npos;
    const std::size_t n = records_.size(), width = window.size();
    for (const std::uint32_t place : places_[*list]) {
        if (place < back) continue;
        const std::size_t at = place - back, end = at + width;
        if (end > n || records_.compare(at, width, window) != 0) continue;
        // A place right after a lead byte is never a whole phrase, and that
        // covers every place that starts no character.
        const bool before = at == 0 || !gbk::isLeadByte(records_[at - 1]);
        const bool after = end >= n || !gbk::isLeadByte(records_[end]);
        if (before && after) return at;
    }
    return gbk::npos;
}

std::size_t PhraseWindows::lineStart(std::size_t at) const {
    return *(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), at + 1) - 1);
}

}  // namespace orv
