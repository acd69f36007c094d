/*
 * Translates between raw MIDI and the typed messages of the generic DAW protocol. Control changes
 * on channel 16 are sorted by controller number; SysEx messages must pass the manufacturer and
 * header checks before their fields are read. Whatever does not match gives an empty optional. The
 * builder writes the same byte positions the parser reads, and no function keeps state between
 * calls.
 */
#include "dawcontrol/generic_daw/daw_messages.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace vq::generic_daw {

namespace {

// The high nibble 0xB is a control change, the low nibble 0xF is channel 16 counted from zero.
constexpr std::uint8_t control_change_channel_16 = 0xBF;
constexpr std::array<std::uint8_t, 6> header{0x00, 0x00, 'D', 'C', 0x01, 0x00};
// After the six header bytes come the id, the value and the index, one byte each, then the
// payload.
constexpr std::size_t id_byte = 6;
constexpr std::size_t value_byte = 7;
constexpr std::size_t index_byte = 8;
constexpr std::size_t payload_start = 9;
constexpr std::uint8_t track_orientation_id = 3;
constexpr std::string_view track_orientation_text = "track_orientation";

// These controllers are handed on with their number and value; what they mean is left to the
// receiver.
constexpr bool is_flag_controller(std::uint8_t controller)
{
    switch (controller) {
    case 6: case 8: case 16: case 18: case 19: case 20: case 21: case 22: case 23: case 24:
    case 32: case 33: case 34: case 35: case 48: case 49: case 50: case 54:
    case 102: case 103: case 104: case 105:
        return true;
    default:
        return false;
    }
}

constexpr bool is_accepted_id(std::uint8_t id)
{
    return id == track_orientation_id || id == 7 || id == 25 || (id >= 0x40 && id <= 0x4B) ||
           (id >= 0x70 && id <= 0x76);
}

std::uint32_t manufacturer_field(std::uint32_t id)
{
    // "0x00xxyy" is held as (xx << 8) | yy.
    return id & 0xFFFFu;
}

}  // namespace

std::uint32_t maker_manufacturer_id()
{
    return manufacturer_field(VQ_MAKER_SYSEX_MANUFACTURER_ID);
}

std::optional<daw_message> parse_daw_control_change(const midi::universal_packet& packet)
{
    const std::uint8_t type = packet.message_type();
    if ((type != midi::message_type_midi1_channel_voice && type != midi::message_type_midi2_channel_voice) ||
        packet.status() != control_change_channel_16) {
        return std::nullopt;
    }
    // Both packet types keep the controller in the same bits of the first word. The MIDI 2.0 value
    // fills the second word, and shifting it by 25 keeps the top 7 bits: 0x80000000 gives 64.
    const auto controller = static_cast<std::uint8_t>((packet.words[0] >> 8) & 0x7F);
    const auto value = type == midi::message_type_midi1_channel_voice
                           ? static_cast<std::uint8_t>(packet.words[0] & 0x7F)
                           : static_cast<std::uint8_t>(packet.words[1] >> 25);
    if (controller == 1) {
        return daw_hello{value};
    }
    if (controller == 2) {
        return daw_goodbye{};
    }
    // Each group has eight controllers, one for each slot, so controller 83 becomes index 3.
    if (controller >= 80 && controller <= 87) {
        return track_volume_value{static_cast<std::uint8_t>(controller - 80), value};
    }
    if (controller >= 88 && controller <= 95) {
        return track_pan_value{static_cast<std::uint8_t>(controller - 88), value};
    }
    if (controller >= 112 && controller <= 119) {
        return parameter_value{static_cast<std::uint8_t>(controller - 112), value};
    }
    if (is_flag_controller(controller)) {
        return daw_flag_change{controller, value};
    }
    return std::nullopt;
}

std::optional<daw_message> parse_daw_sysex(const midi::sysex7& message)
{
    const auto& data = message.data;
    // Eight bytes are the least that hold an id and a value. The size is tested first, which also
    // keeps the header comparison inside the data. That comparison starts at the third byte, so
    // the first two may differ.
    if (data.size() < index_byte || message.manufacturer != maker_manufacturer_id() ||
        !std::equal(header.begin() + 2, header.end(), data.begin() + 2)) {
        return std::nullopt;
    }
    const std::uint8_t id = data[id_byte];
    if (!is_accepted_id(id)) {
        return std::nullopt;
    }
    if (id == track_orientation_id) {
        // Sizes are unsigned, so without the guard 8 - 9 would wrap around to a huge length.
        const std::string_view payload(reinterpret_cast<const char*>(data.data()) + payload_start,
                                       data.size() > payload_start ? data.size() - payload_start : 0);
        // The payload must be exactly the 17 letters of the key, which makes the message 26 bytes
        // long.
        if (data.size() != payload_start + track_orientation_text.size() || payload != track_orientation_text) {
            return std::nullopt;
        }
        return track_orientation_change{0, data[value_byte]};
    }
    // Index and payload may be absent: a message of 8 bytes gives index 0 and an empty payload.
    daw_state_message state{id, data[value_byte], data.size() > index_byte ? data[index_byte] : std::uint8_t{0}, {}};
    if (data.size() > payload_start) {
        state.payload.assign(data.begin() + payload_start, data.end());
    }
    return state;
}

// Id, value and index are masked because SysEx data bytes must stay below 0x80; 0x85 would go out
// as 0x05. The payload is copied as it is, so the caller has to supply 7-bit bytes.
midi::sysex7 make_daw_sysex(std::uint8_t id, std::uint8_t value, std::uint8_t index,
                            const std::vector<std::uint8_t>& payload)
{
    midi::sysex7 message{maker_manufacturer_id(), {header.begin(), header.end()}};
    message.data.reserve(payload_start + payload.size());
    message.data.push_back(static_cast<std::uint8_t>(id & 0x7F));
    message.data.push_back(static_cast<std::uint8_t>(value & 0x7F));
    message.data.push_back(static_cast<std::uint8_t>(index & 0x7F));
    message.data.insert(message.data.end(), payload.begin(), payload.end());
    return message;
}

}  // namespace vq::generic_daw
