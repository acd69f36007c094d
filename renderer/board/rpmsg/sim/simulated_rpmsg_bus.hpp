#pragma once

#include "board/rpmsg/rpmsg_driver.hpp"
#include "board/rpmsg/sim/coprocessor_peer.hpp"

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The stand-in side of the rpmsg driver: the rpmsg character driver and the
// shared-data-buffer driver played against a coprocessor_peer, below the
// board root. While an object lives it is the process-wide rpmsg_devices().
//
// - Each announced channel appears in sysfs with the control device
//   rpmsg_ctrl0 (under "virtio0.rpmsg_ctrl.0.0" and under the channel's own
//   bus device, so both kernel layouts find it); /dev/rpmsg_ctrl0 opens.
// - The endpoint-creation request makes endpoint device rpmsgN (N counting
//   from 0) with its sysfs name file, backed by a SOCK_SEQPACKET socket pair:
//   one write is one rpmsg message, one read returns one message. Writes of
//   more than 496 bytes are refused with EMSGSIZE; a channel whose peer does
//   not drain fills up and refuses writes with EAGAIN.
// - /dev/rpmsg-vq-sdb hands out up to 128 buffers of 32 KiB of one memfd, one
//   per mmap, with the three requests of the driver.
// - Other paths and descriptors go to the OS seam unchanged.
//
// The peer is called on the bus's own delivery thread, which starts with the
// first event for the peer (a bus whose renderer side only uses the shared
// buffers has none).
namespace vq::stm32mp1::sim {

class simulated_rpmsg_bus final : public rpmsg_driver, public coprocessor_link {
public:
    explicit simulated_rpmsg_bus(coprocessor_peer& peer,
                                 std::vector<rpmsg_channel> channels = coprocessor_channels());
    ~simulated_rpmsg_bus() override;

    simulated_rpmsg_bus(const simulated_rpmsg_bus&) = delete;
    simulated_rpmsg_bus& operator=(const simulated_rpmsg_bus&) = delete;

    // Whether the coprocessor takes the renderer's messages off `channel`
    // (true at first). While it does not, they queue up until writes fail.
    // Returns once the delivery thread has seen the change; called from a
    // peer, on the delivery thread, it takes effect before the next read.
    void set_draining(std::string_view channel, bool draining);

    // The next filled shared buffer reports `size` bytes to the size request,
    // whatever it holds (a faulty driver).
    void misreport_next_buffer_size(std::uint32_t size);
    // The next size request of the shared-buffer device fails with `error`.
    void fail_next_size_request(int error);

    // The records of the endpoint-creation requests, oldest first.
    std::vector<rpmsg_endpoint_info> endpoint_requests() const;
    // The buffer indexes of the buffer-consumed requests, oldest first.
    std::vector<int> consumed_buffers() const;
    // How many shared buffers the renderer has mapped.
    std::size_t mapped_buffers() const;

    // rpmsg_driver
    int open(const char* path, int flags) override;
    int ioctl(int fd, unsigned long request, void* argument) override;
    ssize_t write(int fd, const void* data, std::size_t size) override;
    void* mmap(std::size_t length, int protection, int flags, int fd, off_t offset) override;
    int munmap(void* address, std::size_t length) override;

    // coprocessor_link
    bool send(std::string_view channel, std::span<const std::byte> message) override;
    bool fill_shared_buffer(std::span<const std::byte> data, std::chrono::milliseconds timeout) override;

private:
    using file_identity = std::pair<dev_t, ino_t>;

    struct endpoint {
        rpmsg_channel channel;
        int device_number = 0;
        int renderer_fd = -1;  // the device's own end; opens hand out duplicates
        int peer_fd = -1;
        bool draining = true;
        bool destroyed = false;
    };
    struct shared_buffer {
        void* bus_mapping = nullptr;
        int eventfd = -1;
        std::uint32_t reported_size = 0;  // what the size request answers
        bool in_use = false;  // filled and not yet handed back
    };
    struct shared_buffer_device {
        int backing_fd = -1;  // a memory file: the device and its buffers' memory
        std::vector<int> eventfds;  // by buffer index, -1 until registered
        std::vector<shared_buffer> buffers;
        std::size_t next_fill = 0;
    };

    void announce(const rpmsg_channel& channel);
    int open_duplicate(int fd, int flags);
    int create_endpoint(const rpmsg_endpoint_info& info);
    int destroy_endpoint(endpoint& destroyed);
    int shared_buffer_request(shared_buffer_device& device, unsigned long request, void* argument);
    void* map_shared_buffer(shared_buffer_device& device, std::size_t length, int protection);
    endpoint* find_endpoint(std::string_view channel);
    void post(std::function<void()> event);
    void post_locked(std::function<void()> event);  // with mutex_ held
    void deliver();

    coprocessor_peer& peer_;
    const std::vector<rpmsg_channel> channels_;

    mutable std::mutex mutex_;
    std::condition_variable buffer_returned_;
    int control_fd_ = -1;
    std::optional<file_identity> control_identity_;
    std::vector<std::unique_ptr<endpoint>> endpoints_;
    std::map<file_identity, endpoint*> endpoints_by_file_;
    std::map<file_identity, std::unique_ptr<shared_buffer_device>> shared_buffer_devices_;
    shared_buffer_device* current_shared_buffers_ = nullptr;
    std::vector<rpmsg_endpoint_info> endpoint_requests_;
    std::vector<int> consumed_buffers_;
    std::uint32_t misreported_size_ = 0;
    bool misreport_next_ = false;
    int size_request_error_ = 0;

    // The delivery thread: peer events in order, woken through wake_fd_;
    // started by the first post_locked.
    std::deque<std::function<void()>> events_;
    int wake_fd_ = -1;
    bool stopping_ = false;
    std::thread delivery_thread_;
};

}  // namespace vq::stm32mp1::sim
