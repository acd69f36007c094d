#pragma once

#include "vqcore/symbol.hpp"

#include <cstddef>
#include <cstdint>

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

// The keyboard's pedal inputs: 0 "PedalSustain", 1 "PedalExpression",
// 2 "PedalAssign1", 3 "PedalAssign2".
struct pedal_entry {
    std::uint8_t index = 0;
    vq::symbol symbol;
};
const pedal_entry& pedal_table_entry(std::size_t index);

// The symbol of pedal input `index`.
vq::symbol pedal_connected_property(std::size_t index);

}  // namespace vq::odr::renderer::pmx_mk3
