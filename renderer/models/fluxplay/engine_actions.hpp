#pragma once

#include <cstdint>

// What a control changes or triggers in a pair of play engines, the scale
// engine and the arpeggiator: the same for the keyboard's own engines and
// for those of a host instance, to which the values travel by name.
namespace vq::odr::models {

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

}  // namespace vq::odr::models
