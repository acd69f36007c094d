/*
 * Brings up an rpmsg endpoint from sysfs names and device nodes, writes messages to it and takes
 * it down again. Creation runs in a fixed order: find the control device, open it, request the
 * endpoint, look up the device whose name file matches, open that non-blocking and send the
 * kickoff message. A step that fails is logged and ends the sequence there. Searches and opens are
 * retried with short sleeps on the calling thread. The stored channel name marks an endpoint that
 * still has to be destroyed, and the control descriptor stays open until the object goes or create
 * replaces it.
 */
#include "board/rpmsg/rpmsg_endpoint.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/system_calls.hpp"
#include "base/util/error_text.hpp"
#include "board/files/file_helpers.hpp"
#include "board/rpmsg/link_error_text.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <boost/asio/buffer.hpp>
#include <boost/asio/write.hpp>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace vq::stm32mp1 {
namespace {

using namespace std::chrono_literals;
using util::errno_text;

constexpr int search_attempts = 100;
constexpr int open_attempts = 100;
constexpr int kickoff_attempts = 100;
constexpr int max_endpoint_devices = 128;
// Counted per piece. The first ten pauses add up to 27.5 ms and the other 4991 take 5 ms each, so
// a piece is given up after about 25 s.
constexpr int max_write_retries = 5001;
constexpr std::size_t max_name_file_length = 64;
constexpr std::array<std::byte, 2> kickoff_message{std::byte{0x72}, std::byte{0x00}};
constexpr std::string_view shared_control_bus_device = "virtio0.rpmsg_ctrl.0.0";
constexpr std::string_view unbind_path = "/sys/bus/rpmsg/drivers/rpmsg_chrdev/unbind";

// Sleeps through the OS seam, resuming when a signal interrupts the sleep.
void sleep_for(std::chrono::nanoseconds duration)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    timespec remaining{static_cast<time_t>(seconds.count()), static_cast<long>((duration - seconds).count())};
    timespec request = remaining;
    // An interrupted nanosleep stores the unslept time in `remaining`, so the next round sleeps
    // only the rest. Any other error ends the sleep early.
    while (os::sys().nanosleep(&request, &remaining) != 0 && errno == EINTR) {
        request = remaining;
    }
}

// The pause after failed attempt `attempt` (counted from 0) of the device searches.
void sleep_after_attempt(int attempt)
{
    // A full run of 100 failed attempts sleeps 10 times 3 ms and 90 times 10 ms, 930 ms in all.
    sleep_for(attempt < 10 ? 3ms : 10ms);
}

// The whole text must be digits: "12a", "-1", "+5" and an empty text give nothing, and so does a
// number too large for unsigned long.
std::optional<unsigned long> parse_decimal(std::string_view text)
{
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool running_kernel_has_shared_control_device()
{
    // Asked once per process. A failed uname is remembered as false as well.
    static const bool shared = [] {
        utsname name{};
        return os::sys().uname(&name) == 0 && kernel_release_has_shared_control_device(name.release);
    }();
    return shared;
}

// The control device of a bus device, or why there is none: "cannot open
// {folder}" or "get_rpmsg_control_device_name failed".
struct control_device_search {
    rpmsg_control_device_name name;
    // Empty exactly when `name` is set, so callers may test either one.
    std::string failure;
};

control_device_search search_control_device(std::string_view bus_device)
{
    const std::string folder = os::board_path(fmt::format("/sys/bus/rpmsg/devices/{}/rpmsg", bus_device));
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) {
        return {{}, fmt::format("cannot open {}", folder)};
    }
    control_device_search found;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name.size() >= 10 && name.starts_with("rpmsg_ctrl")) {
            try {
                // An entry name over 32 characters makes assign throw, and the directory has to be
                // closed before the exception leaves.
                found.name.assign(name.data(), name.size());
            } catch (...) {
                ::closedir(directory);
                throw;
            }
            break;
        }
    }
    ::closedir(directory);
    if (found.name.empty()) {
        found.failure = "get_rpmsg_control_device_name failed";
    }
    return found;
}

// Searches up to 100 times. The first failure is logged as it is; when every
// search fails, one more line gives the last failure and the count, so that a
// board without the bus logs two lines, not a hundred.
rpmsg_control_device_name find_control_device(std::string_view bus_device)
{
    std::string failure;
    for (int attempt = 0; attempt < search_attempts; ++attempt) {
        auto search = search_control_device(bus_device);
        if (!search.name.empty()) {
            return std::move(search.name);
        }
        if (attempt == 0) {
            spdlog::error("{}", search.failure);
        }
        failure = std::move(search.failure);
        sleep_after_attempt(attempt);
    }
    spdlog::error("{} (failed {} times)", failure, search_attempts);
    return {};
}

