#pragma once

#include <cstdint>

namespace VQ::Kestrel2::Interfaces {

// A seven-segment display. Segment byte: bit 4 a, bit 3 b, bit 2 c, bit 7 d,
// bit 6 e, bit 5 f, bit 1 g, bit 0 the decimal point.
class LEDDisplay {
public:
    virtual ~LEDDisplay() = default;

    virtual bool setSegments(std::uint32_t position, std::uint8_t segments) = 0;
    // Shows digit % 10, with the `extra` segments (the decimal point ...) added.
    virtual bool setDigit(std::uint32_t position, std::uint32_t digit, std::uint8_t extra);
};

}  // namespace VQ::Kestrel2::Interfaces
