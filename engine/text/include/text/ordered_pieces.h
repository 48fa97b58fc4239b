// Numbered pieces of work made on several threads and handed on strictly in
// order, with only a few finished pieces waiting at any time: a long text
// streams through in little memory, and its reader never sees it out of order.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace orv {

// Calls make(worker, k, out) for every k in [0, count) on up to `threads`
// threads (`worker` in [0, threads) names the thread, so each can keep state
// of its own), and take(k, out) for every k in increasing order, never two at
// once. `out` is an emptied buffer whose capacity is reused from earlier
// pieces. Pieces are made at most a few ahead of the one being taken. When
// take returns false no later piece is taken and the call returns false.
bool makeInOrder(std::size_t count, unsigned threads,
                 const std::function<void(unsigned worker, std::size_t k, std::string& out)>& make,
                 const std::function<bool(std::size_t k, std::string& out)>& take);

}  // namespace orv
