// Runs independent pieces of work on several threads; what cannot get a
// thread of its own runs on the calling one.
#pragma once

#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace orv {

// Below this many bytes a text is worked in one piece: cutting it and
// starting threads would cost more than it saves.
inline constexpr std::size_t kPartedMinimum = 1 << 18;

// Calls work(0) .. work(count - 1), each piece on a thread of its own where
// one can be had, and returns when all are done. work(0) runs on the calling
// thread, after the pieces that found no thread (when the system gives no
// more threads). No two calls share an index, so a piece may keep state of
// its own by its index.
template <typename Work>
void forEachPiece(std::size_t count, Work work) {
    std::vector<std::thread> workers;
    std::size_t k = 1;
    try {
        for (; k < count; ++k)
            workers.emplace_back(work, k);
    } catch (const std::system_error&) {
        // No more threads to be had: the rest runs here.
    }
    for (std::size_t rest = k; rest < count; ++rest)
        work(rest);
    if (count > 0) work(std::size_t{0});
    for (std::thread& worker : workers)
        worker.join();
}

}  // namespace orv
