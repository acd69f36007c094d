/*
 * Counts each timerfd_settime call in one atomic, then forwards it straight to the kernel.
 */
#include "timer_set_counter.hpp"

#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<std::uint64_t> timer_sets{0};

}  // namespace

extern "C" int timerfd_settime(int fd, int flags, const itimerspec* new_value, itimerspec* old_value) noexcept
{
    // Counted before the call, so failed calls count too.
    timer_sets.fetch_add(1, std::memory_order_relaxed);
    // Calling timerfd_settime by name here would recurse; syscall also sets errno on failure.
    return static_cast<int>(::syscall(SYS_timerfd_settime, fd, flags, new_value, old_value));
}

namespace vq::bench {

std::uint64_t timer_set_count() noexcept
{
    return timer_sets.load(std::memory_order_relaxed);
}

}  // namespace vq::bench
