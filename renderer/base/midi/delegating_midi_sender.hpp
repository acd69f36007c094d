#pragma once

#include "base/midi/abstract_midi_sender.hpp"

#include <memory>

namespace vq::midi_support {

// Forwards everything to a target that can be exchanged at run time. Both
// sysex7 overloads reach the target as a constant reference, so a message
// passed by rvalue is left unchanged. A target must be set before the first
// send; the target is replaced on the sending thread.
class delegating_midi_sender : public abstract_midi_sender {
public:
    explicit delegating_midi_sender(std::shared_ptr<abstract_midi_sender> target);

    void set_target(std::shared_ptr<abstract_midi_sender>&& target);

    void send_universal_packet(const midi::universal_packet& packet) override;
    void send_universal_packets(std::span<const midi::universal_packet> packets) override;
    void send_sysex7(std::uint8_t group, midi::sysex7&& message) override;
    void send_sysex7(std::uint8_t group, const midi::sysex7& message) override;

protected:
    abstract_midi_sender& target() const noexcept { return *target_; }

private:
    std::shared_ptr<abstract_midi_sender> target_;
};

}  // namespace vq::midi_support
