#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

// The kernel devices of the coprocessor link: the rpmsg control device and
// the endpoint devices of the rpmsg character driver (/dev/rpmsg_ctrlN,
// /dev/rpmsgN), and the shared-data-buffer driver (/dev/rpmsg-vq-sdb).
//
// The real side (rpmsg_driver_kernel.cpp) forwards to the kernel through the
// OS seam. The stand-in side (sim/simulated_rpmsg_bus.hpp) plays the kernel
// drivers against a simulated coprocessor, so that the link runs on a machine
// without the devices. Paths are full paths (fixed board paths already
// resolved with vq::os::board_path); every call follows the kernel's
// convention (-1 or MAP_FAILED with errno on failure) and may be made from
// any thread. Reads, waits and closes of the returned descriptors are plain
// descriptor operations and do not pass through here.
namespace vq::stm32mp1 {

// Largest payload of one rpmsg message: a 512-byte buffer less its header.
inline constexpr std::size_t rpmsg_max_message_size = 496;

// RPMSG_ADDR_ANY: let the kernel (or the coprocessor) pick the address.
inline constexpr std::uint32_t rpmsg_address_any = 0xFFFFFFFF;

// The record of the endpoint-creation request (40 bytes, native byte order).
struct rpmsg_endpoint_info {
    char name[32];       // endpoint name, zero-padded, always NUL-terminated
    std::uint32_t src;   // local address (rpmsg_address_any)
    std::uint32_t dst;   // the coprocessor's address of the channel
};
static_assert(sizeof(rpmsg_endpoint_info) == 40);

// Requests of the rpmsg control device and of an endpoint device.
inline constexpr unsigned long rpmsg_create_endpoint_request = 0x4028B501;  // argument: rpmsg_endpoint_info
inline constexpr unsigned long rpmsg_destroy_endpoint_request = 0xB502;     // no argument

// The shared-data-buffer driver: 128 buffers of 32 KiB, each mapped by one
// mmap of the device (the k-th mapping is buffer k) and reported full through
// its own eventfd.
inline constexpr const char* shared_buffer_device_path = "/dev/rpmsg-vq-sdb";
inline constexpr std::size_t shared_buffer_count = 128;
inline constexpr std::size_t shared_buffer_size = 32768;

struct sdb_set_eventfd_record {
    std::int32_t buffer_index;
    std::int32_t eventfd;
};
struct sdb_data_size_record {
    std::int32_t buffer_index;
    std::uint32_t size;  // 0 on entry, filled in by the driver
};
struct sdb_buffer_record {
    std::int32_t buffer_index;
};
static_assert(sizeof(sdb_set_eventfd_record) == 8 && sizeof(sdb_data_size_record) == 8 &&
              sizeof(sdb_buffer_record) == 4);

inline constexpr unsigned long sdb_set_eventfd_request = 0x40045200;      // sdb_set_eventfd_record
inline constexpr unsigned long sdb_get_data_size_request = 0xC0045201;    // sdb_data_size_record
inline constexpr unsigned long sdb_buffer_consumed_request = 0x40045202;  // sdb_buffer_record

class rpmsg_driver {
public:
    virtual ~rpmsg_driver() = default;

    // Opens a device node (or any other file) as open(2) does.
    virtual int open(const char* path, int flags) = 0;
    // One request to an opened device, as ioctl(2) does.
    virtual int ioctl(int fd, unsigned long request, void* argument) = 0;
    // Writes one rpmsg message to an endpoint device, as write(2) does; a
    // message longer than rpmsg_max_message_size is refused.
    virtual ssize_t write(int fd, const void* data, std::size_t size) = 0;
    // Maps one shared buffer of the shared-data-buffer device.
    virtual void* mmap(std::size_t length, int protection, int flags, int fd, off_t offset) = 0;
    virtual int munmap(void* address, std::size_t length) = 0;
};

// The process-wide driver: the kernel unless the stand-in is installed.
rpmsg_driver& rpmsg_devices();

namespace detail {
// Installs another driver; nullptr restores the kernel. Only the stand-in calls this.
void install_rpmsg_driver(rpmsg_driver* driver);
}  // namespace detail

}  // namespace vq::stm32mp1
