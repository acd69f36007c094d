#pragma once

#include <chrono>
#include <string>
#include <vector>

// The first steps of the renderer on the board: ending the boot splash and,
// on the first start after flashing, preparing the storage (swap and data
// partitions, the data partition mounted at /vq and filled with the initial
// data).
namespace vq::stm32mp1 {

// Ends the boot splash program psplash-drm and waits until it is gone.
void kill_splash_screen();

// True when the data partition is ready; failures are logged at critical level.
bool initialize_hardware();

// kill_splash_screen, then initialize_hardware; logs "hardware initialization
// failed" at critical level when the board is not ready (main then exits
// with code 5).
bool prepare_board();

// Formatting a partition or unpacking the initial data takes minutes at most.
inline constexpr std::chrono::milliseconds default_command_time_limit = std::chrono::minutes(10);

// Runs a program with its arguments (no shell) and waits for it, at most
// `time_limit`; throws std::runtime_error("`<argv joined by blanks>` returned
// <code>") unless it exits with status 0 (-1: it could not be started or was
// killed), or "`<argv>` did not finish within <n> s" when it was stopped.
void run_command(const std::vector<std::string>& argv,
                 std::chrono::milliseconds time_limit = default_command_time_limit);

}  // namespace vq::stm32mp1
