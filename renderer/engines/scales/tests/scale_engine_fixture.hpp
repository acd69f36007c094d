/*
 * Builds MIDI packets to feed the scale engines and turns what the recording sender caught back
 * into short strings for comparison. The on, off and pressure helpers go through midi1, which
 * packs everything into one word, while midi2 puts the value in a second word. sent() runs text_of
 * over the packets of each recorded call and then clears the recorder, so a second call without
 * new traffic gives an empty list.
 */
#pragma once

#include "base/midi/tests/recording_midi_sender.hpp"
#include "engines/scales/scale_packet.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Packets in and the text of what comes out, for the scale engines' tests.
namespace vq::odr::renderer::testing {

// Fields are joined without masking, so key and value must be 0 to 127 and group and channel 0 to
// 15, or they spill into their neighbours. For example, on(60, 100) gives 0x20903C64.
inline midi::universal_packet midi1(std::uint8_t kind, std::uint8_t channel, int key, int value,
                                    std::uint8_t group = 0)
{
    return {{0x20000000u | (std::uint32_t{group} << 24) | (std::uint32_t{kind} << 20) |
                 (std::uint32_t{channel} << 16) | (static_cast<std::uint32_t>(key) << 8) |
                 static_cast<std::uint32_t>(value),
             0, 0, 0}};
}

inline midi::universal_packet on(int key, int velocity = 100, std::uint8_t channel = 0)
{
    return midi1(scale_packet::note_on, channel, key, velocity);
}

inline midi::universal_packet off(int key, int velocity = 40, std::uint8_t channel = 0)
{
    return midi1(scale_packet::note_off, channel, key, velocity);
}

inline midi::universal_packet pressure(int key, int value, std::uint8_t channel = 0)
{
    return midi1(scale_packet::poly_pressure, channel, key, value);
}

// The value fills the second word at full width: a velocity belongs in its upper 16 bits, while a
// pressure or pitch bend uses all 32.
inline midi::universal_packet midi2(std::uint8_t kind, std::uint8_t channel, int key, std::uint32_t word1,
                                    std::uint8_t group = 0)
{
    return {{0x40000000u | (std::uint32_t{group} << 24) | (std::uint32_t{kind} << 20) |
                 (std::uint32_t{channel} << 16) | (static_cast<std::uint32_t>(key) << 8),
             word1, 0, 0}};
}

// "on 60/100", "off 64/64", "pp 60/50"; other packets in hexadecimal. The
// channel shows as "@c" when not 0 and the group as "#g" when not 0.
inline std::string text_of(const midi::universal_packet& packet)
{
    static const char* const names[] = {"off", "on", "pp"};
    const std::uint8_t kind = scale_packet::kind(packet);
    std::string text;
    // The kind must be known to lie in 8 to 10 before it indexes the names. A second word that is
    // not zero also counts as foreign, so stray data in a MIDI 1 packet fails a comparison.
    if (packet.message_type() != 2 || kind < 8 || kind > 10 || packet.words[1] != 0) {
        return "?" + std::to_string(packet.words[0]);
    }
    text = std::string(names[kind - 8]) + " " + std::to_string(scale_packet::key(packet)) + "/" +
           std::to_string(scale_packet::midi1_value(packet));
    if (scale_packet::channel(packet) != 0) {
        text += "@" + std::to_string(scale_packet::channel(packet));
    }
    if (packet.group() != 0) {
        text += "#" + std::to_string(packet.group());
    }
    return text;
}

// Each call as its packets' texts joined by ", "; a single-packet call is
// marked with "1: ".
inline std::vector<std::string> sent(vq::midi_support::testing::recording_midi_sender& output)
{
    std::vector<std::string> calls;
    for (const auto& call : output.calls) {
        // A batch that holds one packet gets no mark, which lets tests tell the two ways of
        // sending apart.
        std::string text = call.what == vq::midi_support::testing::recording_midi_sender::kind::packet ? "1: " : "";
        for (std::size_t i = 0; i < call.packets.size(); ++i) {
            text += (i == 0 ? "" : ", ") + text_of(call.packets[i]);
        }
        calls.push_back(text);
    }
    // This empties the caller's recorder; a bare call to sent() therefore serves to discard
    // earlier output.
    output.calls.clear();
    return calls;
}

using calls = std::vector<std::string>;

}  // namespace vq::odr::renderer::testing
