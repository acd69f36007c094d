#pragma once

#include "board/rpmsg/rpmsg_driver.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/static_string/static_string.hpp>
#include <boost/system/error_code.hpp>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

// The renderer's local endpoints on the coprocessor's rpmsg channels. Each
// user (host data, control, HID and MIDI channels) owns one rpmsg_endpoint,
// creates it once at start-up, reads on `descriptor` with its own receive
// buffer and writes whole messages with `write`.
namespace vq::stm32mp1 {

using rpmsg_channel_name = boost::static_strings::static_string<40>;
using rpmsg_control_device_name = boost::static_strings::static_string<32>;

// A fixed-capacity name as a standard string view.
template <std::size_t N>
std::string_view view_of(const boost::static_strings::static_string<N>& name)
{
    return {name.data(), name.size()};
}

class rpmsg_endpoint {
public:
    // Nothing created yet; `descriptor` is closed and bound to `context`.
    explicit rpmsg_endpoint(boost::asio::io_context& context);
    // Destroys the endpoint when a channel name is held, closes the device
    // (pending reads complete with operation_aborted) and the control device.
    ~rpmsg_endpoint();

    rpmsg_endpoint(const rpmsg_endpoint&) = delete;
    rpmsg_endpoint& operator=(const rpmsg_endpoint&) = delete;

    // Creates the local endpoint `endpoint_name` on `channel_name` (e.g.
    // "virtio0.rpmsg-vq-odr.-1.1024", "vq_odr"), opens its device
    // non-blocking and writes the kickoff message. Blocks the calling thread
    // while it waits for the devices (up to about a second per search).
    // Failures are logged and leave the endpoint without an open device.
    // Throws std::length_error for a channel name over 40 or an endpoint name
    // over 31 characters (the channel name is stored in the second case).
    void create(std::string_view channel_name, std::string_view endpoint_name);

    // Writes one whole message in rpmsg messages of at most 496 bytes (see
    // rpmsg_write). Any thread: writes to one endpoint are serialised, so the
    // pieces of two messages never interleave on the channel. Callers clear
    // `ec` first and log their own text when it is set afterwards.
    std::size_t write(const std::byte* data, std::size_t size, boost::system::error_code& ec);

    // Destroys the local endpoint and unbinds the channel from the rpmsg
    // character driver; failures are logged. Clears the channel name.
    void destroy();

    std::string_view channel_name() const { return view_of(channel_name_); }

    // The endpoint device. Users start their reads on it, on the thread of
    // the context it is bound to.
    boost::asio::posix::stream_descriptor descriptor;

private:
    void open_endpoint_device(const rpmsg_control_device_name& control_device, std::string_view endpoint_name);
    void write_kickoff(const char* device_path);

    rpmsg_channel_name channel_name_;
    int control_fd_ = -1;
    std::mutex write_mutex_;
};

// Writes `size` bytes to the endpoint device `fd` in pieces of at most 496
// bytes, one write(2) (one rpmsg message) each. A full channel (EAGAIN) is
// retried with a back-off of 0.5 ms more per retry, at most 5 ms, and given
// up after 5001 retries of one piece. On failure `ec` is set, a critical line
// is logged and the bytes written so far are returned.
std::size_t rpmsg_write(int fd, const std::byte* data, std::size_t size, boost::system::error_code& ec);

// Opens `path` with up to 100 attempts, sleeping 3 ms (then 10 ms) after an
// attempt that found no file or no access. -1 after the last failure.
int open_with_retry(const char* path, int flags);

// The name of the rpmsg control device of a bus device: the first entry
// beginning with "rpmsg_ctrl" of /sys/bus/rpmsg/devices/<bus_device>/rpmsg.
// Empty when there is none.
rpmsg_control_device_name get_rpmsg_control_device_name(std::string_view bus_device);

// The endpoint device ("/dev/rpmsgN" below the board root) whose sysfs name
// under `control_device` is `endpoint_name`; empty when there is none.
std::string get_rpmsg_endpoint_dev_name(const rpmsg_control_device_name& control_device,
                                        std::string_view endpoint_name);

// The coprocessor address of a channel: the decimal number after the last
// '.' of its name, or rpmsg_address_any when there is none.
std::uint32_t rpmsg_destination_address(std::string_view channel_name);

// The creation record of endpoint `endpoint_name` on `channel_name`.
rpmsg_endpoint_info make_rpmsg_endpoint_info(std::string_view endpoint_name, std::string_view channel_name);

// Whether a kernel release text ("6.1.28-r0") names version 6.0.0 or later,
// whose rpmsg control device sits under "virtio0.rpmsg_ctrl.0.0".
bool kernel_release_has_shared_control_device(std::string_view release);

}  // namespace vq::stm32mp1
