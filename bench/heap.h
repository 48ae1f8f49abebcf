#pragma once

#include <cstddef>

// The heap in use and its peak, counted by heap.cpp's operator new and by the allocator
// handed to libraries that take one, by usable size, so reserved but untouched capacity counts.
extern std::size_t HeapInUse;
extern std::size_t HeapPeak;

void *CountedAllocate(std::size_t size);
void CountedFree(void *memory) noexcept;

// The most heap `work` held at once beyond what was in use when it began.
template <typename Work> std::size_t PeakHeapOf(Work work)
{
    const std::size_t before = HeapInUse;
    HeapPeak = HeapInUse;
    work();
    return HeapPeak - before;
}
