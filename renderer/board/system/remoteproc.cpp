/*
 * Passes a command word to the kernel through the remoteproc state file, which is opened, written
 * and closed anew for each command.
 */
#include "board/system/remoteproc.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/system_calls.hpp"

#include <fcntl.h>

#include <spdlog/spdlog.h>

#include <string>
#include <string_view>

namespace vq::stm32mp1 {
namespace {

// Writes the command with its terminating zero byte in one write.
void write_sysfs(std::string_view command)
{
    auto& calls = os::sys();
    const std::string path = os::board_path("/sys/class/remoteproc/remoteproc0/state");
    const int fd = calls.open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        spdlog::error("write_sysfs failed: cannot open {}", path);
        return;
    }
    // The command is copied to append the zero byte, so "stop" goes out as 5 bytes.
    std::string bytes(command);
    bytes.push_back('\0');
    const ssize_t written = calls.write(fd, bytes.data(), bytes.size());
    // The sign is tested first: -1 cast to size_t would be huge and pass for a complete write.
    if (written < 0 || static_cast<size_t>(written) < bytes.size()) {
        spdlog::critical("write_sysfs failed: ({}){}", path, command);
    }
    calls.close(fd);
}

}  // namespace

void start_coprocessor()
{
    write_sysfs("start");
}

void stop_coprocessor()
{
    write_sysfs("stop");
}

}  // namespace vq::stm32mp1
