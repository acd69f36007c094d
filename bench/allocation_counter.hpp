#pragma once

#include <cstdint>

// Counts the allocations of the whole benchmark program: linking
// allocation_counter.cpp replaces the global operator new.
namespace vq::bench {

// Allocations made through operator new since the program started.
std::uint64_t allocation_count() noexcept;

}  // namespace vq::bench