// The contents of an endpoint's name file, or nothing when it cannot be read.
std::optional<std::string> read_name_file(const std::string& path)
{
    // One byte more than the limit, so that an overlong name shows as a length of 65 and is
    // refused instead of being cut off unnoticed.
    std::array<char, max_name_file_length + 1> text{};
    const int fd = os::sys().open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ssize_t length = -1;
    if (fd >= 0) {
        length = os::sys().read(fd, text.data(), text.size());
        os::sys().close(fd);
    }
    // One trailing NUL is not part of the name. The test for a positive length comes first because
    // an empty file, which gives an empty name, has no last byte to look at.
    if (length > 0 && text[static_cast<std::size_t>(length) - 1] == '\0') {
        --length;
    }
    if (length < 0 || static_cast<std::size_t>(length) > max_name_file_length) {
        spdlog::error("cannot read {}", path);
        return std::nullopt;
    }
    return std::string(text.data(), static_cast<std::size_t>(length));
}

}  // namespace

std::string get_rpmsg_endpoint_dev_name(const rpmsg_control_device_name& control_device,
                                        std::string_view endpoint_name)
{
    // Numbers may have gaps, so a missing one is skipped, whereas a name file that exists but
    // cannot be read ends the search. With equal names the lowest number wins.
    for (int n = 0; n < max_endpoint_devices; ++n) {
        const std::string path =
            os::board_path(fmt::format("/sys/class/rpmsg/{}/rpmsg{}/name", view_of(control_device), n));
        if (::access(path.c_str(), F_OK) != 0) {
            continue;
        }
        const auto name = read_name_file(path);
        if (!name) {
            spdlog::error("cannot read {}", path);
            return {};
        }
        // The name file may end in a newline. Comparing whole texts keeps "vq_odr" from matching
        // "vq_odr2".
        if (*name == endpoint_name || *name == fmt::format("{}\n", endpoint_name)) {
            spdlog::trace("get_rpmsg_endpoint_dev_name: inferred endpoint device for {}: /dev/rpmsg{}", endpoint_name,
                          n);
            return os::board_path(fmt::format("/dev/rpmsg{}", n));
        }
    }
    return {};
}

std::uint32_t rpmsg_destination_address(std::string_view channel_name)
{
    // For "virtio0.rpmsg-vq-odr.-1.1024" the last dot leaves "1024". A name ending in ".-1" gives
    // rpmsg_address_any, since parse_decimal takes no minus sign.
    const auto dot = channel_name.rfind('.');
    if (dot == std::string_view::npos) {
        return rpmsg_address_any;
    }
    std::string_view number = channel_name.substr(dot + 1);
    // parse_decimal refuses a plus sign, so one is removed here: "+5" gives 5, "++5" gives no
    // address.
    if (!number.empty() && number.front() == '+') {
        number.remove_prefix(1);
    }
    const auto value = parse_decimal(number);
    // The range test matters where unsigned long has 64 bits and 4294967296 still parses; with 32
    // bits parse_decimal has already refused it.
    if (!value || *value > 0xFFFFFFFFUL) {
        return rpmsg_address_any;
    }
    return static_cast<std::uint32_t>(*value);
}

rpmsg_endpoint_info make_rpmsg_endpoint_info(std::string_view endpoint_name, std::string_view channel_name)
{
    rpmsg_endpoint_info info{};
    // The record starts zeroed and at most 31 bytes are copied, so the name stays NUL-terminated.
    // A longer name is cut here; create refuses it beforehand.
    std::memcpy(info.name, endpoint_name.data(), std::min(endpoint_name.size(), sizeof info.name - 1));
    info.src = rpmsg_address_any;
    info.dst = rpmsg_destination_address(channel_name);
    return info;
}

