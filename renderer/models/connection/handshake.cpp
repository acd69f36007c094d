#include "models/connection/handshake.hpp"

#include "models/codec/record_codec.hpp"

namespace vq::odr::codec {

// The version text; a BIN is refused.
template <>
struct field_codec<semver::version> {
    static void read(const msgpack::object& object, const symbol_registry*, semver::version& field)
    {
        if (object.type != msgpack::type::STR) {
            throw msgpack::type_error();
        }
        field = semver::version::from_string({object.via.str.ptr, object.via.str.size});
    }
    static void write(record_packer& packer, const symbol_registry*, const semver::version& field)
    {
        detail::pack_text(packer, field.to_string());
    }
};

template <>
struct record_layout<protocol::pmx::handshake> {
    using record = protocol::pmx::handshake;
    static constexpr key_form keys = key_form::text_only;
    static constexpr missing_key missing = missing_key::refuse;
    static constexpr std::tuple fields{
        field{"host_protocol_version", &record::host_protocol_version},
        field{"symbol_registry", &record::symbol_registry},
        field{"agent_version", &record::agent_version},
        field{"utc_clock", &record::utc_clock},
        field{"disable_heartbeat_validation", &record::disable_heartbeat_validation},
    };
};

template <>
struct record_layout<protocol::pmx::handshake_asset> {
    using record = protocol::pmx::handshake_asset;
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{
        field{"size", &record::size},
        field{"checksum", &record::checksum},
    };
};

template <>
struct record_layout<protocol::pmx::handshake_reply> {
    using record = protocol::pmx::handshake_reply;
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{
        field{"device_protocol_version", &record::device_protocol_version},
        field{"total_asset_space", &record::total_asset_space},
        field{"assets", &record::assets},
        field{"os_version", &record::os_version},
        field{"firmware_version", &record::firmware_version},
        field{"renderer_version", &record::renderer_version},
        field{"hw_model", &record::hw_model},
    };
};

}  // namespace vq::odr::codec

namespace vq::odr::protocol::pmx {

handshake convert_handshake(const msgpack::object& object, const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<handshake>(object, registry);
}

void pack_handshake_reply(codec::record_packer& packer, const handshake_reply& reply)
{
    codec::write_record(packer, nullptr, reply);
}

handshake_reply convert_handshake_reply(const msgpack::object& object)
{
    return codec::read_record<handshake_reply>(object, nullptr);
}

}  // namespace vq::odr::protocol::pmx
