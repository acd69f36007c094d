/*
 * Takes one message from raw bytes to the dispatcher: unpack, classify as msgpack-rpc, dispatch.
 * Bytes that cannot be unpacked are reported through the stream_corrupted callback, and a value
 * that is no valid message is logged and dropped. Exceptions from the dispatcher are not caught
 * here.
 */
#include "protocol/device/message_entry.hpp"

#include "base/msgpack_support/decoding_scope.hpp"
#include "base/msgpack_support/printable_object.hpp"
#include "base/rpc/message.hpp"
#include "base/util/overloaded.hpp"

#include <spdlog/spdlog.h>

#include <variant>

namespace vq::odr::protocol::pmx {

void parse_and_dispatch(msgpack_support::message_unpacker& unpacker, msgpack_rpc::dispatcher& dispatcher,
                        std::span<const std::byte> bytes, const std::function<void()>& stream_corrupted)
{
    // Lives until the function returns, so it spans the conversion of arguments during dispatch as
    // well as the unpacking.
    const msgpack_support::decoding_scope decoding(bytes.size());
    msgpack::object value;
    try {
        value = unpacker.unpack(bytes.data(), bytes.size());
    } catch (const msgpack::unpack_error& error) {
        spdlog::critical("parse_and_dispatch: cannot unpack msgpack ({})", error.what());
        stream_corrupted();
    }
    // Starts empty, so a classification that throws ends at the same test as one that finds no
    // message.
    msgpack_rpc::message message;
    try {
        message = msgpack_rpc::classify_message(value);
    } catch (const msgpack::type_error&) {
        // A message id or method id out of range: no valid message either.
    }
    if (!message) {
        spdlog::error("parse_and_dispatch: not a valid msgpack_rpc command: {}",
                      msgpack_support::printable_object(value));
        return;
    }
    // Methods given by name and by id both go to handle_notify. Other message kinds are only
    // logged, so a request gets no response.
    std::visit(util::overloaded{
                   [&](const msgpack_rpc::notification& n) { dispatcher.handle_notify(n.method, n.params); },
                   [&](const msgpack_rpc::id_notification& n) { dispatcher.handle_notify(n.method, n.params); },
                   [](const auto&) { spdlog::error("parse_and_dispatch: unexpected command"); },
               },
               *message);
}

}  // namespace vq::odr::protocol::pmx