bool kernel_release_has_shared_control_device(std::string_view release)
{
    const std::string_view version = release.substr(0, release.find('-'));
    // Three numbers and two dots need at least five characters, as in "6.0.0".
    if (version.size() <= 4) {
        return false;
    }
    std::array<unsigned long, 3> numbers{};
    std::string_view rest = version;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto dot = i + 1 < numbers.size() ? rest.find('.') : rest.size();
        if (dot == std::string_view::npos) {
            return false;
        }
        const auto value = parse_decimal(rest.substr(0, dot));
        if (!value || *value >= 256) {
            return false;
        }
        numbers[i] = *value;
        // In the last round `dot` is the length of the rest, and skipping one more character would
        // run past the end.
        rest.remove_prefix(std::min(rest.size(), dot + 1));
    }
    // Compared from the left: 5.19.2 is older because 5 is below 6, and 6.0.0 itself counts.
    return std::tie(numbers[0], numbers[1], numbers[2]) >= std::make_tuple(6UL, 0UL, 0UL);
}

rpmsg_control_device_name get_rpmsg_control_device_name(std::string_view bus_device)
{
    auto search = search_control_device(bus_device);
    if (!search.failure.empty()) {
        spdlog::error("{}", search.failure);
    }
    return std::move(search.name);
}

int open_with_retry(const char* path, int flags)
{
    int error = 0;
    for (int attempt = 0; attempt < open_attempts; ++attempt) {
        const int fd = rpmsg_devices().open(path, flags);
        if (fd >= 0) {
            spdlog::trace("open {} after {} iterations", path, attempt);
            return fd;
        }
        // Saved at once, because the sleep may change errno before the final message uses it. Only
        // a missing or inaccessible file is waited for; after other errors the next attempt
        // follows without a pause.
        error = errno;
        if (error == ENOENT || error == EACCES) {
            sleep_after_attempt(attempt);
        }
    }
    spdlog::critical("Cannot open device: {} ({})", path, errno_text(error));
    return -1;
}

std::size_t rpmsg_write(int fd, const std::byte* data, std::size_t size, boost::system::error_code& ec)
{
    std::size_t total = 0;
    std::size_t offset = 0;
    int retries = 0;
    // The body runs at least once, so a size of 0 still makes one empty write. A size of 1000 goes
    // out as 496, 496 and 8 bytes.
    do {
        const std::size_t piece = std::min(size - offset, rpmsg_max_message_size);
        const ssize_t written = rpmsg_devices().write(fd, data + offset, piece);
        if (written > 0 || (written == 0 && piece == 0)) {
            const auto count = static_cast<std::size_t>(written);
            total += count;
            // After a short write the next piece starts where this one stopped: 400 of 496 taken
            // means going on at offset 400. The bound keeps the offset inside the data even if the
            // driver reports more than it was given.
            offset += std::min(count, piece);
            retries = 0;
            if (count != piece) {
                spdlog::warn("rpmsg_write: write failed: sent {} (instead of {})", count, piece);
            }
            // In a do-while loop this jumps to the condition below, so the loop ends here once
            // everything is sent.
            continue;
        }
        // A piece that the driver takes none of is backed off like a full
        // channel, so that the loop ends; its warning is logged once.
        if (written == 0 && retries == 0) {
            spdlog::warn("rpmsg_write: write failed: sent 0 (instead of {})", piece);
        }
        // A write that returns 0 sets no errno, so the old value must not be read.
        const int error = written == 0 ? EAGAIN : errno;
        if (error != EAGAIN) {
            ec.assign(error, boost::system::system_category());
            spdlog::critical("rpmsg_write: write failed {}", link_error_text(ec));
            return total;
        }
        ec.clear();
        if (retries == max_write_retries) {
            ec.assign(error, boost::system::system_category());
            spdlog::critical("rpmsg_write: write failed due to excessive timeouts");
            return total;
        }
        ++retries;
        // The pause blocks the caller, and rpmsg_endpoint::write holds its lock meanwhile, so
        // other writers to the same endpoint wait too.
        sleep_for(std::min(retries * 500us, std::chrono::microseconds(5000us)));
    } while (offset < size);
    return total;
}

rpmsg_endpoint::rpmsg_endpoint(boost::asio::io_context& context) : descriptor(context) {}

rpmsg_endpoint::~rpmsg_endpoint()
{
    // The destroy request goes through the endpoint's own descriptor, so it has to come before the
    // close. An earlier call to destroy has cleared the name, which prevents a second one here.
    if (!channel_name_.empty()) {
        destroy();
    }
    boost::system::error_code ignored;
    descriptor.close(ignored);
    if (control_fd_ != -1) {
        os::sys().close(control_fd_);
    }
}

