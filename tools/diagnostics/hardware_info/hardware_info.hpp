#pragma once

#include <ostream>
#include <span>

// vq-pmx-mk3-hardware-info: prints the board's hardware version (the model's
// USB product id, told by GPIO lines of the board or TMK3_OVERRIDE_USB_PID)
// and the factory serial from the factory partition, as two info lines.
namespace vq::diagnostics {

// The whole program: takes the log levels from SPDLOG_LEVEL and logs the two
// lines. Returns 0, or 1 when the model cannot be detected or the factory
// partition cannot be read (what could be read is still printed). A factory
// block without a serial is logged by the reader and leaves the serial line
// out, with status 0.
int run_hardware_info();

// "--help" (or "-h") and "--version" as the first argument are answered on
// `out` with status 0 and nothing probed; other arguments are ignored and
// the program runs.
int run_hardware_info(std::span<const char* const> arguments, std::ostream& out);

}  // namespace vq::diagnostics
