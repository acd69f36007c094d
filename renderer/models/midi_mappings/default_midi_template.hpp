#pragma once

#include "models/midi_mappings/midi_template.hpp"

namespace vq::odr::midi_mappings {

// The built-in "Default MIDI Template": two pages (knobs on controllers 14 to
// 29, white toggle buttons on 112 to 119), both wheels, the touch strip, a
// switch sustain pedal, an expression pedal, two unassigned pedal inputs and
// one key zone over the whole keybed, all on MIDI channel 1.
midi_template make_default_midi_template();

}  // namespace vq::odr::midi_mappings
