#include "base/system/system.hpp"

#include "base/os/system_calls.hpp"
#include "base/util/error_text.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace vq::system {
namespace {

// The kernel keeps at most this many characters of a command name.
constexpr std::size_t max_command_name_length = 15;

// systemd answers a reboot request at once; a hanging systemctl must not hold
// up its caller.
constexpr std::chrono::milliseconds reboot_time_limit = std::chrono::seconds(60);

// A process's command name from /proc/<pid>/stat: the text between the first
// '(' and the last ')' (the name itself may hold parentheses and blanks).
std::optional<std::string> command_name_of(std::string_view pid)
{
    const std::string stat_path = "/proc/" + std::string(pid) + "/stat";
    const int fd = ::open(stat_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;  // the process has ended meanwhile
    }
    std::array<char, 512> buffer;  // the name ends well within this
    const ssize_t length = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    if (length <= 0) {
        return std::nullopt;
    }
    const std::string_view stat(buffer.data(), static_cast<std::size_t>(length));
    const auto open = stat.find('(');
    const auto close = stat.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return std::nullopt;
    }
    return std::string(stat.substr(open + 1, close - open - 1));
}

bool command_name_matches(std::string_view command_name, std::string_view name)
{
    return command_name == name ||
           (command_name.size() == max_command_name_length && name.starts_with(command_name));
}

std::optional<int> pid_of_entry(const char* entry_name)
{
    const std::string_view text(entry_name);
    int pid = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    if (error != std::errc() || end != text.data() + text.size() || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

}  // namespace

bool reboot()
{
    const int status = os::sys().shell("systemctl reboot", reboot_time_limit);
    if (status == -1 && errno == ETIMEDOUT) {
        spdlog::error("{}", os::time_limit_text({"systemctl", "reboot"}, reboot_time_limit));
    } else if (status == -1) {
        spdlog::error("`systemctl reboot` failed: {}", util::errno_text(errno));
    } else if (status != 0) {
        spdlog::error("`systemctl reboot` returned {}", status);
    }
    return status == 0;
}

int pid_of_process(std::string_view name)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc) {
        return -1;
    }
    while (const dirent* entry = ::readdir(proc.get())) {
        const auto pid = pid_of_entry(entry->d_name);
        if (!pid) {
            continue;
        }
        const auto command_name = command_name_of(entry->d_name);
        if (command_name && command_name_matches(*command_name, name)) {
            return *pid;
        }
    }
    return -1;
}

std::int64_t coarse_monotonic_now()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace vq::system
