#pragma once

#include <string>
#include <system_error>

// Small helpers with which the renderer's worker threads set themselves up
// when they start: a name for ps/top and the journal, pre-mapped stack and
// real-time round-robin scheduling.
namespace vq::thread {

// Names the calling thread. Names longer than the kernel's 15 characters are
// cut to their first 15. Throws std::invalid_argument when the system still
// refuses the name.
void set_name(std::string name);

// Touches the 256 KiB of stack below the caller's frame, so that the pages are
// mapped before the thread runs time-critical work.
void prefault_stack();

// Asks for SCHED_RR with `priority` for the calling thread, through the OS
// seam (vq::os::sys()). Returns the error in the generic category (no error
// on success); typically operation_not_permitted without the real-time
// privilege.
std::error_code set_round_robin_priority(int priority);

}  // namespace vq::thread
