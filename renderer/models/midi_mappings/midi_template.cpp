#include "models/midi_mappings/default_cc_names.hpp"
#include "models/midi_mappings/midi_template.hpp"

#include <fmt/format.h>

namespace vq::odr::midi_mappings {

vq::symbol default_button_color()
{
    static const vq::symbol white("White");
    return white;
}

std::string make_default_cc_names(const cc& assignment)
{
    return fmt::format("CC {}", unsigned{assignment.midi_cc_number});
}

}  // namespace vq::odr::midi_mappings
