#include "text/ordered_pieces.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

namespace orv {
namespace {

// Pieces made on several threads, some slower than others, still arrive in
// order, each exactly once, and never more than a few ahead of the reader.
TEST(MakeInOrder, PiecesArriveInOrderWhateverTheThreads) {
    for (unsigned threads : {1u, 2u, 5u}) {
        constexpr std::size_t count = 200;
        std::atomic<std::size_t> taken{0}, furthestAhead{0};
        std::set<unsigned> workers;
        std::string joined;
        auto make = [&](unsigned worker, std::size_t k, std::string& out) {
            EXPECT_TRUE(out.empty());
            EXPECT_LT(worker, threads);
            if (k % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            std::size_t ahead = k - taken.load(), seen = furthestAhead.load();
            while (ahead > seen && !furthestAhead.compare_exchange_weak(seen, ahead)) {
            }
            out = std::to_string(k) + ",";
        };
        std::string expected;
        for (std::size_t k = 0; k < count; ++k)
            expected += std::to_string(k) + ",";
        auto take = [&](std::size_t k, std::string& piece) {
            EXPECT_EQ(k, taken.load());
            joined += piece;
            ++taken;
            return true;
        };
        EXPECT_TRUE(makeInOrder(count, threads, make, take));
        EXPECT_EQ(joined, expected) << threads;
        EXPECT_LE(furthestAhead.load(), 2 * threads + 2) << threads;
    }
}

TEST(MakeInOrder, ARefusedPieceStopsTheRest) {
    std::size_t taken = 0;
    auto make = [](unsigned, std::size_t k, std::string& out) { out = std::to_string(k); };
    auto take = [&](std::size_t k, std::string&) {
        ++taken;
        return k < 9;
    };
    EXPECT_FALSE(makeInOrder(100, 3, make, take));
    EXPECT_EQ(taken, 10u);
    EXPECT_TRUE(makeInOrder(0, 3, make, take));
}

}  // namespace
}  // namespace orv
