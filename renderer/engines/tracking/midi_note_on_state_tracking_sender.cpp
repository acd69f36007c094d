#include "engines/tracking/midi_note_on_state_tracking_sender.hpp"

#include <utility>

namespace vq::odr::renderer {
namespace {

// A note on or a note off, MIDI 1.0 or 2.0: the message type and the top
// three bits of the status (100 for 0x8n and 0x9n alone), tested at once
// with a single branch.
bool is_note(std::uint32_t word) noexcept
{
    constexpr std::uint32_t type_and_status = 0xF0E00000;
    constexpr std::uint32_t midi1_note = std::uint32_t{midi::message_type_midi1_channel_voice} << 28 | 0x80 << 16;
    constexpr std::uint32_t midi2_note = std::uint32_t{midi::message_type_midi2_channel_voice} << 28 | 0x80 << 16;
    const std::uint32_t key = word & type_and_status;
    return static_cast<bool>(static_cast<unsigned>(key == midi1_note) | static_cast<unsigned>(key == midi2_note));
}

}  // namespace

midi_note_on_state_tracking_sender::midi_note_on_state_tracking_sender(
    std::shared_ptr<vq::midi_support::abstract_midi_sender> target)
    : delegating_midi_sender(std::move(target))
{
}

void midi_note_on_state_tracking_sender::set_observer(std::shared_ptr<midi_note_on_state::observer> observer)
{
    observer_ = std::move(observer);
}

// The table write for a note packet, with no branch on the note's values,
// which change with every packet.
inline void midi_note_on_state_tracking_sender::write_note(std::uint32_t word) noexcept
{
    // MIDI 2.0 note ons sound whatever their velocity.
    const std::uint32_t on = (word >> 20) & 0x1;
    const bool midi2 = (word >> 28) == midi::message_type_midi2_channel_voice;
    const std::uint32_t sounding = on & static_cast<std::uint32_t>(midi2 || (word & 0xFF) != 0);
    const std::uint32_t note_number = (word >> 8) & 0x7F;
    std::uint32_t& bits = state_.channels[(word >> 16) & 0x0F][note_number / 32];
    bits = (bits & ~(1U << (note_number % 32))) | (sounding << (note_number % 32));
}

inline bool midi_note_on_state_tracking_sender::update(const midi::universal_packet& packet) noexcept
{
    const std::uint32_t word = packet.words[0];
    if (!is_note(word)) {
        return false;
    }
    write_note(word);
    return true;
}

inline void midi_note_on_state_tracking_sender::notify()
{
    if (observer_) {
        observer_->note_on_state_changed(state_);
    }
}

void midi_note_on_state_tracking_sender::track(const midi::universal_packet& packet)
{
    if (update(packet)) {
        notify();
    }
}

// Every packet that leaves the play engines passes here: a packet that is no
// note goes straight on, without the frame that the note path's call to the
// observer needs.
void midi_note_on_state_tracking_sender::send_universal_packet(const midi::universal_packet& packet)
{
    if (is_note(packet.words[0])) {
        send_note(packet);
    } else {
        target().send_universal_packet(packet);
    }
}

void midi_note_on_state_tracking_sender::send_note(const midi::universal_packet& packet)
{
    // The target is read before the table is written, so that the processor
    // need not wait for the write to know where the packet goes.
    abstract_midi_sender& out = target();
    write_note(packet.words[0]);
    notify();
    out.send_universal_packet(packet);
}

void midi_note_on_state_tracking_sender::send_universal_packets(std::span<const midi::universal_packet> packets)
{
    bool changed = false;
    for (const auto& packet : packets) {
        changed = update(packet) || changed;
    }
    if (changed) {
        notify();
    }
    target().send_universal_packets(packets);
}

}  // namespace vq::odr::renderer
