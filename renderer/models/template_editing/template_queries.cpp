/*
 * Read-only lookups in a template's pages, two setters that each move one end of a range against
 * the other end, and the table that turns a velocity curve into its label. The functions keep no
 * state and do not call each other. The setters write only the end they are named for, so the
 * other end acts as the fixed limit.
 */
#include "models/template_editing/template_queries.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace vq::odr::midi_mappings {

bool midi_template_knob_present(const midi_template& midi_template, std::size_t page, std::size_t knob)
{
    return page < midi_template.pages.size() && knob < controls_per_page &&
           midi_template.pages[page].knobs[knob].has_value();
}

bool midi_template_button_present(const midi_template& midi_template, std::size_t page, std::size_t button)
{
    if (page >= midi_template.pages.size() || button >= controls_per_page) {
        return false;
    }
    // The reference is taken only after the page index has passed its check; the optional array is
    // tested before it is indexed.
    const auto& buttons = midi_template.pages[page].buttons;
    return buttons && (*buttons)[button].has_value();
}

// Computed in int so that a range at the end of 16 bits stays inside them.
void range_set_min(range& range, std::int16_t value)
{
    constexpr int lowest = std::numeric_limits<std::int16_t>::min();
    // With max at -32768 the limit is -32769, which the outer max lifts back to -32768, so both
    // ends are then equal instead of the minimum wrapping round to 32767.
    range.min = static_cast<std::int16_t>(std::max(std::min<int>(value, range.max - 1), lowest));
}

void range_set_max(range& range, std::int16_t value)
{
    constexpr int highest = std::numeric_limits<std::int16_t>::max();
    range.max = static_cast<std::int16_t>(std::min(std::max<int>(value, range.min + 1), highest));
}

}  // namespace vq::odr::midi_mappings

namespace vq::odr::pmx::settings {

std::string_view velocity_curve_display_name(velocity_curve curve)
{
    // Indexed by the enumerator's value, so the names must stay in the order of the curves.
    static constexpr std::array<std::string_view, 8> names{"Soft 3", "Soft 2", "Soft 1", "Linear",
                                                           "Hard 1", "Hard 2", "Hard 3", "Fixed"};
    const auto index = static_cast<std::size_t>(curve);
    return index < names.size() ? names[index] : std::string_view{};
}

}  // namespace vq::odr::pmx::settings
