#pragma once
// Counts the heap allocations a benchmark program makes through operator new,
// so per-frame paths can be shown to allocate nothing once warm (libraries
// that allocate through malloc, such as Box2D, are not counted). It replaces
// the global operator new: include it in exactly one file of a program.
#include <atomic>
#include <cstdlib>
#include <new>

// The replacement pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace test_support {
inline std::atomic<long> g_allocationCount{0};
// Allocations so far; take the difference around the measured work.
inline long Allocations() { return g_allocationCount.load(std::memory_order_relaxed); }
}  // namespace test_support

void* operator new(std::size_t n) {
    test_support::g_allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
