/*
 * Writes MIDI packets and system-exclusive messages as readable text into a caller's buffer,
 * appending to what is there. A packet is first offered to format_channel_voice, and its false
 * result selects the hexadecimal form instead.
 */
#include "base/midi/midi_format.hpp"

#include "base/midi/value_scaling.hpp"

#include <fmt/ranges.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>

namespace vq::midi_support {
namespace {

// Writes the text of a channel-voice packet; false for any other packet.
bool format_channel_voice(fmt::memory_buffer& out, const midi::universal_packet& packet)
{
    // Nothing is written on the paths that return false, so the caller can append its own form to
    // the same buffer.
    const std::uint8_t type = packet.message_type();
    const bool midi1 = type == midi::message_type_midi1_channel_voice;
    if (!midi1 && type != midi::message_type_midi2_channel_voice)
        return false;

    const std::uint32_t w0 = packet.words[0];
    const std::uint32_t w1 = packet.words[1];
    // In MIDI 1.0 packets these are the two data bytes; in MIDI 2.0 packets the values lie in the
    // second word and only the note or controller number is taken from here.
    const std::uint32_t first = (w0 >> 8) & 0x7F;
    const std::uint32_t second = w0 & 0x7F;
    const auto text = std::back_inserter(out);
    switch ((w0 >> 20) & 0x0F) {
    case 0x8:
        fmt::format_to(text, "Note off: note {}", first);
        return true;
    case 0x9:
        // In MIDI 1.0 a note-on with velocity 0 means note off. MIDI 2.0 has no such rule, so
        // velocity 0 is printed as a note-on there.
        if (midi1 && (w0 & 0xFF) == 0)
            fmt::format_to(text, "Note off: note {}", first);
        else
            fmt::format_to(text, "Note On: note {}, velocity {}", first, midi1 ? scale_7_to_16(second) : w1 >> 16);
        return true;
    case 0xA:
        fmt::format_to(text, "Poly Pressure: note {}, value {}", first, midi1 ? scale_7_to_32(second) : w1);
        return true;
    case 0xB:
        // Unlike the other values, controllers are shown in 7 bits: a MIDI 2.0 value of 0x80000000
        // is shifted down to 64.
        fmt::format_to(text, "Control Change: controller {}, value {}", first, midi1 ? second : w1 >> 25);
        return true;
    case 0xC:
        fmt::format_to(text, "Program change: program {}", midi1 ? first : (w1 >> 24) & 0x7F);
        return true;
    case 0xD:
        fmt::format_to(text, "Channel Pressure: value {}", midi1 ? scale_7_to_32(first) : w1);
        return true;
    case 0xE:
        // The low seven bits come first: data bytes 0x00 and 0x40 form 0x2000, the centre
        // position.
        fmt::format_to(text, "Channel Pitch Bend: value {}", midi1 ? scale_14_to_32(first | second << 7) : w1);
        return true;
    default:
        return false;
    }
}

}  // namespace

void format_universal_packet(fmt::memory_buffer& out, const midi::universal_packet& packet)
{
    if (format_channel_voice(out, packet))
        return;
    // Limiting the span to word_count() keeps unused words of the packet out of the text.
    const auto words = std::span(packet.words).first(packet.word_count());
    fmt::format_to(std::back_inserter(out), "[{:#04x}]", fmt::join(words, ","));
}

void format_sysex7(fmt::memory_buffer& out, const midi::sysex7& message)
{
    // The smaller of the two sizes keeps the span inside short or empty data. A message of exactly
    // 64 bytes is shown whole, without the dots.
    const auto shown = std::span(message.data).first(std::min(message.data.size(), sysex7_bytes_shown));
    fmt::format_to(std::back_inserter(out), "manufacturer: {} size: {} data: [{:#04x}{}]", message.manufacturer,
                   message.data.size(), fmt::join(shown, ", "), shown.size() < message.data.size() ? ", ..." : "");
}

}  // namespace vq::midi_support
