#pragma once

#include "base/rpc/tagged_value.hpp"

#include <msgpack.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

// The msgpack-rpc message kinds as they travel in one message frame:
//   request       [0, message id, method, params]
//   response      [1, message id, error, result]
//   notification  [2, method, params]
// The method is a name (STR) or a 16-bit method id from the symbol registry.
namespace vq::msgpack_rpc {

struct request_id_tag {};
using request_id = tagged_value<std::uint32_t, request_id_tag>;

// The id under which a handler serves a notification: it never replies.
inline constexpr request_id notification_marker{0xFFFFFFFF};

// The objects point into the unpacked message and live as long as it does.
struct request {
    request_id id;
    std::string_view method;
    msgpack::object params;
};

struct response {
    request_id id;
    msgpack::object error;
    msgpack::object result;
};

struct notification {
    std::string_view method;
    msgpack::object params;
};

struct id_request {
    request_id id;
    std::uint16_t method;
    msgpack::object params;
};

struct id_notification {
    std::uint16_t method;
    msgpack::object params;
};

using message = std::optional<std::variant<request, response, notification, id_request, id_notification>>;

// The kind of one unpacked value, or nothing when it is no msgpack-rpc
// message. Throws msgpack::type_error when a message id or method id is
// negative or not below 2^32 (only the low 16 bits of a method id are used).
message classify_message(const msgpack::object& object);

}  // namespace vq::msgpack_rpc
