#pragma once

#include <cstdint>

// Min-centre-max scaling of MIDI 1.0 values to MIDI 2.0 width: at or below the
// centre the value is shifted up; above it the bits below the top bit repeat
// into the freed low bits.
namespace vq::midi_support {

constexpr std::uint32_t scale_7_to_16(std::uint32_t v)
{
    if (v <= 64)
        return v << 9;
    const std::uint32_t r = v & 0x3F;
    return (v << 9) | (r << 3) | (r >> 3);
}

constexpr std::uint32_t scale_7_to_32(std::uint32_t v)
{
    if (v <= 64)
        return v << 25;
    const std::uint32_t r = v & 0x3F;
    return (v << 25) | (r << 19) | (r << 13) | (r << 7) | (r << 1) | (r >> 5);
}

constexpr std::uint32_t scale_14_to_32(std::uint32_t v)
{
    if (v <= 8192)
        return v << 18;
    const std::uint32_t r = v & 0x1FFF;
    return (v << 18) | (r << 5) | (r >> 8);
}

static_assert(scale_7_to_16(127) == 0xFFFF && scale_7_to_16(64) == 0x8000);
static_assert(scale_7_to_32(127) == 0xFFFFFFFF && scale_14_to_32(0x3FFF) == 0xFFFFFFFF);

}  // namespace vq::midi_support
