#include "board/system/serial_console.hpp"

#include "base/os/system_calls.hpp"
#include "base/util/error_text.hpp"

#include <spdlog/spdlog.h>

#include <cerrno>

namespace vq::stm32mp1 {

void start_serial_getty(const std::string& line)
{
    errno = 0;
    const int result = os::sys().run({"systemctl", "start", "serial-getty@" + line}).exit_code;
    if (result == -1) {
        spdlog::error("cannot start serial-getty@{}: {}", line, util::errno_text(errno));
    } else if (result != 0) {
        spdlog::error("cannot start serial-getty@{}: systemctl returns {}", line, result);
    }
}

void enable_serial_console()
{
    start_serial_getty("ttySTM0");
    start_serial_getty("ttyRPMSG0");
}

}  // namespace vq::stm32mp1
