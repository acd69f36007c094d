#pragma once

#include "base/midi/delegating_midi_sender.hpp"
#include "engines/tracking/midi_note_on_state.hpp"

#include <memory>

// The exit of everything the play engines send, on the MIDI thread: keeps
// one bit for every channel and note sounding on the way out (all UMP groups
// share the table), forwards every packet and system-exclusive message
// unchanged, and hands the whole table to its observer after each note
// change, always before the packets leave.
//
// A note on sets its bit (a MIDI 1.0 note on with velocity 0 clears it), a
// note off clears it; either counts as a change even when the bit already
// had that value. Everything else is forwarded untracked.
namespace vq::odr::renderer {

class midi_note_on_state_tracking_sender final : public vq::midi_support::delegating_midi_sender {
public:
    explicit midi_note_on_state_tracking_sender(std::shared_ptr<vq::midi_support::abstract_midi_sender> target);

    // Replaces the observer; there is at most one.
    void set_observer(std::shared_ptr<midi_note_on_state::observer> observer);

    // Tracks the packet without sending it.
    void track(const midi::universal_packet& packet);

    void send_universal_packet(const midi::universal_packet& packet) override;
    // One notification at most for the whole span, which leaves in one call.
    void send_universal_packets(std::span<const midi::universal_packet> packets) override;

    const midi_note_on_state& state() const { return state_; }

private:
    // True when the packet was a note change.
    bool update(const midi::universal_packet& packet) noexcept;
    void write_note(std::uint32_t word) noexcept;
    void notify();
    [[gnu::noinline]] void send_note(const midi::universal_packet& packet);

    midi_note_on_state state_;
    std::shared_ptr<midi_note_on_state::observer> observer_;
};

}  // namespace vq::odr::renderer
