#pragma once

#include <cstdint>

// Counts the timerfd_settime calls of the whole benchmark program: linking
// timer_set_counter.cpp interposes the C library's timerfd_settime (the MIDI
// clock's timer and Boost.Asio's timer queue both go through it).
namespace vq::bench {

// Calls made since the program started.
std::uint64_t timer_set_count() noexcept;

}  // namespace vq::bench
