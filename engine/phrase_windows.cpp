#include "phrase_windows.h"

#include <algorithm>
#include <cstring>

#include "gbk.h"

namespace orv {

namespace {

std::uint64_t pack(const char* bytes, std::size_t n) {
    std::uint64_t key = 0;
    std::memcpy(&key, bytes, n);  // the unused high bytes stay zero
    return key;
}

}  // namespace

bool PhraseWindows::isPlain(std::string_view window) {
    if (window.size() % 2 != 0) return false;
    for (std::size_t k = 0; k < window.size(); k += 2)
        if (!gbk::isLeadByte(window[k])) return false;
    return true;
}

PhraseWindows::PhraseWindows(std::string_view records) {
    const std::size_t n = records.size();
    for (std::size_t p = 0; p < n; p += gbk::charLength(records, p)) {
        if (gbk::charLength(records, p) == 2) chars_.push_back(gbk::code(records, p));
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
            first_.emplace(pack(records.data() + p, len), static_cast<std::uint32_t>(p));
        }
    }
    std::sort(chars_.begin(), chars_.end());
    chars_.erase(std::unique(chars_.begin(), chars_.end()), chars_.end());
}

std::size_t PhraseWindows::find(std::string_view window) const {
    auto it = first_.find(pack(window.data(), window.size()));
    return it == first_.end() ? gbk::npos : it->second;
}

bool PhraseWindows::mentions(unsigned code) const {
    return std::binary_search(chars_.begin(), chars_.end(), static_cast<std::uint16_t>(code));
}

const PhraseWindows& PhraseWindowCache::get(unsigned code, std::string_view records) {
    if (byCode_.empty()) byCode_.resize(0x10000);
    std::unique_ptr<PhraseWindows>& slot = byCode_[code & 0xFFFF];
    if (!slot) slot = std::make_unique<PhraseWindows>(records);
    return *slot;
}

}  // namespace orv
