#include "base/transport/message_stream_processor.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::transport {

message_stream_processor::message_stream_processor(boost::asio::io_context& loop, timing settings)
    : self_healing_stream_parser(loop, settings)
{
}

message_stream_processor::~message_stream_processor() = default;

void message_stream_processor::process_chunk(const std::byte* data, std::size_t size)
{
    parse(data, size);
}

void message_stream_processor::set_listener(std::shared_ptr<abstract_message_listener> listener)
{
    listener_ = std::move(listener);
}

void message_stream_processor::set_in_endpoint(std::shared_ptr<abstract_in_endpoint> endpoint)
{
    {
        std::lock_guard lock(in_endpoint_mutex_);
        in_endpoint_.swap(endpoint);
    }
    // The previous endpoint is released outside the lock.
}

std::shared_ptr<abstract_in_endpoint> message_stream_processor::in_endpoint() const
{
    std::lock_guard lock(in_endpoint_mutex_);
    return in_endpoint_;
}

void message_stream_processor::on_message(const std::byte* data, std::size_t size)
{
    if (!listener_) {
        spdlog::warn("message_stream_processor: no listener, message of {} bytes dropped", size);
        return;
    }
    listener_->on_message(data, size);
}

}  // namespace vq::odr::transport
