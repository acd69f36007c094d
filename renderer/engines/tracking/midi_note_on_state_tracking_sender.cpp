#include "engines/tracking/midi_note_on_state_tracking_sender.hpp"

#include <utility>

namespace vq::odr::renderer {
namespace {

constexpr std::uint32_t note_off = 0x80;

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

// The sender's whole cost on the MIDI thread: kept inline in its callers,
// with one branch (whether the packet is a note change) and none on the
// note's values, which change with every packet.
inline bool midi_note_on_state_tracking_sender::update(const midi::universal_packet& packet) noexcept
{
    const std::uint32_t word = packet.words[0];
    const std::uint32_t type = word >> 28;
    constexpr std::uint32_t channel_voice_types =
        (1U << midi::message_type_midi1_channel_voice) | (1U << midi::message_type_midi2_channel_voice);
    // The status's top three bits are 100 for a note off (0x8n) and a note on (0x9n) alone.
    const bool note = ((channel_voice_types >> type) & 1U) != 0 && ((word >> 21) & 0x7) == (note_off >> 5);
    if (!note) {
        return false;
    }
    // MIDI 2.0 note ons sound whatever their velocity.
    const std::uint32_t on = (word >> 20) & 0x1;
    const std::uint32_t sounding =
        on & static_cast<std::uint32_t>(type == midi::message_type_midi2_channel_voice || (word & 0xFF) != 0);
    const std::uint32_t note_number = (word >> 8) & 0x7F;
    std::uint32_t& bits = state_.channels[(word >> 16) & 0x0F][note_number / 32];
    bits = (bits & ~(1U << (note_number % 32))) | (sounding << (note_number % 32));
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

void midi_note_on_state_tracking_sender::send_universal_packet(const midi::universal_packet& packet)
{
    // The target is read before the table is written, so that the processor
    // need not wait for the write to know where the packet goes.
    abstract_midi_sender& out = target();
    if (update(packet)) {
        notify();
    }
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
