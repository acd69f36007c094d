#pragma once

#include "vqcore/symbol.hpp"

#include <cstdint>
#include <optional>

// The control ids of a MIDI template's pedal and wheel tables, as indexes.
namespace vq::odr::renderer {

inline constexpr std::uint8_t pedal_count = 4;

// "PedalSustain" 0, "PedalExpression" 1, "PedalAssign1" 2, "PedalAssign2" 3.
std::optional<std::uint8_t> pedal_index_from_symbol(vq::symbol pedal);
// "Pitchbend" 0, "Modulation" 1.
std::optional<std::uint8_t> wheel_index_from_symbol(vq::symbol wheel);
// The symbol of pedal `index` (0 to 3).
vq::symbol pedal_symbol(std::uint8_t index);

}  // namespace vq::odr::renderer
