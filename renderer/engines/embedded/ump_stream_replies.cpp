/*
 * Answers a host's UMP stream messages with packets built from fixed constants and from what the
 * provider reports. The status picks the reply, and the two discovery handlers then read a filter
 * byte in which each tested bit asks for one kind of packet. Text is written by put_text: endpoint
 * texts reach it through send_text, which splits long ones, while block names go straight into a
 * single packet. Nothing is kept between calls, so a reply depends only on the request, the
 * constants and the provider.
 */
#include "engines/embedded/ump_stream_replies.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vq::odr::renderer {
namespace {

constexpr std::uint8_t endpoint_discovery = 0x00;
constexpr std::uint8_t endpoint_name = 0x03;
constexpr std::uint8_t product_instance_id = 0x04;
constexpr std::uint8_t stream_configuration_request = 0x05;
constexpr std::uint8_t stream_configuration_notification = 0x06;
constexpr std::uint8_t function_block_discovery = 0x10;

// UMP 1.1, static function blocks, four of them, the MIDI 1.0 protocol only.
constexpr midi::universal_packet endpoint_info{{0xF0010101, 0x84000100, 0, 0}};
// The MIDI 1.0 protocol without jitter-reduction timestamps.
constexpr midi::universal_packet configuration_notification{{0xF0060100, 0, 0, 0}};
constexpr midi::universal_packet configuration_request{{0xF0050100, 0, 0, 0}};

// An entry's index in function_blocks is its block number: discovery compares the request with the
// index and sends `info` as it stands. The number inside `info` (the low bits of 0x80 to 0x83)
// therefore has to follow the array order, and the 4 in endpoint_info's 0x84 has to match the
// array's length.
struct function_block {
    midi::universal_packet info;
    std::string_view name;
};

// Active, one group wide, MIDI-CI version 2, no SysEx8 streams.
constexpr std::array<function_block, 4> function_blocks{{
    {{{0xF0118033, 0x00010200, 0, 0}}, "Main"},
    {{{0xF0118137, 0x01010200, 0, 0}}, "DAW"},
    {{{0xF011822A, 0x02010200, 0, 0}}, "EXT IN"},
    {{{0xF0118319, 0x03010200, 0, 0}}, "EXT OUT"},
}};

// Type, format and status take two of a packet's 16 bytes, which leaves 14.
constexpr std::size_t text_bytes_per_packet = 14;
constexpr std::size_t longest_product_instance_id = 16;
constexpr std::uint32_t format_complete = 0;
constexpr std::uint32_t format_start = 1;
constexpr std::uint32_t format_continue = 2;
constexpr std::uint32_t format_end = 3;

// Writes `text` into the packet from byte `first` on (byte 0 is the top of
// word 0).
void put_text(midi::universal_packet& packet, std::size_t first, std::string_view text, std::uint8_t byte_mask)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t position = first + i;
        const std::uint32_t byte = static_cast<std::uint8_t>(text[i]) & byte_mask;
        // Byte 2 lands in word 0 with a shift of 8, byte 4 in word 1 with a shift of 24. The bits
        // are ORed in, so the target bytes must still be zero, and first + text.size() must not
        // exceed 16.
        packet.words[position / 4] |= byte << (8 * (3 - position % 4));
    }
}

// `text` in one packet of the given status and format, after the two bytes
// of type, format and status.
midi::universal_packet text_packet(std::uint32_t format, std::uint8_t status, std::string_view text,
                                   std::uint8_t byte_mask)
{
    // For the start of an endpoint name, 1 << 26 and 0x03 << 16 give 0xF4030000. Bytes after a
    // short text stay zero.
    midi::universal_packet packet{{0xF0000000 | format << 26 | std::uint32_t{status} << 16, 0, 0, 0}};
    put_text(packet, 2, text, byte_mask);
    return packet;
}

void send_text(vq::midi_support::abstract_midi_sender& sender, std::uint8_t status, std::string_view text,
               std::uint8_t byte_mask)
{
    // An empty text also takes this path and goes out as one packet without text.
    if (text.size() <= text_bytes_per_packet) {
        sender.send_universal_packet(text_packet(format_complete, status, text, byte_mask));
        return;
    }
    sender.send_universal_packet(text_packet(format_start, status, text.substr(0, text_bytes_per_packet), byte_mask));
    text.remove_prefix(text_bytes_per_packet);
    // Strictly greater, so the end packet always carries text: 28 bytes go out as 14 and 14, 30
    // bytes as 14, 14 and 2.
    while (text.size() > text_bytes_per_packet) {
        sender.send_universal_packet(
            text_packet(format_continue, status, text.substr(0, text_bytes_per_packet), byte_mask));
        text.remove_prefix(text_bytes_per_packet);
    }
    sender.send_universal_packet(text_packet(format_end, status, text, byte_mask));
}

