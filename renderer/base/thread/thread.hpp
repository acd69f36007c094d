#pragma once

#include "vqcore/thread_name.hpp"

#include <system_error>

// Small helpers with which the renderer's worker threads set themselves up
// when they start: a name (vqcore/thread_name.hpp), pre-mapped stack and
// real-time round-robin scheduling.
namespace vq::thread {

// Touches the 256 KiB of stack below the caller's frame, so that the pages are
// mapped before the thread runs time-critical work.
void prefault_stack();

// Asks for SCHED_RR with `priority` for the calling thread, through the OS
// seam (vq::os::sys()). Returns the error in the generic category (no error
// on success); typically operation_not_permitted without the real-time
// privilege.
std::error_code set_round_robin_priority(int priority);

}  // namespace vq::thread
