#pragma once

#include "device/accessibility/accessibility_hub.hpp"
#include "models/settings/settings_model_data.hpp"

// What the screen reader says for the preset buttons while the templates are
// stepped through with them. Event thread.
namespace vq::odr::renderer {

// "Next template: " and "Previous template: " with the name of the template
// after and before the active one (nothing after the colon at either end).
void update_template_navigation_texts(const odr::pmx::settings::settings_model_data& settings,
                                      accessibility_hub& accessibility);
// Back to "Next" and "Previous".
void reset_template_navigation_texts(accessibility_hub& accessibility);

}  // namespace vq::odr::renderer
