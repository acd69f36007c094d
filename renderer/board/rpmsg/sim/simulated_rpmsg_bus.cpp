/*
 * Simulates the rpmsg devices with ordinary Linux objects: a socket pair per endpoint, and one
 * memory file plus eventfds for the shared buffers. The renderer's open, ioctl, write and mmap
 * calls are matched by path or file identity, and what the bus does not recognise goes on to
 * os::sys(). Renderer messages travel through the socket to the delivery thread, which hands them
 * to the peer; the peer's answers come back through send and fill_shared_buffer. Endpoint events
 * are queued to that same thread, so the peer sees one call at a time. mutex_ guards the shared
 * state and is released around peer calls.
 */
#include "board/rpmsg/sim/simulated_rpmsg_bus.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/system_calls.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace vq::stm32mp1::sim {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view control_device = "rpmsg_ctrl0";

// Device and inode name the open file itself, so a duplicate with another descriptor number is
// still recognised, and a number reused for another file is not mistaken for the old one. A
// negative or closed descriptor gives no identity.
std::optional<std::pair<dev_t, ino_t>> identify(int fd)
{
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        return std::nullopt;
    }
    return std::make_pair(status.st_dev, status.st_ino);
}

int checked(int result, const char* what)
{
    if (result < 0) {
        throw std::system_error(errno, std::generic_category(), what);
    }
    return result;
}

void close_if_open(int fd)
{
    if (fd >= 0) {
        ::close(fd);
    }
}

// Mimics a failed system call: errno carries the cause and the result is -1.
int fail_with(int error)
{
    errno = error;
    return -1;
}

std::string endpoint_folder(int device_number)
{
    return os::board_path(fmt::format("/sys/class/rpmsg/{}/rpmsg{}", control_device, device_number));
}

}  // namespace

const std::vector<rpmsg_channel>& coprocessor_channels()
{
    static const std::vector<rpmsg_channel> channels{
        {"rpmsg-vq-odr", 1024}, {"rpmsg-vq-ctrl", 1026}, {"rpmsg-vq-hid", 1027}, {"rpmsg-vq-midi", 1028}};
    return channels;
}

simulated_rpmsg_bus::simulated_rpmsg_bus(coprocessor_peer& peer, std::vector<rpmsg_channel> channels)
    : peer_(peer), channels_(std::move(channels))
{
    control_fd_ = checked(::memfd_create("rpmsg_ctrl0", MFD_CLOEXEC), "simulated_rpmsg_bus: control device");
    control_identity_ = identify(control_fd_);
    wake_fd_ = checked(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK), "simulated_rpmsg_bus: eventfd");
    fs::create_directories(os::board_path(fmt::format("/sys/class/rpmsg/{}", control_device)));
    fs::create_directories(
        os::board_path(fmt::format("/sys/bus/rpmsg/devices/virtio0.rpmsg_ctrl.0.0/rpmsg/{}", control_device)));
    // The renderer finds channels through these folders, so they are made before the bus is
    // installed as the driver.
    for (const auto& channel : channels_) {
        announce(channel);
    }
    detail::install_rpmsg_driver(this);
}

simulated_rpmsg_bus::~simulated_rpmsg_bus()
{
    // The driver is taken out first, then waiters and the delivery thread are stopped, and only
    // after the join are descriptors and mappings released, because the thread still uses them.
    detail::install_rpmsg_driver(nullptr);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    buffer_returned_.notify_all();
    if (delivery_thread_.joinable()) {
        const std::uint64_t one = 1;
        // The thread may be sleeping in poll without a timeout; this write wakes it so that it
        // sees stopping_. Events still queued at that point are dropped.
        [[maybe_unused]] const auto ignored = ::write(wake_fd_, &one, sizeof one);
        delivery_thread_.join();
    }

    // Destroyed endpoints are still in the list, so their sockets are closed here as well.
    for (const auto& endpoint : endpoints_) {
        close_if_open(endpoint->renderer_fd);
        close_if_open(endpoint->peer_fd);
    }
    for (const auto& [identity, device] : shared_buffer_devices_) {
        for (const auto& buffer : device->buffers) {
            ::munmap(buffer.bus_mapping, shared_buffer_size);
        }
        for (const int fd : device->eventfds) {
            close_if_open(fd);
        }
        close_if_open(device->backing_fd);
    }
    close_if_open(wake_fd_);
    close_if_open(control_fd_);
}

