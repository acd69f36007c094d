#pragma once

#include "base/midi/sysex7.hpp"

#include <cstdint>

// Builders of the Notation Information messages (universal real-time, device
// 0x7F, sub-identifier 0x03) sent along with the MIDI clock.
namespace vq::midi_support {

// Data bytes 1 and 2 of the Notation Information messages.
inline constexpr std::uint8_t notation_information = 0x03;
inline constexpr std::uint8_t notation_bar_number = 0x01;
inline constexpr std::uint8_t notation_time_signature_now = 0x02;
inline constexpr std::uint8_t notation_time_signature_next_bar = 0x42;

// Bar numbers with a meaning of their own: the sequence is not running, or it
// runs at a bar that cannot be told.
inline constexpr std::int16_t bar_not_running = -8192;
inline constexpr std::int16_t bar_unknown = 8191;

// The bar-number message for `bar` (-8192 to 8191, 14-bit two's complement);
// a bar outside that range cannot be carried and is sent as `bar_unknown`.
midi::sysex7 make_bar_number_sysex(std::int16_t bar);

// The time-signature message; `immediate` selects sub-identifier 0x02 (takes
// effect at once), otherwise 0x42 (at the next bar). The values are stored
// unchanged: the denominator as a negative power of two.
midi::sysex7 make_time_signature_sysex(std::uint8_t numerator, std::uint8_t denominator,
                                       std::uint8_t clocks_per_click, std::uint8_t thirty_seconds_per_quarter,
                                       bool immediate);

}  // namespace vq::midi_support
