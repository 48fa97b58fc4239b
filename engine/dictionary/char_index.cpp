#include "dictionary/char_index.h"

#include <algorithm>
#include <utility>

#include "text/gbk.h"

namespace orv {

void CharIndex::build(std::string_view text) {
    firstPos_.assign(gbk::twoByteCodes, none);
    repeated_.assign(gbk::twoByteCodes, false);
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        if (gbk::isLeadByte(text[i]) && i + 1 < n) {
            std::uint32_t& slot = firstPos_[gbk::codeSlot(gbk::code(text, i))];
            if (slot == none)
                slot = static_cast<std::uint32_t>(i);
            else
                repeated_[gbk::codeSlot(gbk::code(text, i))] = true;
            i += 2;
        } else {
            ++i;
        }
    }
}

}  // namespace orv

namespace orv {

namespace {

// The end of the block that starts at `start`: the byte before the next "."
// on a character boundary (its line end), or the end of the text.
std::size_t blockEnd(std::string_view text, std::size_t start) {
    const std::size_t next = gbk::find(text, ".", start);
    if (next == gbk::npos) return text.size();
    return next > start ? next - 1 : start;
}

}  // namespace

void PhraseBlockIndex::build(std::string_view text) {
    // The "." that open blocks, in order: every "." on a character boundary
    // with a whole two-byte character after it. A block runs to the next "."
    // on a boundary, whatever follows that one. An empty block adds nothing
    // (the next "." stands right after the key or one byte later) and is
    // left out. `visit(slot, start)` sees every other block.
    const std::size_t n = text.size();
    auto eachBlock = [&](auto visit) {
        std::size_t dot = gbk::npos;
        auto close = [&](std::size_t next) {
            if (dot == gbk::npos || dot + 3 > n || !gbk::isLeadByte(text[dot + 1])) return;
            if (next > dot + 4 || (next == n && n > dot + 3))
                visit(gbk::codeSlot(gbk::code(text, dot + 1)), dot + 3);
        };
        for (std::size_t i = 0; i < n; i += gbk::charLength(text, i)) {
            if (text[i] != '.') continue;
            close(i);
            dot = i;
        }
        close(n);
    };
    first_.assign(gbk::twoByteCodes + 1, 0);
    eachBlock([&](std::size_t slot, std::size_t) { ++first_[slot + 1]; });
    for (std::size_t s = 0; s < gbk::twoByteCodes; ++s)
        first_[s + 1] += first_[s];
    starts_.assign(first_.back(), 0);
    std::vector<std::uint32_t> fill(first_.begin(), first_.end() - 1);
    eachBlock([&](std::size_t slot, std::size_t start) {
        starts_[fill[slot]++] = static_cast<std::uint32_t>(start);
    });
    size_ = n;
    built_ = true;
}

std::string_view PhraseBlockIndex::records(unsigned code, std::string_view text,
                                           std::string& storage) const {
    if (!built_ || code < 0x8000u) return {};
    const std::size_t slot = gbk::codeSlot(code);
    const std::uint32_t begin = first_[slot], end = first_[slot + 1];
    if (begin == end) return {};
    if (end - begin == 1) {
        const std::size_t start = std::min<std::size_t>(starts_[begin], text.size());
        return text.substr(start, blockEnd(text, start) - start);
    }
    // Joined in a text of exactly their size: a long text grown by doubling
    // would hold up to twice that.
    std::vector<std::pair<std::size_t, std::size_t>> blocks;
    std::size_t total = 0;
    for (std::uint32_t k = begin; k < end; ++k) {
        const std::size_t start = std::min<std::size_t>(starts_[k], text.size());
        blocks.emplace_back(start, blockEnd(text, start));
        total += blocks.back().second - start;
    }
    storage.clear();
    storage.reserve(total);
    for (const auto& [start, stop] : blocks)
        storage.append(text, start, stop - start);
    return storage;
}

}  // namespace orv