void simulated_rpmsg_bus::announce(const rpmsg_channel& channel)
{
    fs::create_directories(os::board_path(fmt::format("/sys/bus/rpmsg/devices/virtio0.{}.-1.{}/rpmsg/{}",
                                                      channel.name, channel.address, control_device)));
}

// With draining off, messages stay in the endpoint's socket, so the renderer eventually meets a
// full queue. The setting reaches endpoints that exist now, not ones created later on the same
// channel.
void simulated_rpmsg_bus::set_draining(std::string_view channel, bool draining)
{
    {
        std::lock_guard lock(mutex_);
        for (const auto& endpoint : endpoints_) {
            if (endpoint->channel.name == channel) {
                endpoint->draining = draining;
            }
        }
        if (!delivery_thread_.joinable()) {
            return;  // nothing polls yet
        }
        if (std::this_thread::get_id() == delivery_thread_.get_id()) {
            return;  // the delivery loop polls anew before it reads again
        }
    }
    // Returns once the delivery thread has left any poll on the old set.
    auto seen = std::make_shared<std::promise<void>>();
    auto seen_future = seen->get_future();
    // Waiting happens without mutex_, which the delivery thread needs to fetch the event. The
    // promise is shared because this function may return while set_value is still finishing on the
    // other thread.
    post([seen] { seen->set_value(); });
    seen_future.wait();
}

void simulated_rpmsg_bus::misreport_next_buffer_size(std::uint32_t size)
{
    std::lock_guard lock(mutex_);
    // Applies to the next successful fill_shared_buffer: the data is copied in full, but the size
    // request returns this number for that buffer. Calling again before a fill replaces it.
    misreported_size_ = size;
    misreport_next_ = true;
}

void simulated_rpmsg_bus::fail_next_size_request(int error)
{
    std::lock_guard lock(mutex_);
    size_request_error_ = error;
}

std::vector<rpmsg_endpoint_info> simulated_rpmsg_bus::endpoint_requests() const
{
    std::lock_guard lock(mutex_);
    return endpoint_requests_;
}

std::vector<int> simulated_rpmsg_bus::consumed_buffers() const
{
    std::lock_guard lock(mutex_);
    return consumed_buffers_;
}

std::size_t simulated_rpmsg_bus::mapped_buffers() const
{
    std::lock_guard lock(mutex_);
    // Counts buffers of the most recently opened shared-buffer device; earlier devices are left
    // out.
    return current_shared_buffers_ != nullptr ? current_shared_buffers_->buffers.size() : 0;
}

int simulated_rpmsg_bus::open(const char* path, int flags)
{
    const std::string_view requested = path;
    if (requested == os::board_path(fmt::format("/dev/{}", control_device))) {
        // Needs no lock, as control_fd_ is set in the constructor and stays the same until the
        // destructor.
        return open_duplicate(control_fd_, flags);
    }
    std::lock_guard lock(mutex_);
    if (requested == os::board_path(shared_buffer_device_path)) {
        auto device = std::make_unique<shared_buffer_device>();
        // One memory file for the device and all its buffers, buffer k at
        // k times the buffer size; its pages exist once written.
        device->backing_fd = ::memfd_create("rpmsg-vq-sdb", MFD_CLOEXEC);
        const auto identity = identify(device->backing_fd);
        // If the memory file could not be created, identity is empty and ftruncate is skipped.
        // Either failure is reported as ENOMEM.
        if (!identity || ::ftruncate(device->backing_fd, shared_buffer_count * shared_buffer_size) != 0) {
            close_if_open(device->backing_fd);
            return fail_with(ENOMEM);
        }
        // -1 marks a buffer without a registered eventfd; fill_shared_buffer refuses such a
        // buffer.
        device->eventfds.assign(shared_buffer_count, -1);
        current_shared_buffers_ = device.get();
        // Each open makes a fresh device with its own buffers. Older devices stay in the map until
        // the destructor, so the raw pointers to them remain valid.
        shared_buffer_devices_[*identity] = std::move(device);
        return open_duplicate(current_shared_buffers_->backing_fd, flags);
    }
    const std::string device_prefix = os::board_path("/dev/rpmsg");
    if (requested.starts_with(device_prefix)) {
        // "/dev/rpmsg3" leaves "3", the index into endpoints_. The whole rest must be a number:
        // "3x" stops early, an empty rest is an error, and "-1" parses but fails the range check.
        // Those paths, like unknown or destroyed endpoints, fall through to os::sys().
        const std::string_view number = requested.substr(device_prefix.size());
        int device_number = -1;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), device_number);
        if (error == std::errc{} && end == number.data() + number.size() && device_number >= 0 &&
            static_cast<std::size_t>(device_number) < endpoints_.size() &&
            !endpoints_[static_cast<std::size_t>(device_number)]->destroyed) {
            return open_duplicate(endpoints_[static_cast<std::size_t>(device_number)]->renderer_fd, flags);
        }
    }
    return os::sys().open(path, flags);
}

