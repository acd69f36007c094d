#include "engines/embedded/embedded_midi_engine.hpp"

#include <utility>

namespace vq::odr::renderer {
namespace {

constexpr std::uint8_t note_off = 0x80;
constexpr std::uint8_t note_on = 0x90;
constexpr std::uint8_t poly_pressure = 0xA0;
constexpr std::uint8_t channel_pressure = 0xD0;

bool is_channel_voice(const midi::universal_packet& packet)
{
    return packet.message_type() == midi::message_type_midi1_channel_voice ||
           packet.message_type() == midi::message_type_midi2_channel_voice;
}

bool is_played(const midi::universal_packet& packet)
{
    if (!is_channel_voice(packet)) {
        return false;
    }
    const std::uint8_t kind = packet.status() & 0xF0;
    return kind == note_off || kind == note_on || kind == poly_pressure || kind == channel_pressure;
}

// A MIDI 1.0 note on with velocity 0 is a note off.
bool releases(const midi::universal_packet& packet)
{
    const std::uint8_t kind = packet.status() & 0xF0;
    if (kind == note_off) {
        return true;
    }
    return kind == note_on && packet.message_type() == midi::message_type_midi1_channel_voice &&
           (packet.words[0] & 0x7F) == 0;
}

}  // namespace

embedded_midi_engine::embedded_midi_engine(std::shared_ptr<vq::midi_support::abstract_midi_sender> output)
    : output_(std::move(output))
{
}

void embedded_midi_engine::handle_midi_input(const midi::universal_packet& packet)
{
    if (!is_played(packet)) {
        return;
    }
    play(packet);
    if (!is_active()) {
        output_->send_universal_packet(packet);
    }
}

void embedded_midi_engine::handle_sysex(std::uint8_t, const midi::sysex7&)
{
    // Nothing takes system-exclusive messages until the MIDI-CI functions join.
}

void embedded_midi_engine::reset_arpeggiator()
{
    arpeggiatorNotes_.clear();
    arpeggiatorEnabled_ = false;
}

void embedded_midi_engine::play(const midi::universal_packet& packet)
{
    if (packet.group() != input_note_group) {
        return;
    }
    const std::uint8_t kind = packet.status() & 0xF0;
    const std::uint8_t channel = packet.status() & 0x0F;
    const auto note = static_cast<std::uint8_t>(packet.words[0] >> 8);
    if (releases(packet)) {
        arpeggiatorNotes_.release(channel, note);
    } else if (kind == note_on) {
        arpeggiatorNotes_.press(channel, note);
    }
}

}  // namespace vq::odr::renderer
