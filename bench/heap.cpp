/*
 * Replaces the program's ordinary new and delete, so that C++ allocations reach the same two
 * counters as memory a library requests through CountedAllocate.
 */
#include "heap.h"

#include <algorithm>
#include <cstdlib>
#include <malloc.h>
#include <new>

std::size_t HeapInUse = 0;
std::size_t HeapPeak = 0;

void *CountedAllocate(std::size_t size)
{
    void *memory = std::malloc(size);
    if (memory) {
        HeapInUse += malloc_usable_size(memory);
        HeapPeak = std::max(HeapPeak, HeapInUse);
    }
    return memory;
}

void CountedFree(void *memory) noexcept
{
    // The size must be read before the memory is freed; for null it is 0, so deleting null changes
    // nothing.
    HeapInUse -= malloc_usable_size(memory);
    std::free(memory);
}

void *operator new(std::size_t size)
{
    void *memory = CountedAllocate(size);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

void operator delete(void *memory) noexcept
{
    CountedFree(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    CountedFree(memory);
}