// The caller gets a descriptor of its own to close, while the bus keeps the original and with it
// the file's identity. O_NONBLOCK is set or cleared to match the flags passed to open.
int simulated_rpmsg_bus::open_duplicate(int fd, int flags)
{
    const int duplicate = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0) {
        return -1;
    }
    const int status = ::fcntl(duplicate, F_GETFL);
    ::fcntl(duplicate, F_SETFL, (flags & O_NONBLOCK) != 0 ? status | O_NONBLOCK : status & ~O_NONBLOCK);
    return duplicate;
}

int simulated_rpmsg_bus::ioctl(int fd, unsigned long request, void* argument)
{
    // The descriptor decides which device is meant: control device, endpoint or shared buffers. A
    // known device answers an unknown request with ENOTTY, and only foreign descriptors reach
    // os::sys(), after the lock is released.
    const auto identity = identify(fd);
    {
        std::lock_guard lock(mutex_);
        if (identity && identity == control_identity_) {
            if (request != rpmsg_create_endpoint_request || argument == nullptr) {
                return fail_with(ENOTTY);
            }
            return create_endpoint(*static_cast<const rpmsg_endpoint_info*>(argument));
        }
        if (identity) {
            if (const auto found = endpoints_by_file_.find(*identity); found != endpoints_by_file_.end()) {
                if (request != rpmsg_destroy_endpoint_request) {
                    return fail_with(ENOTTY);
                }
                return destroy_endpoint(*found->second);
            }
            if (const auto found = shared_buffer_devices_.find(*identity); found != shared_buffer_devices_.end()) {
                return shared_buffer_request(*found->second, request, argument);
            }
        }
    }
    return os::sys().ioctl(fd, request, argument);
}

// Runs with mutex_ held by ioctl. The request is recorded before it is checked, so
// endpoint_requests also lists those that fail.
int simulated_rpmsg_bus::create_endpoint(const rpmsg_endpoint_info& info)
{
    endpoint_requests_.push_back(info);
    const rpmsg_channel* channel = nullptr;
    for (const auto& announced : channels_) {
        // The channel is chosen by destination address, not by the name in the request; an address
        // nobody announced gives ENXIO.
        if (announced.address == info.dst) {
            channel = &announced;
        }
    }
    if (channel == nullptr) {
        return fail_with(ENXIO);
    }
    std::array<int, 2> sockets{};
    // SOCK_SEQPACKET keeps message boundaries, so one write by the renderer arrives as one
    // message.
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets.data()) != 0) {
        return -1;
    }
    auto created = std::make_unique<endpoint>();
    created->channel = *channel;
    // Entries are not removed from endpoints_, so the index serves as a lasting device number: the
    // first endpoint is rpmsg0, and a destroyed one does not free its number.
    created->device_number = static_cast<int>(endpoints_.size());
    created->renderer_fd = sockets[0];
    created->peer_fd = sockets[1];

    const std::string folder = endpoint_folder(created->device_number);
    fs::create_directories(folder);
    // strnlen bounds the name by its array, in case no terminating zero is present.
    std::ofstream(folder + "/name") << std::string_view(info.name, ::strnlen(info.name, sizeof info.name)) << '\n';

    endpoint* raw = created.get();
    endpoints_by_file_[*identify(raw->renderer_fd)] = raw;
    endpoints_.push_back(std::move(created));
    // Queued under the same lock that publishes the endpoint. The delivery loop runs events before
    // it polls, so the peer hears of the endpoint before its first message.
    post_locked([this, raw] { peer_.endpoint_created(*this, raw->channel.name); });
    return 0;
}

