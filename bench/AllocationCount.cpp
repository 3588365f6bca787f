/*
 * Counts each operator new request before malloc serves it, so a failed one counts too.
 */
#include "bench/AllocationCount.h"

#include <cstdlib>
#include <new>

long g_Allocations = 0;

void* operator new(std::size_t size) {
    ++g_Allocations;
    // malloc(0) may return null, which would be thrown as a failure here.
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