void rpmsg_endpoint::create(std::string_view channel_name, std::string_view endpoint_name)
{
    // Stored before the device steps, so the destructor still tries to unbind the channel when one
    // of them fails.
    channel_name_.assign(channel_name.data(), channel_name.size());
    if (endpoint_name.size() >= sizeof(rpmsg_endpoint_info::name)) {
        throw std::length_error("count > max_size()");
    }
    rpmsg_endpoint_info info = make_rpmsg_endpoint_info(endpoint_name, channel_name);

    rpmsg_control_device_name control_device;
    if (running_kernel_has_shared_control_device()) {
        control_device = find_control_device(shared_control_bus_device);
    }
    // The channel's own folder is searched on older kernels, and on newer ones when the shared
    // device was not found. If both searches fail, the caller has waited about 1.9 s.
    if (control_device.empty()) {
        control_device = find_control_device(channel_name);
    }
    if (control_device.empty()) {
        spdlog::critical("Cannot infer device name for {}", channel_name);
        return;
    }

    const std::string control_path = os::board_path(fmt::format("/dev/{}", view_of(control_device)));
    const int control_fd = open_with_retry(control_path.c_str(), O_RDWR);
    if (control_fd_ != -1) {
        os::sys().close(control_fd_);
    }
    // Replaced even when the open failed: the previous descriptor is closed by now, and keeping
    // its number would lead to a second close.
    control_fd_ = control_fd;
    if (control_fd_ == -1) {
        return;
    }
    if (rpmsg_devices().ioctl(control_fd_, rpmsg_create_endpoint_request, &info) != 0) {
        spdlog::error("cannot create endpoint {}", errno_text(errno));
        return;
    }
    open_endpoint_device(control_device, endpoint_name);
}

void rpmsg_endpoint::open_endpoint_device(const rpmsg_control_device_name& control_device,
                                          std::string_view endpoint_name)
{
    const std::string device_path = get_rpmsg_endpoint_dev_name(control_device, endpoint_name);
    const int fd = open_with_retry(device_path.c_str(), O_RDWR | O_NONBLOCK);
    if (fd == -1) {
        return;
    }
    boost::system::error_code error;
    descriptor.assign(fd, error);
    if (error) {
        spdlog::critical("Cannot open endpoint {}: {}", device_path, link_error_text(error));
        // The descriptor object takes ownership only when assign succeeds, so after a failure the
        // fd is closed by hand.
        os::sys().close(fd);
        return;
    }
    // The first mode makes asio's own synchronous calls return instead of waiting, which
    // write_kickoff relies on. The second concerns the fd itself, which rpmsg_write uses directly
    // and expects to answer EAGAIN when the channel is full.
    descriptor.non_blocking(true, error);
    if (!error) {
        descriptor.native_non_blocking(true, error);
    }
    if (error) {
        spdlog::critical("Cannot put endpoint fd {} into non-blocking mode: {}", device_path, link_error_text(error));
        return;
    }
    write_kickoff(device_path.c_str());
}

void rpmsg_endpoint::write_kickoff(const char* device_path)
{
    for (int failures = 0;; ++failures) {
        boost::system::error_code error;
        boost::asio::write(descriptor, boost::asio::buffer(kickoff_message), error);
        if (!error) {
            return;
        }
        // The last failure returns without a pause, so at most 99 warnings and 920 ms of sleep
        // come before the critical line. The device stays open.
        if (failures + 1 == kickoff_attempts) {
            spdlog::critical("Cannot write kickoff byte to {}: {}", device_path, link_error_text(error));
            return;
        }
        spdlog::warn("Cannot write kickoff byte ... backing off");
        sleep_after_attempt(failures);
    }
}

std::size_t rpmsg_endpoint::write(const std::byte* data, std::size_t size, boost::system::error_code& ec)
{
    std::lock_guard lock(write_mutex_);
    return rpmsg_write(descriptor.native_handle(), data, size, ec);
}

void rpmsg_endpoint::destroy()
{
    if (rpmsg_devices().ioctl(descriptor.native_handle(), rpmsg_destroy_endpoint_request, nullptr) != 0) {
        spdlog::error("cannot destroy endpoint {}", errno_text(errno));
    }
    const std::string unbind = os::board_path(unbind_path);
    // The extra byte sends the terminating NUL along with the name. The unbind is tried even when
    // the destroy request failed.
    if (!write_file(unbind.c_str(), channel_name_.c_str(), channel_name_.size() + 1)) {
        spdlog::error("cannot unbind {}", view_of(channel_name_));
    }
    channel_name_.clear();
}

}  // namespace vq::stm32mp1
