#pragma once

#include "models/fluxplay/device_owned_viewstate.hpp"

#include <cstdint>
#include <string>
#include <variant>

// What the play-assist page's controls ask of a pair of play engines: the
// page shown, one parameter of the scale engine or the arpeggiator, a
// shortcut or the gate reset, or a reset of either engine. The same actions
// serve the keyboard's own engines and those of a host instance.
namespace vq::odr::renderer {

enum class scale_engine_parameter : std::uint8_t {
    enabled,
    rootnote_selected,
    scale_bank_selected,
    scale_type_selected,
    key_mapping_selected,
    scale_mode_selected,
    type_selected,
    position_selected,
};

enum class arp_engine_parameter : std::uint8_t {
    enabled,
    engine_mode,
    arp_type_selected,
    arp_rate_selected,
    arp_sequence_selected,
    arp_swing_change_by,
    arp_octaves_selected,
    arp_dynamic_change_by,
    arp_gate_change_by,
    arp_retrigger_selected,
    arp_repeat_selected,
    arp_offset_selected,
    arp_inversion_selected,
    arp_min_key_change,
    arp_max_key_change,
    arp_hold_changed,
    note_repeat_rate_selected,
    note_repeat_swing_change_by,
    note_repeat_gate_change_by,
    note_repeat_hold_changed,
};

enum class arp_engine_trigger : std::uint8_t {
    arp_shortcut_0_triggered,
    arp_shortcut_1_triggered,
    arp_shortcut_2_triggered,
    arp_shortcut_3_triggered,
    arp_gate_reset_triggered,
};

// A switch, an encoder delta (continuous parameters), a chosen number, or a
// text (host engines only).
using parameter_value = std::variant<std::monostate, bool, float, std::int32_t, std::string>;

struct scale_engine_change {
    scale_engine_parameter parameter = scale_engine_parameter::enabled;
    parameter_value value;
    friend bool operator==(const scale_engine_change&, const scale_engine_change&) = default;
};

struct arp_engine_change {
    arp_engine_parameter parameter = arp_engine_parameter::enabled;
    parameter_value value;
    friend bool operator==(const arp_engine_change&, const arp_engine_change&) = default;
};

// True resets the scale engine's part, false the arpeggiator's.
struct engine_reset {
    bool scale = false;
    friend bool operator==(engine_reset, engine_reset) = default;
};

using play_assist_action = std::variant<models::fluxplay_device_owned_viewstate, scale_engine_change,
                                        arp_engine_change, arp_engine_trigger, engine_reset>;

}  // namespace vq::odr::renderer
