#pragma once

#include <cstddef>

namespace vq::odr::transport {

// Receives the chunks of bytes that an endpoint reads.
class abstract_chunk_processor {
public:
    virtual ~abstract_chunk_processor() = default;
    virtual void process_chunk(const std::byte* data, std::size_t size) = 0;
};

// Receives whole message payloads (one msgpack value each, without the
// length word).
class abstract_message_listener {
public:
    virtual ~abstract_message_listener() = default;
    virtual void on_message(const std::byte* data, std::size_t size) = 0;
};

}  // namespace vq::odr::transport
