#include "platform/system/huge_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace orv {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// Below this a buffer gains too little to be worth a system call.
constexpr std::size_t kWorthAdvising = std::size_t{4} << 20;

}  // namespace

void preferHugePages(const void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    if (data == nullptr || size < kWorthAdvising) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
    if (last <= first) return;
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

void preferHugePagesForHeap(std::size_t room) {
#if defined(M_TOP_PAD) && defined(M_MMAP_THRESHOLD) && defined(MADV_HUGEPAGE)
    if (room == 0) return;
    // While the heap is set up, blocks of a few megabytes come from it
    // (the caller sets its own threshold afterwards).
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(4 * kHugePage));
    // A block the heap's free room cannot serve makes it grow now, by
    // `room` more than the block.
    mallopt(M_TOP_PAD, static_cast<int>(room));
    void* probe = std::malloc(kHugePage);
    if (probe == nullptr) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(probe);
    // Serving the probe wrote the header of the free room after it: a huge
    // page holding a small page already touched gets no huge page, so the
    // first one to advise lies beyond that header.
    const std::uintptr_t first = (begin + kHugePage + 64 + kHugePage - 1) & ~(kHugePage - 1);
    std::free(probe);
    // The blocks served next would fill the small pages below the first
    // whole huge page, a fault each: one block takes that part for good.
    // Nothing writes into it beyond its header, so it costs no memory.
    if (first - begin > 64) {
        void* gap = std::malloc(first - begin - 64);
        if (reinterpret_cast<std::uintptr_t>(gap) != begin) std::free(gap);  // elsewhere: no use
    }
    // Only when the probe came from the heap that sbrk ends (an allocator
    // of its own, as the sanitizers bring, keeps its blocks elsewhere).
    const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    if (end == static_cast<std::uintptr_t>(-1) || end <= first ||
        end - begin > room + 4 * kHugePage)
        return;
    const std::uintptr_t last = end & ~(kHugePage - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)room;
#endif
}

}  // namespace orv
