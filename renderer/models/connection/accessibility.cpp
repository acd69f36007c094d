#include "models/connection/accessibility.hpp"

#include "models/codec/record_codec.hpp"

#include <cstddef>

namespace vq::odr::codec {

using namespace protocol;

template <>
struct record_layout<accessibility_status> {
    static constexpr std::tuple fields{field{"connected", &accessibility_status::connected}};
};

template <>
struct enum_names<accessibility_command> {
    static constexpr name_list<10> names{
        "unknown",           "connect",           "disconnect",         "toggle_training_mode", "create_zone",
        "set_control_data",  "set_control_state", "clear_control_data", "switch_layer",         "trigger_speech",
    };
};

template <>
struct enum_names<accessibility_control_state> {
    static constexpr name_list<6> names{"NO_STATE", "OFF", "ON", "DISABLED", "FOCUSED", "INACTIVE"};
};

template <>
struct alternative_names<accessibility_data> {
    static constexpr name_list<6> names{"no_data",    "zone_data", "control_data", "control_state_data",
                                        "layer_data", "control"};
};

template <>
struct record_layout<accessibility_zone_data> {
    using record = accessibility_zone_data;
    static constexpr std::tuple fields{
        field{"zone_id", &record::zone_id},
        field{"name", &record::name},
        field{"description", &record::description},
    };
};

template <>
struct record_layout<accessibility_control_data> {
    using record = accessibility_control_data;
    static constexpr std::tuple fields{
        field{"zone_id", &record::zone_id}, field{"control_id", &record::control_id},
        field{"layer", &record::layer},     field{"row", &record::row},
        field{"level", &record::level},     field{"text", &record::text},
    };
};

template <>
struct record_layout<accessibility_control_state_data> {
    using record = accessibility_control_state_data;
    static constexpr std::tuple fields{
        field{"zone_id", &record::zone_id},
        field{"control_id", &record::control_id},
        field{"layer", &record::layer},
        field{"control_state", &record::control_state},
    };
};

template <>
struct record_layout<accessibility_layer_data> {
    static constexpr std::tuple fields{field{"layer", &accessibility_layer_data::layer}};
};

template <>
struct record_layout<accessibility_control> {
    static constexpr std::tuple fields{
        field{"zone_id", &accessibility_control::zone_id},
        field{"control_id", &accessibility_control::control_id},
    };
};

template <>
struct record_layout<accessibility_event> {
    static constexpr std::tuple fields{
        field{"command", &accessibility_event::command},
        field{"data", &accessibility_event::data},
    };
};

}  // namespace vq::odr::codec

namespace vq::odr::protocol {

namespace {

template <typename E>
std::string_view name_of(E value)
{
    const auto& names = codec::enum_names<E>::names;
    const auto position = static_cast<std::size_t>(value);
    return position < names.size() ? names[position] : std::string_view("unknown");
}

}  // namespace

std::string_view accessibility_control_state_name(accessibility_control_state state)
{
    return name_of(state);
}

std::string_view accessibility_command_name(accessibility_command command)
{
    return name_of(command);
}

accessibility_status convert_accessibility_status(const msgpack::object& object,
                                                  const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<accessibility_status>(object, registry);
}

void pack_accessibility_event(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                              const accessibility_event& event)
{
    codec::write_record(packer, registry, event);
}

}  // namespace vq::odr::protocol
