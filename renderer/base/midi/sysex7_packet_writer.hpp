#pragma once

#include "base/midi/universal_packet.hpp"

#include <cstdint>
#include <span>

namespace midi {

// Status of a SysEx7 packet (word 0 bits 20-23).
enum class sysex7_status : std::uint8_t { complete = 0, start = 1, continue_ = 2, end = 3 };

// Word and bit position of the data byte `index` (0-13) of a SysEx7 packet:
// word 0 bits 8-15, 0-7, then word 1 bits 24-31 and down.
struct sysex7_byte_place {
    std::uint32_t word;
    std::uint32_t shift;

    constexpr explicit sysex7_byte_place(std::uint32_t index) noexcept
        : word((index + 2) / 4), shift(24 - 8 * ((index + 2) % 4))
    {
    }
};

// The data byte `index` (0-5) of a SysEx7 packet.
constexpr std::uint8_t sysex7_packet_byte(const universal_packet& packet, std::uint32_t index) noexcept
{
    const sysex7_byte_place place(index);
    return static_cast<std::uint8_t>(packet.words[place.word] >> place.shift);
}

// Word 0 of a SysEx7 packet without bytes.
constexpr std::uint32_t sysex7_header(std::uint8_t group, sysex7_status status) noexcept
{
    return packet_header(message_type_sysex7, group) | std::uint32_t(status) << 20;
}

// A whole SysEx7 packet of up to 6 bytes, each masked to seven bits.
constexpr universal_packet make_sysex7_packet(std::uint8_t group, sysex7_status status,
                                              std::span<const std::uint8_t> bytes) noexcept
{
    universal_packet packet{{sysex7_header(group, status) | std::uint32_t(bytes.size() & 0x0F) << 16, 0, 0, 0}};
    for (std::uint32_t i = 0; i < bytes.size() && i < 6; ++i) {
        const sysex7_byte_place place(i);
        packet.words[place.word] |= std::uint32_t(bytes[i] & 0x7F) << place.shift;
    }
    return packet;
}

// Builds one SysEx7 packet byte by byte. Bytes go into the packet's byte places
// after the two header bytes (word 0 bits 8-15, 0-7, then word 1 bits 24-31 and
// down) and the byte count in word 0 bits 16-19 follows them.
class sysex7_packet_writer {
public:
    constexpr sysex7_packet_writer(std::uint8_t group, sysex7_status status) noexcept
        : packet_{{sysex7_header(group, status), 0, 0, 0}}
    {
    }

    // Writes the byte masked to seven bits into the next free place; a packet
    // whose count already passed 13 has no place left and only counts on.
    constexpr sysex7_packet_writer& add_byte(std::uint8_t byte) noexcept
    {
        const std::uint32_t count = byte_count();
        if (count <= 13) {
            const sysex7_byte_place place(count);
            auto& word = packet_.words[place.word];
            word = (word & ~(0xFFu << place.shift)) | std::uint32_t(byte & 0x7F) << place.shift;
        }
        packet_.words[0] = (packet_.words[0] & ~0x000F0000u) | ((count + 1) & 0x0F) << 16;
        return *this;
    }

    constexpr std::uint8_t byte_count() const noexcept { return (packet_.words[0] >> 16) & 0x0F; }
    constexpr const universal_packet& packet() const noexcept { return packet_; }

private:
    universal_packet packet_;
};

}  // namespace midi
