#pragma once
// Counts heap allocations, for the tests and benchmarks that show a frame
// (or a dump line, or a sound played) allocates nothing. Include it in
// exactly one source file of a program: it replaces the global operator new
// and delete with malloc and free that count.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace krv_test {

// Every allocation of every thread since the program started.
inline std::atomic<long> g_allocations{0};
// Allocations of this thread while its own counting is on.
inline thread_local bool g_counting_here = false;
inline thread_local long g_allocations_here = 0;

inline void* CountedAllocate(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_counting_here) ++g_allocations_here;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace krv_test

// The replaced pair is malloc/free on both sides; GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return krv_test::CountedAllocate(size); }
void* operator new[](std::size_t size) { return krv_test::CountedAllocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
