/*
 * Looks up a digit's segments and passes them on: digit 12 with extra 0x01 sends 0xDA | 0x01 =
 * 0xDB.
 */
#include "kestrel2/controller/led_display.hpp"

namespace VQ::Kestrel2::Interfaces {

bool LEDDisplay::setDigit(std::uint32_t position, std::uint32_t digit, std::uint8_t extra)
{
    static constexpr std::uint8_t kDigits[10] = {0xFC, 0x0C, 0xDA, 0x9E, 0x2E, 0xB6, 0xF6, 0x1C, 0xFE, 0xBE};
    return setSegments(position, static_cast<std::uint8_t>(kDigits[digit % 10] | extra));
}

}  // namespace VQ::Kestrel2::Interfaces