int simulated_rpmsg_bus::destroy_endpoint(endpoint& destroyed)
{
    if (destroyed.destroyed) {
        return fail_with(ENXIO);
    }
    // Set under the lock, so later writes fail with EPIPE, send skips the endpoint and the
    // delivery loop leaves it out of its next poll. The object itself stays, which keeps the
    // reference in the queued event valid.
    destroyed.destroyed = true;
    std::error_code ignored;
    fs::remove_all(endpoint_folder(destroyed.device_number), ignored);
    post_locked([this, &destroyed] {
        // Messages written before the endpoint went away still reach the peer.
        bool draining = false;
        {
            std::lock_guard lock(mutex_);
            // An endpoint with draining off when the event runs loses its unread messages: the
            // loop below is skipped and the peer just hears of the destruction.
            draining = destroyed.draining;
        }
        std::array<std::byte, 4096> message{};
        ssize_t length = 0;
        while (draining &&
               (length = ::recv(destroyed.peer_fd, message.data(), message.size(), MSG_DONTWAIT)) > 0) {
            peer_.message_received(*this, destroyed.channel.name,
                                   std::span(message.data(), static_cast<std::size_t>(length)));
        }
        peer_.endpoint_destroyed(*this, destroyed.channel.name);
    });
    return 0;
}

ssize_t simulated_rpmsg_bus::write(int fd, const void* data, std::size_t size)
{
    const auto identity = identify(fd);
    if (identity) {
        std::lock_guard lock(mutex_);
        if (const auto found = endpoints_by_file_.find(*identity); found != endpoints_by_file_.end()) {
            // Checked here because the socket itself would take a longer message. A write that
            // passes the checks goes on to the socket through os::sys(), outside the lock.
            if (size > rpmsg_max_message_size) {
                return fail_with(EMSGSIZE);
            }
            if (found->second->destroyed) {
                return fail_with(EPIPE);
            }
        }
    }
    return os::sys().write(fd, data, size);
}

void* simulated_rpmsg_bus::mmap(std::size_t length, int protection, int flags, int fd, off_t offset)
{
    const auto identity = identify(fd);
    if (identity) {
        std::lock_guard lock(mutex_);
        if (const auto found = shared_buffer_devices_.find(*identity); found != shared_buffer_devices_.end()) {
            // The caller's flags and offset are not used: buffers are handed out in the order of
            // the calls, so the first mmap on a device gets buffer 0.
            return map_shared_buffer(*found->second, length, protection);
        }
    }
    return os::sys().mmap(nullptr, length, protection, flags, fd, offset);
}

// Removes the renderer's mapping; the bus has a second mapping of its own and releases that in the
// destructor.
int simulated_rpmsg_bus::munmap(void* address, std::size_t length)
{
    return os::sys().munmap(address, length);
}

void* simulated_rpmsg_bus::map_shared_buffer(shared_buffer_device& device, std::size_t length, int protection)
{
    if (length != shared_buffer_size) {
        errno = EINVAL;
        return MAP_FAILED;
    }
    if (device.buffers.size() == shared_buffer_count) {
        errno = ENOMEM;
        return MAP_FAILED;
    }
    shared_buffer buffer;
    // The next free buffer follows the ones already mapped: with 32 KiB buffers, the fourth call
    // maps from byte 98,304.
    const auto offset = static_cast<off_t>(device.buffers.size() * shared_buffer_size);
    buffer.bus_mapping =
        ::mmap(nullptr, shared_buffer_size, PROT_READ | PROT_WRITE, MAP_SHARED, device.backing_fd, offset);
    // The driver shares the buffer with the coprocessor whatever the caller
    // asked for, so the renderer's mapping is always a shared one.
    void* renderer_mapping = buffer.bus_mapping == MAP_FAILED
                                 ? MAP_FAILED
                                 : os::sys().mmap(nullptr, length, protection, MAP_SHARED, device.backing_fd, offset);
    if (renderer_mapping == MAP_FAILED) {
        // Saved because the munmap below can overwrite errno, and the caller should see why
        // mapping failed.
        const int error = errno;
        if (buffer.bus_mapping != MAP_FAILED) {
            ::munmap(buffer.bus_mapping, shared_buffer_size);
        }
        errno = error;
        return MAP_FAILED;
    }
    device.buffers.push_back(buffer);
    return renderer_mapping;
}

