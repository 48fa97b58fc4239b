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

}  // namespace orv
