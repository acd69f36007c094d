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

}  // namespace midi