int simulated_rpmsg_bus::shared_buffer_request(shared_buffer_device& device, unsigned long request, void* argument)
{
    if (argument == nullptr) {
        return fail_with(EFAULT);
    }
    // Read before the request is known, so each request's record must begin with the 32-bit buffer
    // index.
    const auto index = *static_cast<const std::int32_t*>(argument);
    if (index < 0 || static_cast<std::size_t>(index) >= shared_buffer_count) {
        return fail_with(EINVAL);
    }
    const auto slot = static_cast<std::size_t>(index);
    switch (request) {
    case sdb_set_eventfd_request: {
        // Duplicated so that the registration survives the renderer closing its own descriptor.
        // The buffer need not be mapped yet, and registering again replaces the earlier eventfd.
        const int duplicate = ::fcntl(static_cast<const sdb_set_eventfd_record*>(argument)->eventfd,
                                      F_DUPFD_CLOEXEC, 0);
        if (duplicate < 0) {
            return fail_with(EBADF);
        }
        close_if_open(device.eventfds[slot]);
        device.eventfds[slot] = duplicate;
        return 0;
    }
    case sdb_get_data_size_request:
        if (size_request_error_ != 0) {
            // exchange clears the error as it is returned, so a single size request fails,
            // whichever valid index it names.
            return fail_with(std::exchange(size_request_error_, 0));
        }
        if (slot >= device.buffers.size()) {
            return fail_with(EINVAL);
        }
        static_cast<sdb_data_size_record*>(argument)->size = device.buffers[slot].reported_size;
        return 0;
    case sdb_buffer_consumed_request:
        if (slot >= device.buffers.size()) {
            return fail_with(EINVAL);
        }
        device.buffers[slot].in_use = false;
        consumed_buffers_.push_back(index);
        // Wakes a fill_shared_buffer call that is waiting for this buffer to come free.
        buffer_returned_.notify_all();
        return 0;
    default:
        return fail_with(ENOTTY);
    }
}

// Searches from the newest endpoint back, so a channel that was closed and reopened resolves to
// its live endpoint. The caller must hold mutex_.
simulated_rpmsg_bus::endpoint* simulated_rpmsg_bus::find_endpoint(std::string_view channel)
{
    for (auto it = endpoints_.rbegin(); it != endpoints_.rend(); ++it) {
        if ((*it)->channel.name == channel && !(*it)->destroyed) {
            return it->get();
        }
    }
    return nullptr;
}

