#include "models/connection/instance_info.hpp"

#include "models/codec/record_codec.hpp"

namespace vq::odr::codec {

template <>
struct enum_names<instance_type> {
    static constexpr name_list<6> names{"standalone", "vst2", "vst3", "audio_unit", "aax", "unknown"};
};

template <>
struct record_layout<instance_info> {
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{
        field{"name", &instance_info::name},
        field{"version", &instance_info::version},
        field{"type", &instance_info::type},
    };
};

}  // namespace vq::odr::codec

namespace vq::odr {

instance_info convert_instance_info(const msgpack::object& object, const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<instance_info>(object, registry);
}

void pack_instance_info(codec::record_packer& packer, const instance_info& info)
{
    codec::write_record(packer, nullptr, info);
}

}  // namespace vq::odr
