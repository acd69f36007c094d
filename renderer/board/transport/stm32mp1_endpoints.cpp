#include "board/transport/stm32mp1_endpoints.hpp"

#include "board/rpmsg/link_error_text.hpp"

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::transport::stm32mp1 {

using vq::stm32mp1::link_error_text;

stm32mp1_bulk_rpmsg_endpoint::stm32mp1_bulk_rpmsg_endpoint(boost::asio::io_context& loop)
    : processor(loop), rpmsg(loop), pacer_(loop)
{
}

bool stm32mp1_bulk_rpmsg_endpoint::send_chunk(const std::byte* data, std::size_t size)
{
    boost::system::error_code error;
    const std::size_t written = rpmsg.write(data, size, error);
    if (error) {
        spdlog::error("send_chunk: sending error {}", link_error_text(error));
    }
    return !error && written == size;
}

bool stm32mp1_bulk_rpmsg_endpoint::send_message(const std::byte* data, std::size_t size)
{
    return send_chunk(data, size);
}

void stm32mp1_bulk_rpmsg_endpoint::async_read()
{
    rpmsg.descriptor.async_read_some(boost::asio::buffer(receive_buffer_),
                                     [this](const boost::system::error_code& error, std::size_t size) {
                                         // A cancelled read may complete after the endpoint is gone.
                                         if (error != boost::asio::error::operation_aborted) {
                                             on_read(error, size);
                                         }
                                     });
}

void stm32mp1_bulk_rpmsg_endpoint::on_read(const boost::system::error_code& error, std::size_t size)
{
    if (error) {
        if (pacer_.read_failed(error, [this] { async_read(); })) {
            spdlog::error("stm32mp1_bulk_rpmsg_endpoint:async_read failure: {}", link_error_text(error));
        }
        return;
    }
    pacer_.read_succeeded();
    processor.process_chunk(receive_buffer_.data(), size);
    async_read();
}

stm32mp1_sdb_endpoint::stm32mp1_sdb_endpoint(boost::asio::io_context& loop, std::chrono::milliseconds first_read_pause,
                                             std::size_t buffer_count)
    : self_healing_stream_parser(loop), pipe_(loop, buffer_count), pacer_(loop, first_read_pause)
{
}

void stm32mp1_sdb_endpoint::set_listener(std::shared_ptr<abstract_message_listener> listener)
{
    listener_ = std::move(listener);
}

void stm32mp1_sdb_endpoint::async_read()
{
    pipe_.read_data([this](const boost::system::error_code& error, std::span<const std::byte> data) {
        // A cancelled wait may complete after the endpoint is gone.
        if (error != boost::asio::error::operation_aborted) {
            on_read(error, data);
        }
    });
}

void stm32mp1_sdb_endpoint::on_read(const boost::system::error_code& error, std::span<const std::byte> data)
{
    if (error) {
        if (pacer_.read_failed(error, [this] { async_read(); })) {
            spdlog::error("stm32mp1_sdb_endpoint:async_read failure: {}", link_error_text(error));
        }
        return;
    }
    pacer_.read_succeeded();
    parse(data.data(), data.size());
    async_read();
}

void stm32mp1_sdb_endpoint::on_message(const std::byte* data, std::size_t size)
{
    if (!listener_) {
        spdlog::warn("stm32mp1_sdb_endpoint: no listener, message of {} bytes dropped", size);
        return;
    }
    listener_->on_message(data, size);
}

}  // namespace vq::odr::transport::stm32mp1
