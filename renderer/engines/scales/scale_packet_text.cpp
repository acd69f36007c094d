/*
 * Writes a packet as readable text for log lines. format_scale_packet first tries
 * format_channel_voice, which picks the wording by status kind and brings values of both MIDI
 * protocols to one scale before printing. When that returns false it has written nothing, so the
 * hexadecimal fallback starts on an untouched buffer.
 */
#include "engines/scales/scale_packet_text.hpp"

#include "base/midi/value_scaling.hpp"
#include "engines/scales/scale_packet.hpp"

#include <fmt/ranges.h>

#include <span>

namespace vq::odr::renderer {
namespace {

using vq::midi_support::scale_14_to_32;
using vq::midi_support::scale_7_to_16;
using vq::midi_support::scale_7_to_32;

// Uses two divisors so that both the centre and the maximum come out exact: 0x8000 gives 0.5 and
// 0xFFFF gives 1.0. A single divisor would miss one of them.
double fraction_16(std::uint32_t v)
{
    return v <= 0x8000 ? v / 65536.0 : v / 65535.0;
}

double fraction_32(std::uint32_t v)
{
    return v <= 0x80000000u ? v / 4294967296.0 : v / 4294967295.0;
}

// Maps 0 to -1, 0x80000000 to 0 and 0xFFFFFFFF to 1. The upper half has one step fewer than the
// lower, hence its smaller divisor.
double bipolar_32(std::uint32_t v)
{
    const double centred = static_cast<double>(v) - 2147483648.0;
    return v < 0x80000000u ? centred / 2147483648.0 : centred / 2147483647.0;
}

bool format_channel_voice(fmt::memory_buffer& out, const midi::universal_packet& packet)
{
    if (!scale_packet::is_channel_voice(packet)) {
        return false;
    }
    const bool midi1 = scale_packet::is_midi1(packet);
    const std::uint32_t first = (packet.words[0] >> 8) & 0x7F;
    const std::uint32_t second = packet.words[0] & 0x7F;
    const std::uint32_t word1 = packet.words[1];
    auto to = std::back_inserter(out);
    switch (scale_packet::kind(packet)) {
    case 0x8:
        fmt::format_to(to, "Note off: note {}", first);
        return true;
    case 0x9:
        // Only MIDI 1.0 treats velocity 0 as a release; a MIDI 2.0 note-on with velocity 0 is
        // still printed as a note-on.
        if (scale_packet::is_midi1_release(packet)) {
            fmt::format_to(to, "Note off: note {}", first);
        } else {
            fmt::format_to(to, "Note On: note {}, velocity {}", first,
                           fraction_16(midi1 ? scale_7_to_16(second) : word1 >> 16));
        }
        return true;
    case 0xA:
        fmt::format_to(to, "Poly Pressure: note {}, value {}", first, fraction_32(midi1 ? scale_7_to_32(second) : word1));
        return true;
    case 0xB:
        // The shift leaves the top 7 bits, so both protocols print 0 to 127 here instead of a
        // fraction.
        fmt::format_to(to, "Control Change: controller {}, value {}", first, midi1 ? second : word1 >> 25);
        return true;
    case 0xC:
        fmt::format_to(to, "Program change: program {}", midi1 ? first : (word1 >> 24) & 0x7F);
        return true;
    case 0xD:
        fmt::format_to(to, "Channel Pressure: value {}", fraction_32(midi1 ? scale_7_to_32(first) : word1));
        return true;
    case 0xE:
        // MIDI 1.0 sends the low 7 bits first: data bytes 0 and 64 combine to 64 << 7 | 0 = 8192,
        // the centre of the 14-bit range.
        fmt::format_to(to, "Channel Pitch Bend: value {}",
                       bipolar_32(midi1 ? scale_14_to_32(second << 7 | first) : word1));
        return true;
    // Kinds such as the MIDI 2.0 per-note controllers have no wording here and end up as
    // hexadecimal words.
    default:
        return false;
    }
}

}  // namespace

void format_scale_packet(fmt::memory_buffer& out, const midi::universal_packet& packet)
{
    if (format_channel_voice(out, packet)) {
        return;
    }
    const std::span<const std::uint32_t> words{packet.words.data(), packet.word_count()};
    fmt::format_to(std::back_inserter(out), "[{:#04x}]", fmt::join(words, ","));
}

}  // namespace vq::odr::renderer
