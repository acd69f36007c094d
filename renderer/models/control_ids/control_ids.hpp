#pragma once

#include "vqcore/symbol.hpp"

#include <cstddef>

// The interned control ids that key a MIDI template's wheel, touch strip and
// pedal tables. Each table is built once, on first use; an index outside it
// throws std::out_of_range.
namespace vq::odr::renderer {

// 0 "Pitchbend", 1 "Modulation".
vq::symbol wheel_control_ids(std::size_t index);

// 0 "TouchStrip".
vq::symbol touchstrip_control_ids(std::size_t index);

}  // namespace vq::odr::renderer

namespace vq::odr::renderer::pmx_mk3 {

// The pedal inputs: 0 "PedalSustain", 1 "PedalExpression", 2 "PedalAssign1",
// 3 "PedalAssign2".
vq::symbol pedal_connected_property(std::size_t index);

}  // namespace vq::odr::renderer::pmx_mk3
