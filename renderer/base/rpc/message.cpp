#include "base/rpc/message.hpp"

namespace vq::msgpack_rpc {

namespace {

enum kind : std::uint64_t { request_kind = 0, response_kind = 1, notification_kind = 2 };

bool is_integer(const msgpack::object& object)
{
    return object.type == msgpack::type::POSITIVE_INTEGER ||
           object.type == msgpack::type::NEGATIVE_INTEGER;
}

bool is_str(const msgpack::object& object)
{
    return object.type == msgpack::type::STR;
}

std::string_view text_of(const msgpack::object& object)
{
    return {object.via.str.ptr, object.via.str.size};
}

// Method ids travel as unsigned 32-bit numbers; only the low 16 bits count.
std::uint16_t method_id_of(const msgpack::object& object)
{
    return static_cast<std::uint16_t>(object.as<std::uint32_t>());
}

request_id request_id_of(const msgpack::object& object)
{
    return request_id(object.as<std::uint32_t>());
}

message classify_request(const msgpack::object* e, std::uint32_t size)
{
    if (size != 4 || !is_integer(e[1])) {
        return std::nullopt;
    }
    const request_id id = request_id_of(e[1]);
    if (is_str(e[2])) {
        return request{id, text_of(e[2]), e[3]};
    }
    if (is_integer(e[2])) {
        return id_request{id, method_id_of(e[2]), e[3]};
    }
    return std::nullopt;
}

message classify_response(const msgpack::object* e, std::uint32_t size)
{
    if (size != 4 || !is_integer(e[1])) {
        return std::nullopt;
    }
    return response{request_id_of(e[1]), e[2], e[3]};
}

message classify_notification(const msgpack::object* e, std::uint32_t size)
{
    if (size != 3) {
        return std::nullopt;
    }
    if (is_str(e[1])) {
        return notification{text_of(e[1]), e[2]};
    }
    if (is_integer(e[1])) {
        return id_notification{method_id_of(e[1]), e[2]};
    }
    return std::nullopt;
}

}  // namespace

message classify_message(const msgpack::object& object)
{
    if (object.type != msgpack::type::ARRAY || object.via.array.size == 0) {
        return std::nullopt;
    }
    const msgpack::object* elements = object.via.array.ptr;
    const std::uint32_t size = object.via.array.size;
    if (elements[0].type != msgpack::type::POSITIVE_INTEGER) {
        return std::nullopt;  // not an integer, or a negative kind
    }
    switch (elements[0].via.u64) {
    case request_kind:
        return classify_request(elements, size);
    case response_kind:
        return classify_response(elements, size);
    case notification_kind:
        return classify_notification(elements, size);
    default:
        return std::nullopt;
    }
}

}  // namespace vq::msgpack_rpc
