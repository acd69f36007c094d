#pragma once

#include "models/midi_mappings/midi_template.hpp"
#include "models/settings/settings_values.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Questions the MIDI template editor asks of a template, and the clamps that
// keep a continuous range's minimum below its maximum.
namespace vq::odr::midi_mappings {

// False for a page or knob past the template's.
bool midi_template_knob_present(const midi_template& midi_template, std::size_t page, std::size_t knob);
// False also when the page has no buttons.
bool midi_template_button_present(const midi_template& midi_template, std::size_t page, std::size_t button);

// Stores the smaller of `value` and max - 1 as the minimum.
void range_set_min(range& range, std::int16_t value);
// Stores the larger of `value` and min + 1 as the maximum.
void range_set_max(range& range, std::int16_t value);

}  // namespace vq::odr::midi_mappings

namespace vq::odr::pmx::settings {

// "Soft 3" ... "Linear" ... "Fixed"; empty for a value outside the curves.
std::string_view velocity_curve_display_name(velocity_curve curve);

}  // namespace vq::odr::pmx::settings
