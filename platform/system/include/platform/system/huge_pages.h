// Large buffers backed by huge pages where the system offers them.
#pragma once

#include <cstddef>

namespace orv {

// Asks the system to back the whole 2 MiB pages inside [data, data + size)
// with huge pages when they are first touched. Filling a buffer of many
// megabytes otherwise takes one page fault every 4 KiB, which costs a
// conversion of a long text as much as a fifth of its time. Only advice:
// contents and addresses are unchanged, buffers under a few megabytes and
// systems without transparent huge pages are left alone, and a refusal is
// ignored.
void preferHugePages(const void* data, std::size_t size);

// The same for the heap's small blocks (those malloc serves from memory it
// gets with brk): the heap is made to grow by `room` bytes at once, and the
// whole 2 MiB pages of that room get the advice. A program that fills
// megabytes of small blocks (tables, their indexes) at start-up then takes
// a fault per 2 MiB rather than per 4 KiB. The resident size grows in steps
// of 2 MiB where the blocks lie. Call once, first thing in a program's
// main: it sets malloc's mmap threshold, which the caller may set again
// afterwards.
void preferHugePagesForHeap(std::size_t room);

}  // namespace orv