bool simulated_rpmsg_bus::send(std::string_view channel, std::span<const std::byte> message)
{
    std::lock_guard lock(mutex_);
    const endpoint* target = find_endpoint(channel);
    if (target == nullptr || message.size() > rpmsg_max_message_size) {
        return false;
    }
    // MSG_DONTWAIT turns a full queue into a failure instead of blocking with the lock held, and
    // MSG_NOSIGNAL avoids a SIGPIPE. An empty message counts as sent when the result is 0.
    const ssize_t sent = ::send(target->peer_fd, message.data(), message.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    return sent == static_cast<ssize_t>(message.size());
}

bool simulated_rpmsg_bus::fill_shared_buffer(std::span<const std::byte> data, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    shared_buffer_device* device = current_shared_buffers_;
    if (device == nullptr || device->buffers.empty() || data.size() > shared_buffer_size) {
        return false;
    }
    // Wraps over the buffers mapped so far: with 128 of them, a next_fill of 128 leads back to
    // buffer 0.
    const std::size_t index = device->next_fill % device->buffers.size();
    // The wait releases mutex_, so the renderer can hand the buffer back meanwhile. The predicate
    // indexes the vector anew each time because another mmap may have moved its elements.
    if (!buffer_returned_.wait_for(lock, timeout,
                                   [&] { return stopping_ || !device->buffers[index].in_use; }) ||
        stopping_ || device->eventfds[index] < 0) {
        return false;
    }
    shared_buffer& buffer = device->buffers[index];
    if (!data.empty()) {
        // Data and size are in place before the eventfd is signalled, so a renderer woken by it
        // finds both ready.
        std::memcpy(buffer.bus_mapping, data.data(), data.size());
    }
    buffer.reported_size = misreport_next_ ? misreported_size_ : static_cast<std::uint32_t>(data.size());
    misreport_next_ = false;
    buffer.in_use = true;
    // Advances after the wait succeeded, so a timeout leaves the turn with the same buffer.
    device->next_fill = index + 1;
    const std::uint64_t one = 1;
    return ::write(device->eventfds[index], &one, sizeof one) == sizeof one;
}

// For callers that do not hold mutex_; code already under the lock uses post_locked.
void simulated_rpmsg_bus::post(std::function<void()> event)
{
    std::lock_guard lock(mutex_);
    post_locked(std::move(event));
}

void simulated_rpmsg_bus::post_locked(std::function<void()> event)
{
    if (!delivery_thread_.joinable()) {
        // The thread starts with the first event, so joinable() doubles as the sign that delivery
        // has begun. It blocks on mutex_ until the caller lets go, by which time the event is
        // queued.
        delivery_thread_ = std::thread([this] { deliver(); });
    }
    events_.push_back(std::move(event));
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto ignored = ::write(wake_fd_, &one, sizeof one);
}

void simulated_rpmsg_bus::deliver()
{
    std::vector<pollfd> polled;
    std::vector<endpoint*> polled_endpoints;
    std::array<std::byte, 4096> message{};
    for (;;) {
        std::deque<std::function<void()>> events;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                return;
            }
            // Events and the poll set are taken under one lock and thus belong to the same moment.
            // The peer calls below run unlocked, so the peer may call send or fill_shared_buffer
            // from inside them.
            events.swap(events_);
            // Entry 0 is the wake eventfd, so polled[i] belongs to polled_endpoints[i - 1].
            polled.assign(1, pollfd{wake_fd_, POLLIN, 0});
            polled_endpoints.clear();
            for (const auto& endpoint : endpoints_) {
                if (endpoint->draining && !endpoint->destroyed) {
                    polled.push_back(pollfd{endpoint->peer_fd, POLLIN, 0});
                    polled_endpoints.push_back(endpoint.get());
                }
            }
        }
        for (const auto& event : events) {
            event();
        }
        if (!events.empty()) {
            continue;  // events may have changed what to poll
        }
        // Has no timeout: a new event or the destructor ends the wait through wake_fd_. An
        // interrupted poll simply starts the round again.
        if (::poll(polled.data(), polled.size(), -1) < 0) {
            continue;
        }
        if ((polled[0].revents & POLLIN) != 0) {
            std::uint64_t counter = 0;
            // Reading resets the counter, so several posts collapse into one wakeup; without it
            // poll would return at once in every round. The events themselves are picked up in the
            // next round.
            [[maybe_unused]] const auto ignored = ::read(wake_fd_, &counter, sizeof counter);
        }
        for (std::size_t i = 1; i < polled.size(); ++i) {
            if ((polled[i].revents & POLLIN) == 0) {
                continue;
            }
            // Takes one message per endpoint and round, so a busy channel cannot hold up the
            // others or the queued events. The 4096-byte buffer is larger than the 496-byte
            // message limit, so nothing is cut off.
            const ssize_t length = ::recv(polled[i].fd, message.data(), message.size(), MSG_DONTWAIT);
            if (length >= 0) {
                peer_.message_received(*this, polled_endpoints[i - 1]->channel.name,
                                       std::span(message.data(), static_cast<std::size_t>(length)));
            }
        }
    }
}

}  // namespace vq::stm32mp1::sim
