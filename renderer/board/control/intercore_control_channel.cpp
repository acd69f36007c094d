/*
 * Runs a read loop on the control endpoint and writes frames to the same endpoint. open creates it
 * and queues the first read; each successful read passes its bytes through the joiner to the
 * handler and only then queues the next. After a failed read the restart is left to the pacer.
 * write shares nothing but the endpoint with the loop.
 */
#include "board/control/intercore_control_channel.hpp"

#include "board/rpmsg/link_error_text.hpp"

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer {

using vq::stm32mp1::link_error_text;

intercore_control_channel::intercore_control_channel(boost::asio::io_context& loop, frame_handler handler)
    : endpoint_(loop), handler_(std::move(handler)), pacer_(loop)
{
}

void intercore_control_channel::open()
{
    endpoint_.create(channel_name, endpoint_name);
    start_control_read();
}

void intercore_control_channel::start_control_read()
{
    endpoint_.descriptor.async_read_some(boost::asio::buffer(receive_buffer_),
                                         [this](const boost::system::error_code& error, std::size_t size) {
                                             // A cancelled read may complete after the channel is gone.
                                             if (error != boost::asio::error::operation_aborted) {
                                                 handle_control_read(error, size);
                                             }
                                         });
}

void intercore_control_channel::handle_control_read(const boost::system::error_code& error, std::size_t size)
{
    if (error) {
        // The pacer gets the restart as a callback, so no read is queued here directly; its result
        // decides whether this failure is logged.
        if (pacer_.read_failed(error, [this] { start_control_read(); })) {
            spdlog::error("IntercoreMIDISource: read error {}", link_error_text(error));
        }
        return;
    }
    pacer_.read_succeeded();
    joiner_.add_message(std::span(receive_buffer_.data(), size),
                        [this](std::span<const std::byte> frame) { handler_(frame.data(), frame.size()); });
    // Queued last, because frames handed on in place point into receive_buffer_, which the next
    // read overwrites.
    start_control_read();
}

void intercore_control_channel::write(std::span<const std::byte> frame)
{
    boost::system::error_code error;
    endpoint_.write(frame.data(), frame.size(), error);
    if (error) {
        spdlog::critical("STMIntercoreCommandBus::write failed {}", link_error_text(error));
    }
}

}  // namespace vq::odr::renderer
