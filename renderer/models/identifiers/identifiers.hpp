#pragma once

#include "base/rpc/message.hpp"
#include "models/codec/field_codec.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The numeric identifiers that the host chooses and the device keeps: each a
// distinct type over its integer, ordered and formatted as the number. On the
// wire they are plain unsigned integers, refused when they do not fit.
// Records that name pictures are templates over the picture type: the device
// reads them with device_asset_id, the host side writes them with file_asset.
namespace vq::odr {

struct parameter_id_tag {};
// A plug-in parameter: the key of a page's parameter map and the target of
// value updates.
using parameter_id = msgpack_rpc::tagged_value<std::uint32_t, parameter_id_tag>;

}  // namespace vq::odr

namespace vq::odr::protocol {

struct device_asset_id_tag {};
// A picture that the agent stored on the device with "assets_add".
using device_asset_id = msgpack_rpc::tagged_value<std::uint64_t, device_asset_id_tag>;

namespace host_models {

// The SHA-256 of a picture's bytes, byte 0 first: the name under which both
// sides store it.
using asset_checksum = std::array<std::byte, 32>;

// A picture as the host side of the protocol knows it: the checksum of a
// picture in the host's own store, which the host's mirror stores on the
// device and names by the device's id when it sends the record; or, without
// a checksum, the device's id as given.
struct file_asset {
    std::optional<std::uint64_t> id = std::nullopt;
    std::optional<asset_checksum> checksum = std::nullopt;

    friend bool operator==(const file_asset&, const file_asset&) = default;
};

}  // namespace host_models

}  // namespace vq::odr::protocol

namespace vq::odr::codec {

// Written as its id; one that has none yet as the id with all bits set. The
// device never sends pictures back, so there is no reader.
template <>
struct field_codec<protocol::host_models::file_asset> {
    static constexpr std::uint64_t no_id = 0xFFFFFFFFFFFFFFFF;
    static void write(record_packer& packer, const symbol_registry*, const protocol::host_models::file_asset& field)
    {
        packer.pack(field.id.value_or(no_id));
    }
};

template <typename Value, typename Tag>
struct field_codec<msgpack_rpc::tagged_value<Value, Tag>> {
    using id = msgpack_rpc::tagged_value<Value, Tag>;
    static void read(const msgpack::object& object, const symbol_registry*, id& field)
    {
        field = id(object.as<Value>());
    }
    static void write(record_packer& packer, const symbol_registry*, id field) { packer.pack(field.value()); }
};

// An identifier has no empty value of its own: absent is nil.
template <typename Value, typename Tag>
struct field_codec<std::optional<msgpack_rpc::tagged_value<Value, Tag>>> {
    using id = msgpack_rpc::tagged_value<Value, Tag>;
    static void read(const msgpack::object& object, const symbol_registry*, std::optional<id>& field)
    {
        if (object.type == msgpack::type::NIL) {
            field.reset();
        } else {
            field = id(object.as<Value>());
        }
    }
    static void write(record_packer& packer, const symbol_registry*, const std::optional<id>& field)
    {
        if (field) {
            packer.pack(field->value());
        } else {
            packer.pack_nil();
        }
    }
};

}  // namespace vq::odr::codec
