/*
 * Prepares the board at start: it ends the splash program and, on a board whose data partition was
 * never set up, creates swap and data file systems and unpacks the initial content. The label link
 * under /dev/disk decides whether there is anything to do. If the link is missing, the partition
 * itself is probed before formatting, so an existing ext file system is left as it is. Commands
 * report failure by exceptions, which initialize_hardware turns into a log line and false.
 */
#include "board/init/hardware_init.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/system_calls.hpp"
#include "base/system/system.hpp"
#include "base/util/environment.hpp"
#include "base/util/error_text.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spdlog/spdlog.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace vq::stm32mp1 {
namespace {

using namespace std::chrono_literals;

constexpr const char* splash_program = "psplash-drm";
// The data partition, as the system names it once formatted.
constexpr const char* data_label = "vq";
constexpr const char* data_label_link = "/dev/disk/by-label/vq";
constexpr auto splash_poll_interval = 5ms;
// A splash program that ignores SIGQUIT must not hold up the start for good.
constexpr auto splash_wait_limit = 5s;

struct storage_settings {
    std::string swap_device;
    std::string data_device;
    std::string user_id;
    std::string group_id;
};

// A device override must name a device node below /dev; anything else would
// let the environment point the formatting at an arbitrary file.
bool is_device_path(std::string_view path)
{
    // The size check refuses the bare "/dev/", which names no device.
    if (!path.starts_with("/dev/") || path.size() == 5) {
        return false;
    }
    // Looks at one path component at a time. "/dev/../etc/x" splits into an empty part, "dev" and
    // "..", and is refused there, while a name that merely contains two dots passes.
    for (std::string_view rest = path; !rest.empty();) {
        const auto slash = rest.find('/');
        if (rest.substr(0, slash) == "..") {
            return false;
        }
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return true;
}

std::optional<std::string> device_setting(const char* variable, const char* fallback)
{
    std::string device = util::getenv(variable, fallback);
    if (!is_device_path(device)) {
        spdlog::critical("initialize_hardware: {} must name a device below /dev, not \"{}\"", variable, device);
        return std::nullopt;
    }
    return device;
}

std::optional<storage_settings> read_settings()
{
    // Both settings are read before either is checked, so two bad values are both logged in one
    // start.
    auto swap = device_setting("TMK3_SWAP_PARTITION_DEV", "/dev/mmcblk1p4");
    auto data = device_setting("TMK3_VQ_PARTITION_DEV", "/dev/mmcblk1p5");
    if (!swap || !data) {
        return std::nullopt;
    }
    return storage_settings{std::move(*swap), std::move(*data), util::getenv("TMK3_USER_ID", "800"),
                            util::getenv("TMK3_GROUP_ID", "800")};
}

// What the start of a partition shows of an ext2/3/4 file system.
struct file_system_probe {
    bool ext = false;   // the superblock magic 0xEF53 at byte 1080
    std::string label;  // its volume name (16 bytes at byte 1144), when ext
};

// The probe of `device`; empty when the device cannot be read.
std::optional<file_system_probe> probe_file_system(const std::string& device)
{
    auto& calls = os::sys();
    const int fd = calls.open(device.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    constexpr size_t magic_offset = 1080;
    constexpr size_t label_offset = 1144;
    constexpr size_t label_size = 16;
    // 1160 bytes, just enough to reach the end of the label.
    std::array<char, label_offset + label_size> start{};
    size_t total = 0;
    bool failed = false;
    // A read may deliver less than asked, so this goes on until the buffer is full, the device
    // ends or an error other than an interruption occurs.
    while (total < start.size()) {
        const ssize_t count = calls.read(fd, start.data() + total, start.size() - total);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            failed = count < 0;
            break;
        }
        total += static_cast<size_t>(count);
    }
    // close() may change errno, and the caller prints errno as the reason, so the value of the
    // failed read is kept and put back.
    const int error = errno;
    calls.close(fd);
    if (failed) {
        errno = error;
        return std::nullopt;
    }
    file_system_probe probe;
    // The magic is stored low byte first, so 0xEF53 appears as 0x53, 0xEF. Both bytes must have
    // been read.
    probe.ext = total > magic_offset + 1 && start[magic_offset] == '\x53' && start[magic_offset + 1] == '\xEF';
    if (probe.ext && total == start.size()) {
        const std::string_view name(start.data() + label_offset, label_size);
        // A label that uses all 16 bytes has no terminating zero; find then returns npos and
        // substr takes the whole field.
        probe.label = std::string(name.substr(0, name.find('\0')));
    }
    return probe;
}

// The storage of a board that was never prepared; false after logging.
bool prepare_storage(const storage_settings& settings)
{
    const auto swap_device = os::board_path(settings.swap_device);
    const auto data_device = os::board_path(settings.data_device);
    const auto data_mount_point = os::board_path("/vq");

    // An unreadable device ends the start here: without knowing its content, nothing may be
    // formatted.
    const auto probe = probe_file_system(data_device);
    if (!probe) {
        spdlog::critical("initialize_hardware: cannot read {}: {}", settings.data_device, util::errno_text(errno));
        return false;
    }
    if (probe->ext && probe->label == data_label) {
        // Prepared before: only the link that names the partition by its label is missing.
        spdlog::warn("initialize_hardware: {} is missing, but {} holds the file system labelled {}", data_label_link,
                     settings.data_device, data_label);
        return true;
    }
    // An ext file system with another label may hold someone's data, so it is reported and kept.
    if (probe->ext) {
        spdlog::critical("initialize_hardware: {} is missing and {} holds a file system labelled \"{}\"; it is not "
                         "formatted",
                         data_label_link, settings.data_device, probe->label);
        return false;
    }

    // From here on the partition's content is replaced. The order matters: the file system must
    // exist before it is mounted, and ownership and files must go to the mounted file system, not
    // to the directory underneath. run_command throws on failure, so a failed format is never
    // followed by a mount.
    run_command({"mkswap", swap_device, "-L", "swap1"});
    run_command({"mkfs.ext4", data_device, "-L", "vq"});
    if (os::sys().mount(data_device.c_str(), data_mount_point.c_str(), "ext4", MS_SYNCHRONOUS, nullptr) != 0) {
        spdlog::critical("could not mount {} to /vq", settings.data_device);
        return false;
    }
    const auto user = static_cast<uid_t>(std::stoi(settings.user_id));
    const auto group = static_cast<gid_t>(std::stoi(settings.group_id));
    if (os::sys().chown(data_mount_point.c_str(), user, group) != 0) {
        spdlog::critical("could not change /vq ownership to {}:{}", settings.user_id, settings.group_id);
        return false;
    }
    run_command({"tar", "-xzf", os::board_path("/usr/share/varquist/images/vq.tar.gz"), "-C", data_mount_point});
    return true;
}

}  // namespace

void run_command(const std::vector<std::string>& argv, std::chrono::milliseconds time_limit)
{
    const auto result = os::sys().run(argv, time_limit);
    // The time limit is checked first, so a command that ran out of time is reported as such and
    // not by its exit code.
    if (result.timed_out) {
        throw std::runtime_error(os::time_limit_text(argv, time_limit));
    }
    if (result.exit_code != 0) {
        throw std::runtime_error(fmt::format("`{}` returned {}", fmt::join(argv, " "), result.exit_code));
    }
}

void kill_splash_screen()
{
    const int pid = system::pid_of_process(splash_program);
    // Besides meaning that nothing was found, zero or a negative number passed to kill() would
    // address whole process groups.
    if (pid <= 0) {
        spdlog::info("psplash-drm is not running, nothing to kill.");
        return;
    }
    // The result is not needed: the loop below looks the program up again and sees whether it has
    // ended.
    os::sys().kill(pid, SIGQUIT);
    // The steady clock keeps the limit at five seconds even if the system time is set during the
    // start.
    const auto give_up = std::chrono::steady_clock::now() + splash_wait_limit;
    while (system::pid_of_process(splash_program) > 0) {
        if (std::chrono::steady_clock::now() >= give_up) {
            spdlog::warn("kill_splash_screen: psplash-drm did not end, going on");
            return;
        }
        timespec interval{0, std::chrono::nanoseconds(splash_poll_interval).count()};
        timespec remaining{};
        // A signal can cut the sleep short; the remaining time is then slept, so a poll keeps its
        // 5 ms.
        while (os::sys().nanosleep(&interval, &remaining) != 0 && errno == EINTR) {
            interval = remaining;
        }
    }
}

bool initialize_hardware()
{
    struct stat status {};
    // An existing link means the data partition carries its label, so a prepared board returns
    // here without reading any setting.
    if (::stat(os::board_path(data_label_link).c_str(), &status) == 0) {
        return true;
    }
    // Only a missing link may lead on to formatting. Another error, such as a denied access, says
    // nothing about the state of the partition.
    if (errno != ENOENT) {
        spdlog::critical("stat failed: {}", util::errno_text(errno));
        return false;
    }
    const auto settings = read_settings();
    if (!settings) {
        return false;
    }
    // Catches what run_command throws for a failed or overlong command, and what std::stoi throws
    // for an id that is not a number.
    try {
        return prepare_storage(*settings);
    } catch (const std::exception& error) {
        spdlog::critical("{}", error.what());
        return false;
    }
}

bool prepare_board()
{
    // A splash program that does not end only costs its waiting time; the storage alone decides
    // the result.
    kill_splash_screen();
    if (!initialize_hardware()) {
        spdlog::critical("hardware initialization failed");
        return false;
    }
    return true;
}

}  // namespace vq::stm32mp1
