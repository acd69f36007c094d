/*
 * Decodes channel-voice packets by shifting and masking their raw words, so that callers get the
 * same value widths from MIDI 1.0 and MIDI 2.0 input. Kind, channel and key sit at the same bits
 * of the first word in both protocols, while the value is in the low 7 bits of that word for MIDI
 * 1.0 and in the second word for MIDI 2.0. The getters do not check the message type, so
 * is_channel_voice has to hold before their results mean anything.
 */
#pragma once

#include "base/midi/universal_packet.hpp"
#include "base/midi/value_scaling.hpp"

#include <boost/container/static_vector.hpp>

#include <cstdint>

// The fields of channel-voice packets the scale engines read and the one-word
// MIDI 1.0 packets they send.
namespace vq::odr::renderer::scale_packet {

// Status kinds of channel-voice messages.
inline constexpr std::uint8_t note_off = 0x8;
inline constexpr std::uint8_t note_on = 0x9;
inline constexpr std::uint8_t poly_pressure = 0xA;

// A key's notes and the packets of one batch.
using notes = boost::container::static_vector<std::int8_t, 5>;
using batch = boost::container::static_vector<midi::universal_packet, 10>;

inline bool is_midi1(const midi::universal_packet& packet)
{
    return packet.message_type() == midi::message_type_midi1_channel_voice;
}

inline bool is_channel_voice(const midi::universal_packet& packet)
{
    return is_midi1(packet) || packet.message_type() == midi::message_type_midi2_channel_voice;
}

inline std::uint8_t kind(const midi::universal_packet& packet)
{
    return static_cast<std::uint8_t>((packet.words[0] >> 20) & 0xF);
}

inline std::uint8_t channel(const midi::universal_packet& packet)
{
    return static_cast<std::uint8_t>((packet.words[0] >> 16) & 0xF);
}

// The 7-bit mask keeps the result in 0 to 127, so the signed type cannot turn negative and the key
// can index a table.
inline std::int8_t key(const midi::universal_packet& packet)
{
    return static_cast<std::int8_t>((packet.words[0] >> 8) & 0x7F);
}

// Meaningful for MIDI 1.0 only: a MIDI 2.0 note keeps its attribute type in this byte, so the
// callers here test is_midi1 first.
inline std::uint8_t midi1_value(const midi::universal_packet& packet)
{
    return static_cast<std::uint8_t>(packet.words[0] & 0x7F);
}

// A MIDI 1.0 note-on with velocity 0, which releases its key.
inline bool is_midi1_release(const midi::universal_packet& packet)
{
    return is_midi1(packet) && kind(packet) == note_on && midi1_value(packet) == 0;
}

inline std::uint16_t note_on_velocity(const midi::universal_packet& packet)
{
    return static_cast<std::uint16_t>(is_midi1(packet) ? vq::midi_support::scale_7_to_16(midi1_value(packet))
                                                       : packet.words[1] >> 16);
}

inline std::uint8_t note_off_velocity(const midi::universal_packet& packet)
{
    if (!is_midi1(packet)) {
        // Keeps the top 7 bits of the 16-bit velocity: a second word of 0x80000000 gives 64.
        return static_cast<std::uint8_t>(packet.words[1] >> 25);
    }
    // A velocity-0 note-on has no release velocity of its own, so it gets the middle value 64; a
    // real note-off keeps its value, even 0.
    return is_midi1_release(packet) ? 64 : midi1_value(packet);
}

inline std::uint32_t pressure(const midi::universal_packet& packet)
{
    return is_midi1(packet) ? vq::midi_support::scale_7_to_32(midi1_value(packet)) : packet.words[1];
}

inline midi::universal_packet make(std::uint8_t group, std::uint8_t status_kind, std::uint8_t channel,
                                   std::int8_t note, std::uint8_t value)
{
    // Kind 0x9 on channel 2 gives status 0x92; the mask stops a channel above 15 from spilling
    // into the kind.
    return midi::midi1_channel_voice(group, static_cast<std::uint8_t>(status_kind << 4 | (channel & 0x0F)),
                                     static_cast<std::uint8_t>(note), value);
}

}  // namespace vq::odr::renderer::scale_packet
