#include "base/rpc/responses.hpp"

#include <msgpack.hpp>

namespace vq::msgpack_rpc {

namespace {

constexpr std::uint8_t response_kind = 1;

}  // namespace

void pack_empty_response(msgpack_support::size_prefixed_buffer& buffer, request_id id)
{
    msgpack::packer<msgpack_support::size_prefixed_buffer> packer(buffer);
    packer.pack_array(4);
    packer.pack_uint8(response_kind);
    packer.pack_uint32(id.value());
    packer.pack_nil();
    packer.pack_array(0);
}

void pack_error_response(msgpack_support::size_prefixed_buffer& buffer, request_id id,
                         std::string_view text)
{
    msgpack::packer<msgpack_support::size_prefixed_buffer> packer(buffer);
    packer.pack_array(4);
    packer.pack_uint8(response_kind);
    packer.pack_uint32(id.value());
    packer.pack_str(static_cast<std::uint32_t>(text.size()));
    packer.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
    packer.pack_nil();
}

}  // namespace vq::msgpack_rpc
