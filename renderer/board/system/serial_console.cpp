/*
 * Starts login consoles by running systemctl once per serial line and logs a time-out, a failed
 * launch and a non-zero exit code differently.
 */
#include "board/system/serial_console.hpp"

#include "base/os/system_calls.hpp"
#include "base/util/error_text.hpp"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

namespace vq::stm32mp1 {
namespace {

// systemd gives up on a start job after 90 s.
constexpr std::chrono::milliseconds systemctl_time_limit = std::chrono::seconds(100);

}  // namespace

void start_serial_getty(const std::string& line)
{
    // Cleared so that the message for result -1 does not show an error left by an earlier call.
    errno = 0;
    const std::vector<std::string> argv{"systemctl", "start", "serial-getty@" + line};
    const auto run = os::sys().run(argv, systemctl_time_limit);
    const int result = run.exit_code;
    if (run.timed_out) {
        spdlog::error("cannot start serial-getty@{}: {}", line, os::time_limit_text(argv, systemctl_time_limit));
    } else if (result == -1) {
        spdlog::error("cannot start serial-getty@{}: {}", line, util::errno_text(errno));
    } else if (result != 0) {
        spdlog::error("cannot start serial-getty@{}: systemctl returns {}", line, result);
    }
}

void enable_serial_console()
{
    // A failure here is logged and not reported back, so the second console is still tried.
    start_serial_getty("ttySTM0");
    start_serial_getty("ttyRPMSG0");
}

}  // namespace vq::stm32mp1
