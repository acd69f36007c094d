/*
 * Readies the calling thread for time-critical work: it writes to a large local array one
 * page-sized step at a time, and turns a failed scheduling call into an error code.
 */
#include "base/thread/thread.hpp"

#include "base/os/system_calls.hpp"

#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace vq::thread {

namespace {

constexpr std::size_t prefault_size = 256 * 1024;

std::size_t page_size() {
    static const std::size_t size = [] {
        const long result = ::sysconf(_SC_PAGESIZE);
        // sysconf reports failure as -1; a step of 0 would never end the prefault loop.
        return result < 1 ? std::size_t{1} : static_cast<std::size_t>(result);
    }();
    return size;
}

}  // namespace

void prefault_stack() {
    const std::size_t step = page_size();
    // volatile keeps the compiler from dropping the writes (and the array).
    volatile unsigned char stack[prefault_size];
    for (std::size_t offset = 0; offset < prefault_size; offset += step)
        stack[offset] = 0;
    static_cast<void>(stack[0]);
}

std::error_code set_round_robin_priority(int priority) {
    // errno means something only after a failure.
    const int error = vq::os::sys().set_thread_scheduling(SCHED_RR, priority) != 0 ? errno : 0;
    return {error, std::generic_category()};
}

}  // namespace vq::thread
