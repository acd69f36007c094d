#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>

// Musical time of the MIDI thread: ticks of the MIDI clock, 9408 to the
// quarter note (392 per MIDI timing clock, 2352 per sixteenth). The
// conversions between nanoseconds and ticks run in single precision in a
// fixed order, so that every user gets the same ticks for the same time.
namespace vq::odr::renderer::midi_timing {

using midi_time_point = std::int64_t;

inline constexpr midi_time_point ticks_per_quarter = 9408;
inline constexpr midi_time_point ticks_per_whole = 4 * ticks_per_quarter;
inline constexpr midi_time_point ticks_per_clock = 392;
inline constexpr midi_time_point ticks_per_sixteenth = 2352;

// Numerator in the low byte, denominator (the note value: 4 a quarter, 8 an
// eighth) in the high byte.
using time_signature = std::uint16_t;

constexpr time_signature make_time_signature(std::uint8_t numerator, std::uint8_t denominator)
{
    return static_cast<time_signature>(numerator | (denominator << 8));
}

struct transport_position {
    std::uint8_t numerator = 4;
    std::uint8_t denominator = 4;
    std::int64_t position_in_bar = 0;
    std::int64_t ticks_since_start = 0;
    std::int32_t bar = 0;
    std::int64_t ticks_per_bar = ticks_per_whole;
    std::int64_t ticks_per_beat = ticks_per_quarter;

    time_signature signature() const { return make_time_signature(numerator, denominator); }
};

// 9408 / 60e9 and 60e9 / 9408 as the single-precision constants.
inline constexpr float ticks_per_nanosecond_and_bpm = 1.568e-7F;
inline constexpr float nanoseconds_per_tick_times_bpm = 6377551.0F;

inline std::int64_t round_to_64(float value)
{
    return std::llround(value);
}

// Ticks in `elapsed` at `tempo` beats per minute.
inline midi_time_point ticks_of(std::chrono::nanoseconds elapsed, float tempo)
{
    return round_to_64(static_cast<float>(elapsed.count()) * tempo * ticks_per_nanosecond_and_bpm);
}

// The time `ticks` take at `tempo` beats per minute.
inline std::chrono::nanoseconds nanoseconds_of(midi_time_point ticks, float tempo)
{
    return std::chrono::nanoseconds(
        round_to_64(static_cast<float>(ticks) * nanoseconds_per_tick_times_bpm / tempo));
}

}  // namespace vq::odr::renderer::midi_timing
