#include "engines/arpeggiator/arpeggiator_engine.hpp"

#include "base/midi/value_scaling.hpp"

namespace vq::odr::renderer {
namespace {

constexpr std::uint8_t note_off = 0x80;
constexpr std::uint8_t note_on = 0x90;

}  // namespace

void arpeggiator_engine::process(const midi::universal_packet& packet)
{
    const auto type = packet.message_type();
    if (type != midi::message_type_midi1_channel_voice && type != midi::message_type_midi2_channel_voice) {
        return;
    }
    const std::uint8_t kind = packet.status() & 0xF0;
    const std::uint8_t channel = packet.status() & 0x0F;
    const auto note = static_cast<std::uint8_t>(packet.words[0] >> 8);
    // A MIDI 1.0 note on with velocity 0 is a note off.
    const bool silent_note_on = type == midi::message_type_midi1_channel_voice && (packet.words[0] & 0x7F) == 0;
    if (kind == note_off || (kind == note_on && silent_note_on)) {
        (*heldNotes_)[channel].release(note);
    } else if (kind == note_on) {
        const auto velocity = type == midi::message_type_midi1_channel_voice
            ? static_cast<std::uint16_t>(midi_support::scale_7_to_16(packet.words[0] & 0x7F))
            : static_cast<std::uint16_t>(packet.words[1] >> 16);
        (*heldNotes_)[channel].add(note, velocity);
    }
}

void arpeggiator_engine::process_packets(std::span<const midi::universal_packet> packets)
{
    for (const auto& packet : packets) {
        process(packet);
    }
}

void arpeggiator_engine::reset()
{
    heldNotes_->clear();
    settings_.enabled = false;
}

}  // namespace vq::odr::renderer
