// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/ChildHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace vexo {

namespace {

constexpr std::size_t kMb = std::size_t{1} << 20;
constexpr std::size_t kHugePage = 2 * kMb;
// Enough for the buffers of a large page at 200 dpi; the heap grows past it as it must.
constexpr std::size_t kReserve = 48 * kMb;
// The C library's own pad for each growth of the heap.
constexpr std::size_t kDefaultTopPad = 128 * 1024;
// The C library's most for blocks carved from the heap; larger ones are mapped.
constexpr std::size_t kLargestFromHeap = 32 * kMb;

std::uintptr_t RoundUp(std::uintptr_t value, std::size_t to) { return (value + to - 1) / to * to; }

}  // namespace

void PrepareChildHeap() {
    // Large blocks are carved from the heap instead of mapped one by one, and freeing them
    // keeps the memory for the next page instead of handing it back. The threads keep their
    // arenas of their own: sharing the main one, they spent much of their time waiting for
    // its lock.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestFromHeap));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kReserve));
    mallopt(M_TOP_PAD, static_cast<int>(kReserve));
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // volatile: a block allocated and freed unused may otherwise be left out altogether.
    void* volatile reserve = std::malloc(kMb);  // the heap grows by this and the pad
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::free(reserve);
    // Later growth takes only what it needs, so that near a memory limit it still fits.
    mallopt(M_TOP_PAD, static_cast<int>(kDefaultTopPad));
    const std::uintptr_t start = RoundUp(before, kHugePage);
    if (after > start + kHugePage)
        madvise(reinterpret_cast<void*>(start), (after - start) / kHugePage * kHugePage,
                MADV_HUGEPAGE);
}

}  // namespace vexo
