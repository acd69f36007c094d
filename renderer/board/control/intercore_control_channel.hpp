#pragma once

#include "board/control/control_frames.hpp"
#include "board/control/intercore_command_bus.hpp"
#include "board/rpmsg/read_failure_pacer.hpp"
#include "board/rpmsg/rpmsg_endpoint.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/system/error_code.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <span>

// The control channel to the coprocessor ("virtio0.rpmsg-vq-ctrl.-1.1026"):
// control frames in both directions. Received frames go, uninterpreted, to
// the handler it was given (the I/O mediator's input for control frames), on
// the thread of the event loop it is bound to (the IntercoreIO thread).
namespace vq::odr::renderer {

class intercore_control_channel final : public STMIntercoreCommandBus {
public:
    static constexpr const char* channel_name = "virtio0.rpmsg-vq-ctrl.-1.1026";
    static constexpr const char* endpoint_name = "vq_ctrl";
    static constexpr std::size_t receive_buffer_size = 528;

    // Called with each whole frame from the coprocessor; the bytes are valid
    // only during the call.
    using frame_handler = std::function<void(const std::byte* data, std::size_t size)>;

    intercore_control_channel(boost::asio::io_context& loop, frame_handler handler);

    // Creates the endpoint (blocking while it waits for the devices) and
    // queues the first read. Called once, before the loop reads.
    void open();
    // Queues the next read of the read loop.
    void start_control_read();

    void write(std::span<const std::byte> frame) override;

private:
    void handle_control_read(const boost::system::error_code& error, std::size_t size);

    vq::stm32mp1::rpmsg_endpoint endpoint_;
    std::array<std::byte, receive_buffer_size> receive_buffer_{};
    control_frame_joiner joiner_;
    frame_handler handler_;
    vq::stm32mp1::read_failure_pacer pacer_;
};

}  // namespace vq::odr::renderer
