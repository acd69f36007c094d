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

}  // namespace vq::bench
