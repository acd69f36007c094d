#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// One MIDI 2.0 Universal MIDI Packet: four 32-bit words, word 0 first. Words the
// message type does not use are zero; packets are always copied whole.
namespace midi {

// Words a packet of the given message type (0-15) occupies.
constexpr std::size_t word_count(std::uint8_t message_type) noexcept
{
    constexpr std::array<std::uint8_t, 16> words{1, 1, 1, 2, 2, 4, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4};
    return words[message_type & 0x0F];
}

struct universal_packet {
    std::array<std::uint32_t, 4> words{};

    constexpr std::uint8_t message_type() const noexcept { return static_cast<std::uint8_t>(words[0] >> 28); }
    constexpr std::uint8_t group() const noexcept { return static_cast<std::uint8_t>((words[0] >> 24) & 0x0F); }
    constexpr std::uint8_t status() const noexcept { return static_cast<std::uint8_t>(words[0] >> 16); }
    constexpr std::size_t word_count() const noexcept { return midi::word_count(message_type()); }

    friend constexpr bool operator==(const universal_packet&, const universal_packet&) = default;
};

// Message types this library looks at.
inline constexpr std::uint8_t message_type_system = 0x1;
inline constexpr std::uint8_t message_type_midi1_channel_voice = 0x2;
inline constexpr std::uint8_t message_type_sysex7 = 0x3;
inline constexpr std::uint8_t message_type_midi2_channel_voice = 0x4;

// Groups a packet can address: its group is a four-bit field.
inline constexpr std::uint8_t group_count = 16;

// Word 0's message type and group, each masked to its four bits, so that no
// group value can change the type of the packet.
constexpr std::uint32_t packet_header(std::uint8_t message_type, std::uint8_t group) noexcept
{
    return (std::uint32_t{message_type} & 0x0Fu) << 28 | (std::uint32_t{group} & 0x0Fu) << 24;
}

// The packet moved to another group (masked to four bits).
constexpr universal_packet with_group(universal_packet packet, std::uint8_t group) noexcept
{
    packet.words[0] = (packet.words[0] & 0xF0FFFFFFu) | (std::uint32_t{group} & 0x0Fu) << 24;
    return packet;
}

// A MIDI 1.0 channel-voice packet: status (kind in the high nibble, channel in
// the low one) and two data bytes masked to seven bits.
constexpr universal_packet midi1_channel_voice(std::uint8_t group, std::uint8_t status, std::uint8_t data1,
                                               std::uint8_t data2) noexcept
{
    return {{packet_header(message_type_midi1_channel_voice, group) | std::uint32_t{status} << 16 |
                 (std::uint32_t{data1} & 0x7Fu) << 8 | (std::uint32_t{data2} & 0x7Fu),
             0, 0, 0}};
}

// A one-word system packet (timing clock, start, stop ...) without data.
constexpr universal_packet system_packet(std::uint8_t group, std::uint8_t status) noexcept
{
    return {{packet_header(message_type_system, group) | std::uint32_t{status} << 16, 0, 0, 0}};
}

}  // namespace midi
