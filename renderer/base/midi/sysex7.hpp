#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One seven-bit system-exclusive message without its 0xF0/0xF7 framing.
namespace midi {

struct sysex7 {
    // A one-byte identifier X is held as X << 16 (universal non-real-time 0x7E is
    // 0x007E0000); a three-byte identifier 00 xx yy as (xx << 8) | yy; 0 means the
    // message carries no identifier of its own.
    std::uint32_t manufacturer = 0;
    // The bytes after the identifier.
    std::vector<std::uint8_t> data;

    // Identifier bytes the message is sent with: 0, 1 or 3.
    constexpr std::size_t identifier_size() const noexcept
    {
        if (manufacturer == 0)
            return 0;
        return (manufacturer & 0x00FF0000) != 0 ? 1 : 3;
    }

    // Bytes of the message on the wire: identifier and data.
    std::size_t size() const noexcept { return identifier_size() + data.size(); }

    friend bool operator==(const sysex7&, const sysex7&) = default;
};

// Manufacturer fields of the universal messages.
inline constexpr std::uint32_t universal_non_real_time = 0x007E0000;
inline constexpr std::uint32_t universal_real_time = 0x007F0000;

}  // namespace midi
