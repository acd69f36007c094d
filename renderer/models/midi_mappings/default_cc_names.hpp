#pragma once

#include "models/midi_mappings/midi_mappings.hpp"

#include <string>

namespace vq::odr::midi_mappings {

// The label of a control-change assignment: "CC 7", "CC 112".
std::string make_default_cc_names(const cc& assignment);

}  // namespace vq::odr::midi_mappings
