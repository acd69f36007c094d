/*
 * Supplies the fallback LED colour and builds the factory settings, which take the record's member
 * defaults and then change the two brightnesses and the template list.
 */
#include "models/midi_mappings/default_midi_template.hpp"
#include "models/settings/settings_model_data.hpp"

namespace vq::odr::pmx::settings {

vq::symbol settings_model_data::default_global_led_color()
{
    static const vq::symbol blue("Blue");
    return blue;
}

settings_model_data make_default_settings_model_data()
{
    settings_model_data settings;
    settings.led_brightness = 0.5F;
    settings.display_brightness = 0.5F;
    settings.midi_templates.push_back(midi_mappings::make_default_midi_template());
    // Read back from the stored template, so the name matches an entry and the active lookup
    // succeeds.
    settings.active_midi_template = settings.midi_templates.front().template_name;
    return settings;
}

}  // namespace vq::odr::pmx::settings
