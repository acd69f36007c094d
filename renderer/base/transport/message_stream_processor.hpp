#pragma once

#include "base/transport/message_listener.hpp"
#include "base/transport/self_healing_stream_parser.hpp"

#include <boost/asio/io_context.hpp>

#include <memory>
#include <mutex>

namespace vq::odr::transport {

class abstract_in_endpoint;

// Connects the chunks of one endpoint to the listener of its messages: each
// chunk is cut into frames by a self-healing parser, and every completed
// payload reaches the listener on the same call stack, in order.
class alignas(64) message_stream_processor : public abstract_chunk_processor,
                                             private self_healing_stream_parser {
public:
    // The self-healing timing is the product's unless a test shortens it.
    explicit message_stream_processor(boost::asio::io_context& loop, timing settings = {});
    ~message_stream_processor() override;

    void process_chunk(const std::byte* data, std::size_t size) override;

    // Must be set before the first chunk arrives.
    void set_listener(std::shared_ptr<abstract_message_listener> listener);

    // The endpoint that delivers chunks and through which replies leave; set
    // and cleared by the transport on its thread, read by senders on theirs.
    void set_in_endpoint(std::shared_ptr<abstract_in_endpoint> endpoint);
    std::shared_ptr<abstract_in_endpoint> in_endpoint() const;

    using self_healing_stream_parser::timing;
    using stream_parser::buffer_capacity;
    using stream_parser::frame_in_progress;

private:
    void on_message(const std::byte* data, std::size_t size) override;

    mutable std::mutex in_endpoint_mutex_;
    std::shared_ptr<abstract_in_endpoint> in_endpoint_;
    std::shared_ptr<abstract_message_listener> listener_;
};

// The processor built into the host-data endpoint.
class message_stream_converter : public message_stream_processor {
public:
    using message_stream_processor::message_stream_processor;
};

}  // namespace vq::odr::transport
