#pragma once

#include "base/msgpack_support/message_unpacker.hpp"
#include "base/rpc/dispatcher.hpp"

#include <cstddef>
#include <functional>
#include <span>

// The entry of one message, the same at both ends of the host protocol.
namespace vq::odr::protocol::pmx {

// Unpacks `bytes` within the decoding budget of their size; bytes that are no
// whole msgpack value are logged, reported to `stream_corrupted` and read as
// nil. A notification (by method name or id) goes to `dispatcher`; anything
// else is logged and dropped: neither end answers a request.
void parse_and_dispatch(msgpack_support::message_unpacker& unpacker, msgpack_rpc::dispatcher& dispatcher,
                        std::span<const std::byte> bytes, const std::function<void()>& stream_corrupted);

}  // namespace vq::odr::protocol::pmx
