#pragma once

#include "base/msgpack_support/size_prefixed_buffer.hpp"
#include "base/rpc/message.hpp"

#include <string_view>

// The replies a handler gives to a request, appended to a size-prefixed
// buffer in msgpack's shortest forms.
namespace vq::msgpack_rpc {

// [1, id, nil, []]
void pack_empty_response(msgpack_support::size_prefixed_buffer& buffer, request_id id);

// [1, id, text, nil]
void pack_error_response(msgpack_support::size_prefixed_buffer& buffer, request_id id,
                         std::string_view text);

}  // namespace vq::msgpack_rpc
