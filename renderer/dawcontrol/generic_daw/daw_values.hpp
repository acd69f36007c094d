#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// Value forms of the generic DAW protocol.
namespace vq::generic_daw {

// The DAW's identity from its name; the values are the mixer page styles.
enum class daw_kind : std::uint8_t {
    unknown = 0,
    live = 1,
    bitwig = 2,
    cubase = 3,
    digital_performer = 4,
    performer_lite = 5,
    logic_pro = 6,
};

daw_kind daw_kind_from_name(std::string_view name);

// A received tempo: 7-bit groups of 6 000 000 000 / bpm, least significant
// first, clamped to 1..999 bpm; an empty payload means 999.
float tempo_from_payload(std::span<const std::uint8_t> payload);
// The five 7-bit groups of the tempo to send.
std::array<std::uint8_t, 5> tempo_payload(float bpm);

// A relative change as one 7-bit command value, by the device's protocol
// version.
std::uint8_t relative_delta_value(std::uint32_t device_protocol_version, double delta);
// A relative change in high resolution: delta x 8191 as 14-bit two's
// complement, low 7 bits first.
std::array<std::uint8_t, 2> high_resolution_delta(double delta);

}  // namespace vq::generic_daw
