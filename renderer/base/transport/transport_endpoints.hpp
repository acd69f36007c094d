#pragma once

#include "base/transport/message_listener.hpp"
#include "base/transport/message_stream_processor.hpp"

#include <cstddef>
#include <memory>

// The endpoints of the host-data transport: where outgoing bytes go, where
// incoming chunks come from, and how a processor and its endpoint are tied.
namespace vq::odr::transport {

// Writes bytes to the peer as they are.
class abstract_out_endpoint {
public:
    virtual ~abstract_out_endpoint() = default;
    // True when every byte went out; a failure is logged by the endpoint.
    virtual bool send_chunk(const std::byte* data, std::size_t size) = 0;
};

// Delivers the chunks it reads to its processor.
class abstract_in_endpoint {
public:
    virtual ~abstract_in_endpoint() = default;

    // The processor connected to this endpoint (not owned), or none.
    abstract_chunk_processor* processor = nullptr;
};

class abstract_transport_endpoint : public abstract_out_endpoint, public abstract_in_endpoint {};

// Sends one whole frame: the length word and its payload.
class abstract_message_sender {
public:
    virtual ~abstract_message_sender() = default;
    // True when the whole frame went out.
    virtual bool send_message(const std::byte* data, std::size_t size) = 0;
};

// Ties `processor` to `endpoint` both ways: the processor holds the endpoint
// (releasing the previous one) and the endpoint points back at the processor.
void connect(message_stream_processor& processor, std::shared_ptr<abstract_in_endpoint> endpoint);
// Undoes connect; nothing when the processor has no endpoint.
void disconnect(message_stream_processor& processor);

// The sender handed to the host protocol: writes each frame to the transport
// endpoint that the processor is connected to. It refers to the processor
// without keeping it alive; once the processor is gone, or while it has no
// endpoint, frames are dropped with a warning and reported as not sent. Any
// thread.
class message_sender_delegate final : public abstract_message_sender {
public:
    explicit message_sender_delegate(std::weak_ptr<message_stream_processor> processor);

    bool send_message(const std::byte* data, std::size_t size) override;

private:
    std::weak_ptr<message_stream_processor> processor_;
};

}  // namespace vq::odr::transport
