#pragma once

#include <cstdint>
#include <string_view>

// Small wrappers of the operating system. They keep no state and may be
// called from any thread; failures are logged on the default logger.
namespace vq::system {

// Asks systemd to reboot ("systemctl reboot") and returns; the caller goes
// on until systemd stops the renderer. A failure is logged and gives false.
bool reboot();

// The id of the first process whose kernel command name is `name`, or -1.
// Command names are cut to 15 characters by the kernel, so a name longer than
// that matches a process whose command name is its first 15 characters.
int pid_of_process(std::string_view name);

// CLOCK_MONOTONIC_COARSE in nanoseconds.
std::int64_t coarse_monotonic_now();

}  // namespace vq::system
