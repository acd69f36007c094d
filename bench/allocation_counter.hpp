#pragma once

#include <cstdint>

// Counts the allocations of the whole benchmark program: linking
// allocation_counter.cpp interposes the C heap functions (malloc, calloc,
// realloc and the aligned forms), through which operator new and the C
// libraries' own allocations go as well. Under AddressSanitizer, which owns
// the C heap, only operator new is counted.
namespace vq::bench {

// Allocations made since the program started.
std::uint64_t allocation_count() noexcept;

// False when only operator new is counted (sanitised builds).
bool counts_c_heap() noexcept;

// From now on the allocations of the thread with this kernel thread id (as
// in /proc/self/task) are counted apart as well; 0 watches none.
void watch_thread(long thread_id) noexcept;
// Allocations of the watched thread since it was watched.
std::uint64_t watched_thread_allocation_count() noexcept;

}  // namespace vq::bench
