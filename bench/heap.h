#pragma once

#include <cstddef>

// The heap in use and its peak, counted by heap.cpp's operator new and by the allocator
// handed to libraries that take one, by usable size, so reserved but untouched capacity counts.
extern std::size_t HeapInUse;
extern std::size_t HeapPeak;

void *CountedAllocate(std::size_t size);
void CountedFree(void *memory) noexcept;
