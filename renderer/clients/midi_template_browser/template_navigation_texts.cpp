#include "clients/midi_template_browser/template_navigation_texts.hpp"

#include <string>

namespace vq::odr::renderer {

void update_template_navigation_texts(const odr::pmx::settings::settings_model_data& settings,
                                      accessibility_hub& accessibility)
{
    const auto& templates = settings.midi_templates;
    const std::size_t active = settings.get_active_midi_template_index().value_or(0);
    std::string next = "Next template: ";
    if (active + 1 < templates.size()) {
        next += templates[active + 1].template_name;
    }
    std::string previous = "Previous template: ";
    if (active > 0 && active <= templates.size()) {
        previous += templates[active - 1].template_name;
    }
    accessibility.update_control_data(make_client_action_key(client_action_kind::button_preset_next), next);
    accessibility.update_control_data(make_client_action_key(client_action_kind::button_preset_previous), previous);
}

void reset_template_navigation_texts(accessibility_hub& accessibility)
{
    accessibility.update_control_data(make_client_action_key(client_action_kind::button_preset_next), "Next");
    accessibility.update_control_data(make_client_action_key(client_action_kind::button_preset_previous), "Previous");
}

}  // namespace vq::odr::renderer
