#pragma once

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

// Runs a program with its arguments (no shell) and waits for it; throws
// std::runtime_error("`<argv joined by blanks>` returned <code>") unless it
// exits with status 0 (-1: it could not be started or was killed).
void run_command(const std::vector<std::string>& argv);

}  // namespace vq::stm32mp1
