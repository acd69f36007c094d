#include "base/transport/transport_endpoints.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::transport {

void connect(message_stream_processor& processor, std::shared_ptr<abstract_in_endpoint> endpoint)
{
    abstract_in_endpoint* connected = endpoint.get();
    processor.set_in_endpoint(std::move(endpoint));
    if (connected != nullptr) {
        connected->processor = &processor;
    }
}

void disconnect(message_stream_processor& processor)
{
    if (const auto endpoint = processor.in_endpoint()) {
        endpoint->processor = nullptr;
        processor.set_in_endpoint(nullptr);
    }
}

message_sender_delegate::message_sender_delegate(std::weak_ptr<message_stream_processor> processor)
    : processor_(std::move(processor))
{
}

bool message_sender_delegate::send_message(const std::byte* data, std::size_t size)
{
    const auto processor = processor_.lock();
    const auto endpoint = processor ? processor->in_endpoint() : nullptr;
    auto* out = dynamic_cast<abstract_out_endpoint*>(endpoint.get());
    if (out == nullptr) {
        spdlog::warn("chunk_processor_delegate::send_message: not transport endpoint available. cannot send message");
        return false;
    }
    return out->send_chunk(data, size);
}

}  // namespace vq::odr::transport
