/*
 * Looks up the assignment kind behind an editor selection, turning its one-based control number
 * into the template's zero-based index; the second function runs the same lookup on the settings'
 * active template.
 */
#include "clients/utilities/template_control_property.hpp"

#include "models/midi_mappings/midi_template.hpp"
#include "models/settings/settings_model.hpp"

namespace vq::odr::renderer {

std::uint8_t get_midi_template_control_property(const template_control_selection& selection,
                                                const midi_mappings::midi_template& midi_template)
{
    // Control 0 has to leave here, because subtracting 1 from it would wrap around to a huge
    // index. Control 8, for example, becomes index 7.
    if (selection.control == 0) {
        return 0;
    }
    const std::size_t control = selection.control - 1U;
    return selection.layer != 0 ? midi_template.knob_assignment_kind(selection.page, control)
                                : midi_template.button_assignment_kind(selection.page, control);
}

std::uint8_t get_active_midi_template_control_property(const template_control_selection& selection,
                                                       const pmx::settings::settings_model& settings)
{
    return get_midi_template_control_property(selection, settings.get_data().find_active_midi_template());
}

}  // namespace vq::odr::renderer
