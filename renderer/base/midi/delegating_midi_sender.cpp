/*
 * Passes each send to the current target within the same call, with no queue, lock or null check,
 * so the target must not be null when a send arrives.
 */
#include "base/midi/delegating_midi_sender.hpp"

#include <utility>

namespace vq::midi_support {

delegating_midi_sender::delegating_midi_sender(std::shared_ptr<abstract_midi_sender> target)
    : target_(std::move(target))
{
}

void delegating_midi_sender::set_target(std::shared_ptr<abstract_midi_sender>&& target)
{
    // Gives up this object's share of the old target, which is destroyed here if nobody else holds
    // it.
    target_ = std::move(target);
}

void delegating_midi_sender::send_universal_packet(const midi::universal_packet& packet)
{
    target_->send_universal_packet(packet);
}

void delegating_midi_sender::send_universal_packets(std::span<const midi::universal_packet> packets)
{
    target_->send_universal_packets(packets);
}

void delegating_midi_sender::send_sysex7(std::uint8_t group, midi::sysex7&& message)
{
    // The cast selects the target's constant overload, so the target can't move the data out of
    // the caller's message.
    target_->send_sysex7(group, static_cast<const midi::sysex7&>(message));
}

void delegating_midi_sender::send_sysex7(std::uint8_t group, const midi::sysex7& message)
{
    target_->send_sysex7(group, message);
}

}  // namespace vq::midi_support
