#include "engines/tracking/midi_note_on_state_tracking_sender.hpp"

#include <utility>

namespace vq::odr::renderer {
namespace {

constexpr std::uint32_t note_off = 0x80;
constexpr std::uint32_t note_on = 0x90;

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

bool midi_note_on_state_tracking_sender::update(const midi::universal_packet& packet)
{
    const std::uint32_t word = packet.words[0];
    const auto type = packet.message_type();
    if (type != midi::message_type_midi1_channel_voice && type != midi::message_type_midi2_channel_voice) {
        return false;
    }
    const std::uint32_t status = (word >> 16) & 0xF0;
    if (status != note_on && status != note_off) {
        return false;
    }
    const auto channel = static_cast<std::uint8_t>((word >> 16) & 0x0F);
    const auto note = static_cast<std::uint8_t>((word >> 8) & 0x7F);
    // MIDI 2.0 note ons sound whatever their velocity.
    const bool sounding = status == note_on && (type == midi::message_type_midi2_channel_voice || (word & 0xFF) != 0);
    state_.set(channel, note, sounding);
    return true;
}

void midi_note_on_state_tracking_sender::notify()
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
    track(packet);
    delegating_midi_sender::send_universal_packet(packet);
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
    delegating_midi_sender::send_universal_packets(packets);
}

}  // namespace vq::odr::renderer
