/*
 * Converts between the plain values the renderer works with and the 7-bit groups that MIDI data
 * bytes can carry. Tempos travel as a divided constant, so a larger number means a slower tempo,
 * and both directions limit it to 1 to 999 bpm. Relative changes become two's complement steps,
 * limited before masking so that a large change cannot wrap into the opposite direction.
 */
#include "dawcontrol/generic_daw/daw_values.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vq::generic_daw {

namespace {

constexpr std::uint64_t tempo_numerator = 6'000'000'000;
constexpr std::uint64_t fastest_tempo_number = 6'006'006;  // 999 bpm
constexpr float fastest_tempo = 999.0F;

// A whole number of steps within +-limit; not-a-number counts as none.
std::int32_t bounded_steps(double value, double limit)
{
    if (std::isnan(value)) {
        return 0;
    }
    // Limiting comes before the cast because converting an out-of-range double to an integer is
    // undefined; the cast then drops the fraction.
    return static_cast<std::int32_t>(std::clamp(value, -limit, limit));
}

std::uint8_t seven_bit(std::int32_t value)
{
    return static_cast<std::uint8_t>(value & 0x7F);
}

}  // namespace

daw_kind daw_kind_from_name(std::string_view name)
{
    if (name == "Live") {
        return daw_kind::live;
    }
    if (name == "Bitwig") {
        return daw_kind::bitwig;
    }
    if (name == "Cubase") {
        return daw_kind::cubase;
    }
    if (name == "Digital Performer") {
        return daw_kind::digital_performer;
    }
    if (name == "Performer Lite") {
        return daw_kind::performer_lite;
    }
    // The other names must match exactly, including case; here any suffix is accepted.
    if (name.starts_with("Logic Pro")) {
        return daw_kind::logic_pro;
    }
    return daw_kind::unknown;
}

float tempo_from_payload(std::span<const std::uint8_t> payload)
{
    if (payload.empty()) {
        return fastest_tempo;
    }
    std::uint64_t number = 0;
    for (std::size_t k = 0; k < payload.size(); ++k) {
        const std::uint64_t group = payload[k] & 0x7Fu;
        if (group == 0) {
            continue;
        }
        // Bits past 64 saturate: such a number is the slowest tempo anyway.
        const std::size_t shift = 7 * k;
        // Group 9 has shift 63, so just its lowest bit still fits in 64 bits.
        if (shift >= 64 || (shift > 57 && (group >> (64 - shift)) != 0)) {
            number = std::numeric_limits<std::uint64_t>::max();
            break;
        }
        number |= group << shift;
    }
    number = std::clamp(number, fastest_tempo_number, tempo_numerator);
    return static_cast<float>(static_cast<double>(tempo_numerator) / static_cast<double>(number));
}

std::array<std::uint8_t, 5> tempo_payload(float bpm)
{
    std::uint64_t number = 0;
    // The negated test also sends not-a-number to the slowest tempo.
    if (!(bpm >= 1.0F)) {
        number = tempo_numerator;
    } else if (bpm > fastest_tempo) {
        number = fastest_tempo_number;
    } else {
        // 120 bpm gives 50 000 000. The largest number, 6 000 000 000, needs 33 bits, so five
        // groups suffice.
        number = static_cast<std::uint64_t>(static_cast<double>(tempo_numerator) / static_cast<double>(bpm));
    }
    std::array<std::uint8_t, 5> payload{};
    for (std::size_t k = 0; k < payload.size(); ++k) {
        payload[k] = static_cast<std::uint8_t>((number >> (7 * k)) & 0x7F);
    }
    return payload;
}

std::uint8_t relative_delta_value(std::uint32_t device_protocol_version, double delta)
{
    if (device_protocol_version == 1) {
        return seven_bit(std::clamp(bounded_steps(delta, 2.0), -1, 1));
    }
    const double scaled = delta * 63.0;
    // Versions 2 and 3 truncate, later ones round: -0.5 scales to -31.5, sent as -31 (97) or -32
    // (96).
    const std::int32_t steps =
        bounded_steps(device_protocol_version == 2 || device_protocol_version == 3 ? scaled : std::round(scaled), 1000.0);
    return seven_bit(std::clamp(steps, -63, 63));
}

std::array<std::uint8_t, 2> high_resolution_delta(double delta)
{
    const std::int32_t steps = std::clamp(bounded_steps(std::round(delta * 8191.0), 10000.0), -8191, 8191);
    // -1.0 gives -8191, masked to 8193, sent as 1 then 64.
    const auto value = static_cast<std::uint32_t>(steps) & 0x3FFFu;
    return {static_cast<std::uint8_t>(value & 0x7F), static_cast<std::uint8_t>(value >> 7)};
}

}  // namespace vq::generic_daw
