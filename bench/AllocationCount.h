// Heap allocations (operator new) made by the whole program so far, for
// benchmarks that show a frame allocates nothing. Linking AllocationCount.cpp
// replaces the global operator new and delete to count them.
#pragma once

extern long g_Allocations;
