#pragma once

#include "models/codec/name_table.hpp"
#include "models/settings/settings_values.hpp"

// The wire names of the settings' enumerations, shared by the settings record
// and the MIDI templates (a key zone's own velocity curve).
namespace vq::odr::codec {

template <>
struct enum_names<pmx::settings::velocity_curve> {
    static constexpr name_list<8> names{"soft3", "soft2", "soft1", "linear", "hard1", "hard2", "hard3", "fixed"};
};

template <>
struct enum_names<pmx::settings::midi_output_port> {
    static constexpr name_list<2> names{"usb_priority", "dual"};
};

template <>
struct enum_names<midi_mappings::aftertouch_mode> {
    static constexpr name_list<3> names{"off", "channel_pressure", "poly_key_pressure"};
};

}  // namespace vq::odr::codec
