/*
 * Assembles the built-in template from the page and pedal defaults, adding the wheel and touch
 * strip mappings itself.
 */
#include "models/midi_mappings/default_midi_template.hpp"

#include "models/control_ids/control_ids.hpp"
#include "models/midi_mappings/assignment_defaults.hpp"

namespace vq::odr::midi_mappings {

midi_template make_default_midi_template()
{
    using renderer::pmx_mk3::pedal_connected_property;

    midi_template result;
    // The position in the list is the page number, so page 0 must be pushed first.
    result.pages.push_back(make_default_midi_template_page(0));
    result.pages.push_back(make_default_midi_template_page(1));
    result.keyboard_assignments.push_back(midi_template_keyzone{});

    result.pedal_assignments[pedal_connected_property(0)] = default_pedal_switch_configuration();
    result.pedal_assignments[pedal_connected_property(1)] = default_pedal_continuous_configuration();
    // Assigning nullopt still creates the entry, so an unassigned input is a key with an empty
    // value and not a missing key.
    result.pedal_assignments[pedal_connected_property(2)] = std::nullopt;
    result.pedal_assignments[pedal_connected_property(3)] = std::nullopt;

    result.wheel_assignments[renderer::wheel_control_ids(1)] = continuous_mapping{cc{0, 1}, range{0, 127}};
    // Pitch bend has 14 bits, hence the maximum of 16383 where the controllers stop at 127.
    result.wheel_assignments[renderer::wheel_control_ids(0)] = continuous_mapping{pitch_bend{0}, range{0, 16383}};
    result.touchstrip_assignments[renderer::touchstrip_control_ids(0)] = continuous_mapping{cc{0, 11}, range{0, 127}};

    result.template_name = "Default MIDI Template";
    return result;
}

}  // namespace vq::odr::midi_mappings