midi::universal_packet device_identity_notification(const midi_device_identity& identity)
{
    // Group 0 is the lowest seven bits and is sent first: a family of 0x0123 becomes the bytes
    // 0x23, 0x02. Bits above the 14 of family and model, or the 28 of the revision, are dropped.
    const auto seven_bits = [](std::uint32_t value, int group, int shift) {
        return ((value >> (7 * group)) & 0x7F) << shift;
    };
    const std::uint32_t family = identity.family_id;
    const std::uint32_t model = identity.model_id;
    const std::uint32_t revision = identity.version_id;
    return {{0xF0020000, identity.manufacturer_id,
             seven_bits(family, 0, 24) | seven_bits(family, 1, 16) | seven_bits(model, 0, 8) | seven_bits(model, 1, 0),
             seven_bits(revision, 0, 24) | seven_bits(revision, 1, 16) | seven_bits(revision, 2, 8) |
                 seven_bits(revision, 3, 0)}};
}

}  // namespace

void handle_ump_stream_message(const midi::universal_packet& packet, vq::midi_support::abstract_midi_sender& sender,
                               const abstract_midi_function_data_provider& provider)
{
    switch (packet.status()) {
    case endpoint_discovery:
        handle_endpoint_discovery(packet, sender, provider);
        break;
    case stream_configuration_request:
        // The requested protocol is not looked at; the host is told the one configuration there
        // is.
        sender.send_universal_packet(configuration_notification);
        break;
    case stream_configuration_notification: {
        // 0xF0060100 passes and ends the exchange without a reply; 0xF0060200 yields 2 instead of
        // 1 and is answered with a request for the MIDI 1.0 protocol.
        const bool midi1_without_timestamps = ((packet.words[0] >> 8) & 0x3) == 1 && (packet.words[0] & 0x3) == 0;
        if (!midi1_without_timestamps) {
            sender.send_universal_packet(configuration_request);
        }
        break;
    }
    case function_block_discovery:
        handle_function_block_discovery(packet, sender);
        break;
    default:
        break;
    }
}

void handle_endpoint_discovery(const midi::universal_packet& packet, vq::midi_support::abstract_midi_sender& sender,
                               const abstract_midi_function_data_provider& provider)
{
    const std::uint32_t filter = packet.words[1] & 0xFF;
    if (filter & 0x01) {
        sender.send_universal_packet(endpoint_info);
    }
    if (filter & 0x02) {
        sender.send_universal_packet(device_identity_notification(provider.device_identity()));
    }
    if (filter & 0x04) {
        send_text(sender, endpoint_name, provider.model(), 0xFF);
    }
    if (filter & 0x08) {
        const std::string_view id = provider.serial_number();
        // A serial number of 20 characters is cut to 16 and sent as 14 and 2. The mask clears the
        // top bit of each byte, whereas the endpoint name keeps all eight.
        send_text(sender, product_instance_id, id.substr(0, std::min(id.size(), longest_product_instance_id)), 0x7F);
    }
    if (filter & 0x10) {
        sender.send_universal_packet(configuration_notification);
    }
}

void handle_function_block_discovery(const midi::universal_packet& packet,
                                     vq::midi_support::abstract_midi_sender& sender)
{
    constexpr std::uint8_t name_notification = 0x12;
    const std::uint32_t requested = (packet.words[0] >> 8) & 0xFF;
    const std::uint32_t filter = packet.words[0] & 0xFF;
    for (std::uint32_t block = 0; block < function_blocks.size(); ++block) {
        // Block 7 matches no entry and gets no reply at all; 0xFF lets each entry through.
        if (requested != block && requested != 0xFF) {
            continue;
        }
        if (filter & 0x01) {
            sender.send_universal_packet(function_blocks[block].info);
        }
        if (filter & 0x02) {
            // One complete packet: the block number, then the name.
            midi::universal_packet names{{0xF0000000 | std::uint32_t{name_notification} << 16 | block << 8, 0, 0, 0}};
            // The name starts at byte 3, behind the block number, so it may have at most 13 bytes;
            // put_text does not split or check it.
            put_text(names, 3, function_blocks[block].name, 0xFF);
            sender.send_universal_packet(names);
        }
    }
}

}  // namespace vq::odr::renderer
