/*
 * Supplies the default button colour, controller labels and bounds-checked lookups that tell
 * whether a control is assigned.
 */
#include "models/midi_mappings/default_cc_names.hpp"
#include "models/midi_mappings/midi_template.hpp"

#include <fmt/format.h>

namespace vq::odr::midi_mappings {

vq::symbol default_button_color()
{
    // Created on the first call and copied from then on, so the name is interned once.
    static const vq::symbol white("White");
    return white;
}

std::string make_default_cc_names(const cc& assignment)
{
    return fmt::format("CC {}", unsigned{assignment.midi_cc_number});
}

std::uint8_t midi_template::knob_assignment_kind(std::size_t page, std::size_t control) const
{
    // Must come before the indexing below, which checks nothing itself.
    if (page >= pages.size() || control >= controls_per_page) {
        return 0;
    }
    return pages[page].knobs[control].has_value() ? 1 : 0;
}

std::uint8_t midi_template::button_assignment_kind(std::size_t page, std::size_t control) const
{
    if (page >= pages.size() || control >= controls_per_page || !pages[page].buttons) {
        return 0;
    }
    // Tells assigned from unassigned only; the result is not the index of the assignment's
    // alternative.
    return (*pages[page].buttons)[control].has_value() ? 1 : 0;
}

}  // namespace vq::odr::midi_mappings
