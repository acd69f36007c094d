#pragma once

#include "base/midi/sysex7.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Builders and checks of the universal system-exclusive messages with which the
// device's MIDI functions answer a computer: identity replies, MIDI-CI
// messages and property exchange. Plain functions without state.
namespace vq::midi_support {

struct device_identity {
    std::uint32_t manufacturer = 0;  // encoded as in midi::sysex7
    std::uint16_t family = 0;        // 14 bits used
    std::uint16_t model = 0;         // 14 bits used
    std::uint32_t version = 0;       // 28 bits used
};

// The property-exchange resources a request can name, in matching order.
enum class resource_id : std::uint8_t {
    resource_list = 0,  // "ResourceList"
    device_info = 1,    // "DeviceInfo"
    channel_list = 2,   // "ChannelList"
    program_list = 3,   // "ProgramList"
    all_ctrl_list = 4,  // "AllCtrlList"
    json_schema = 5,    // "JSONSchema"
};

// A universal non-real-time message with the 12-byte MIDI-CI header (device,
// 0x0D, sub-identifier 2, version 0x02, source and destination MUID as four
// 7-bit groups each, least significant first) and room for `extra_capacity`
// more bytes.
midi::sysex7 make_midi_ci_message(std::size_t extra_capacity, std::uint8_t sub_id_2, std::uint32_t source_muid,
                                  std::uint32_t destination_muid, std::uint8_t device_id);

// A whole property-exchange message: header, request identifier, header length
// and data, chunk count, chunk number, property data length and data. Lengths
// and counts are written as their low 14 bits.
midi::sysex7 make_property_exchange_message(std::uint8_t sub_id_2, std::uint32_t source_muid,
                                            std::uint32_t destination_muid, std::span<const std::uint8_t> header,
                                            std::uint16_t number_of_chunks, std::uint16_t this_chunk,
                                            std::span<const std::uint8_t> property_data, std::uint8_t request_id,
                                            std::uint8_t device_id);

// True when the message is a structurally sound property-exchange message:
// lengths within the message and chunk numbers that agree with each other.
bool is_valid_property_exchange_message(const midi::sysex7& message);

// The header data of a property-exchange message. Reads without bounds
// checks: check the message with is_valid_property_exchange_message first.
std::string_view property_exchange_header(const midi::sysex7& message);

// The resource that a request header names ({"resource":"DeviceInfo"...). On
// a match the view is advanced past the name's closing quote; when the prefix
// is there but no name matches, it stays past the prefix; without the prefix
// it is left unchanged.
std::optional<resource_id> match_resource_request(std::string_view& header);

// Appends the 11-byte identity block: manufacturer bits 16-22, 8-14, 0-6;
// family and model as two 7-bit groups and version as four, least significant
// first.
void append_device_identity(midi::sysex7& message, const device_identity& identity);

// The reply to an identity request.
midi::sysex7 make_identity_reply(std::uint32_t manufacturer, std::uint16_t family, std::uint16_t model,
                                 std::uint32_t version, std::uint8_t device_id);
// The same, to all devices (0x7F).
midi::sysex7 make_identity_reply(const device_identity& identity);

}  // namespace vq::midi_support
