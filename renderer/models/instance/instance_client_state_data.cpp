#include "models/instance/instance_client_state_data.hpp"

#include "models/codec/record_codec.hpp"

namespace vq::odr::codec {

using namespace pmx::instance;

template <>
struct enum_names<transport_state> {
    static constexpr name_list<3> names{"stopped", "paused", "playing"};
};

template <>
struct enum_names<recording_state> {
    static constexpr name_list<3> names{"off", "armed", "recording"};
};

template <>
struct enum_names<toggle_state> {
    static constexpr name_list<3> names{"disabled", "off", "on"};
};

template <>
struct enum_names<instance_page> {
    static constexpr name_list<4> names{"browser", "mixer", "parameter", "fluxplay"};
};

template <>
struct record_layout<transport_section_state> {
    using record = transport_section_state;
    static constexpr std::tuple fields{
        field{"transport", &record::transport}, field{"recording", &record::recording},
        field{"metro", &record::metro},         field{"loop", &record::loop},
        field{"tap_tempo", &record::tap_tempo}, field{"count_in", &record::count_in},
    };
};

template <>
struct record_layout<undo_state> {
    static constexpr std::tuple fields{field{"can_undo", &undo_state::can_undo},
                                       field{"can_redo", &undo_state::can_redo}};
};

template <>
struct record_layout<quantize_state> {
    static constexpr std::tuple fields{field{"can_quantize", &quantize_state::can_quantize},
                                       field{"can_quantize_half", &quantize_state::can_quantize_half}};
};

template <>
struct record_layout<host_owned_instance_client_state_data> {
    using record = host_owned_instance_client_state_data;
    static constexpr std::tuple fields{
        field{"transport_section_state", &record::transport_section_state},
        field{"undo_state", &record::undo_state},
        field{"current_preset_name", &record::current_preset_name},
        field{"current_track_name", &record::current_track_name},
        field{"current_track_number", &record::current_track_number},
        field{"status_message", &record::status_message},
        field{"tempo", &record::tempo},
        field{"dawcontrol_plugin_identifier", &record::dawcontrol_plugin_identifier},
        field{"master_volume", &record::master_volume},
        field{"active_keyswitch", &record::active_keyswitch},
        field{"fluxplay_enabled", &record::fluxplay_enabled},
        field{"browser_enabled", &record::browser_enabled},
        field{"quantize_state", &record::quantize_state},
    };
};

template <>
struct record_layout<device_owned_instance_client_state_data> {
    using record = device_owned_instance_client_state_data;
    static constexpr std::tuple fields{field{"page", &record::page},
                                       field{"has_keyglow_focus", &record::has_keyglow_focus}};
};

}  // namespace vq::odr::codec

namespace vq::odr::pmx::instance {

host_owned_instance_client_state_data convert_host_owned_instance_client_state_data(
    const msgpack::object& object, const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<host_owned_instance_client_state_data>(object, registry);
}

void pack_host_owned_instance_client_state_data(codec::record_packer& packer,
                                                const msgpack_support::symbol_registry* registry,
                                                const host_owned_instance_client_state_data& state)
{
    codec::write_record(packer, registry, state);
}

void pack_device_owned_instance_client_state_data(codec::record_packer& packer,
                                                  const msgpack_support::symbol_registry* registry,
                                                  const device_owned_instance_client_state_data& state)
{
    codec::write_record(packer, registry, state);
}

}  // namespace vq::odr::pmx::instance
