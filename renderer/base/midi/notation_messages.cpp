/*
 * Builds bar-number and time-signature messages as plain values, each with the universal real-time
 * identifier and the all-devices byte first in its data.
 */
#include "base/midi/notation_messages.hpp"

namespace vq::midi_support {
namespace {

constexpr std::uint8_t all_devices = 0x7F;

}  // namespace

midi::sysex7 make_bar_number_sysex(std::int16_t bar)
{
    if (bar < bar_not_running || bar > bar_unknown)
        bar = bar_unknown;
    // Splits the number into 13 value bits and a sign, which lands in bit 6 of the high byte. Bar
    // -1 becomes 8191 and is sent as 0x7F 0x7F; -8192 becomes 0 and is sent as 0x00 0x40; bar 200
    // is sent as 0x48 0x01.
    const auto value = static_cast<std::uint16_t>(bar < 0 ? bar + 8192 : bar);
    const auto sign = static_cast<std::uint8_t>(bar < 0 ? 0x40 : 0x00);
    return {midi::universal_real_time,
            {all_devices, notation_information, notation_bar_number, static_cast<std::uint8_t>(value & 0x7F),
             static_cast<std::uint8_t>((value >> 7) | sign)}};
}

midi::sysex7 make_time_signature_sysex(std::uint8_t numerator, std::uint8_t denominator,
                                       std::uint8_t clocks_per_click, std::uint8_t thirty_seconds_per_quarter,
                                       bool immediate)
{
    const std::uint8_t takes_effect = immediate ? notation_time_signature_now : notation_time_signature_next_bar;
    constexpr std::uint8_t bytes_that_follow = 4;
    return {midi::universal_real_time,
            {all_devices, notation_information, takes_effect, bytes_that_follow, numerator, denominator,
             clocks_per_click, thirty_seconds_per_quarter}};
}

}  // namespace vq::midi_support
