#pragma once

#include <cstdint>

namespace vq::odr::midi_mappings {
struct midi_template;
}
namespace vq::odr::pmx::settings {
class settings_model;
}

namespace vq::odr::renderer {

// The control the MIDI template editor has selected.
struct template_control_selection {
    std::uint8_t page = 0;
    // 0 the buttons; any other value the knobs.
    std::uint8_t layer = 0;
    // 1 to 8; 0 is out of range.
    std::uint8_t control = 0;
};

// Whether the selected control of `midi_template` has an assignment (its
// assignment kind): 0 for none, or for a page or control that does not exist.
std::uint8_t get_midi_template_control_property(const template_control_selection& selection,
                                                const midi_mappings::midi_template& midi_template);
// The same on the active template of the settings.
std::uint8_t get_active_midi_template_control_property(const template_control_selection& selection,
                                                       const pmx::settings::settings_model& settings);

}  // namespace vq::odr::renderer
