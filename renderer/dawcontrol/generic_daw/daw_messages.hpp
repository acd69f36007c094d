#pragma once

#include "base/midi/sysex7.hpp"
#include "base/midi/universal_packet.hpp"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

// What a DAW sends over the generic DAW protocol: control changes on channel
// 16 of the DAW group and SysEx messages of the maker with the letters "DC".
namespace vq::generic_daw {

struct daw_hello {
    std::uint8_t value = 0;  // the DAW's protocol version
};
struct daw_goodbye {};
struct track_orientation_change {
    std::uint8_t key = 0;
    std::uint8_t value = 0;
};
struct track_volume_value {
    std::uint8_t index = 0;
    std::uint8_t value = 0;
};
struct track_pan_value {
    std::uint8_t index = 0;
    std::uint8_t value = 0;
};
struct parameter_value {
    std::uint8_t index = 0;
    std::uint8_t value = 0;
};
struct daw_flag_change {
    std::uint8_t controller = 0;
    std::uint8_t value = 0;
};
struct daw_state_message {
    std::uint8_t id = 0;
    std::uint8_t value = 0;
    std::uint8_t index = 0;
    std::vector<std::uint8_t> payload;
};

// The alternatives' order is part of the protocol's description.
using daw_message = std::variant<daw_hello, daw_goodbye, track_orientation_change, track_volume_value, track_pan_value,
                                 parameter_value, daw_flag_change, daw_state_message>;

// The maker's three-byte manufacturer id as `midi::sysex7` holds it.
std::uint32_t maker_manufacturer_id();

// A MIDI 1.0 or MIDI 2.0 control change on channel 16 with a controller of
// the protocol; the value is 7 bits (the top 7 of a MIDI 2.0 value).
std::optional<daw_message> parse_daw_control_change(const midi::universal_packet& packet);
// A message of the protocol's framing with an accepted id; everything else
// gives nothing.
std::optional<daw_message> parse_daw_sysex(const midi::sysex7& message);

// The framing of a message the device sends.
midi::sysex7 make_daw_sysex(std::uint8_t id, std::uint8_t value, std::uint8_t index,
                            const std::vector<std::uint8_t>& payload);

}  // namespace vq::generic_daw
