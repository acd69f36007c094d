#pragma once

#include "kestrel2/controller/leds.hpp"

#include <cstdint>

namespace VQ::Kestrel2::ModelDevices {

// Places d at `position` in a group of `size` LEDs of the given kind.
inline void setGroup(Interfaces::LEDDescription& d, std::uint8_t kind, std::uint8_t size, std::uint32_t position)
{
    d.groupKind = kind;
    d.groupSize = size;
    d.position = std::uint8_t(position);
}

}  // namespace VQ::Kestrel2::ModelDevices
