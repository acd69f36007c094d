#pragma once

#include "models/midi_mappings/midi_template.hpp"

#include <cstdint>
#include <string>

// Defaults and short names for editing MIDI templates. When the user picks
// another kind of assignment or behaviour, the editor replaces the value with
// the default of the new kind; `kind` is the index of the alternative in its
// variant. Stateless free functions without failures.
namespace vq::odr::midi_mappings {

// "CC 7", "PB", "PC" or "NO" by the assignment's alternative.
std::string assignment_short_name(const control_change_assignment& knob_assignment);
std::string assignment_short_name(const note_assignment& button_assignment);

std::uint8_t keyzone_midi_channel(const midi_template_keyzone& zone);
// Stores the low 8 bits of `channel`; returns `zone`.
midi_template_keyzone& set_keyzone_midi_channel(midi_template_keyzone& zone, unsigned channel);

// Kind 1 pitch bend, 2 program change, any other controller 1 (wheels) or 11.
channel_assignment default_wheel_assignment(std::uint8_t kind);
channel_assignment default_touchstrip_assignment(std::uint8_t kind);
channel_assignment default_pedal_continuous_assignment(std::uint8_t kind);
// Kind 0: controller 64 for the tip, 65 for the ring; any other program change.
control_change_assignment default_pedal_switch_assignment(std::uint8_t kind, bool tip);
// 0 toggle, 1 gate, 2 trigger, 3 and above increment.
button_behaviour default_button_behaviour(std::uint8_t kind);

pedal_continuous_configuration default_pedal_continuous_configuration();
pedal_switch_configuration default_pedal_switch_configuration();

// Page `page_index` of the default template: knobs on controllers 14 + 8 ×
// index onwards, buttons on controllers 112 to 119, all white toggles.
midi_template_page make_default_midi_template_page(int page_index);

}  // namespace vq::odr::midi_mappings
