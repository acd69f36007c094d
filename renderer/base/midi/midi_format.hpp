#pragma once

#include "base/midi/sysex7.hpp"
#include "base/midi/universal_packet.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

// Text forms of MIDI messages for log messages: any fmt or spdlog message can
// print a packet or a sysex7 message with "{}".
namespace vq::midi_support {

// Channel-voice messages of MIDI 1.0 and 2.0 in words ("Note On: note 60,
// velocity 65535", MIDI 1.0 values scaled to MIDI 2.0 width); every other
// packet as its meaningful words in hexadecimal ("[0x10f80000]").
void format_universal_packet(fmt::memory_buffer& out, const midi::universal_packet& packet);

// Data bytes a sysex7 text shows: messages come from outside and may be long.
inline constexpr std::size_t sysex7_bytes_shown = 64;

// "manufacturer: 8323072 size: 5 data: [0x7f, 0x03, 0x01, 0x00, 0x00]"; the
// size counts the data bytes only, and ", ..." follows the first
// sysex7_bytes_shown of a longer message.
void format_sysex7(fmt::memory_buffer& out, const midi::sysex7& message);

namespace detail {

// Accepts only the empty format specification.
struct empty_spec_formatter {
    constexpr auto parse(fmt::format_parse_context& context) -> decltype(context.begin())
    {
        const auto it = context.begin();
        if (it != context.end() && *it != '}')
            throw fmt::format_error("invalid format specification for a MIDI message");
        return it;
    }
};

}  // namespace detail
}  // namespace vq::midi_support

template <>
struct fmt::formatter<midi::universal_packet> : vq::midi_support::detail::empty_spec_formatter {
    template <class FormatContext>
    auto format(const midi::universal_packet& packet, FormatContext& context) const -> decltype(context.out())
    {
        fmt::memory_buffer text;
        vq::midi_support::format_universal_packet(text, packet);
        return std::copy(text.begin(), text.end(), context.out());
    }
};

template <>
struct fmt::formatter<midi::sysex7> : vq::midi_support::detail::empty_spec_formatter {
    template <class FormatContext>
    auto format(const midi::sysex7& message, FormatContext& context) const -> decltype(context.out())
    {
        fmt::memory_buffer text;
        vq::midi_support::format_sysex7(text, message);
        return std::copy(text.begin(), text.end(), context.out());
    }
};
