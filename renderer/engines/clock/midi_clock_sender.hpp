#pragma once

#include "engines/clock/abstact_midi_clock_observer.hpp"
#include "engines/clock/midi_clock.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>

// Sends MIDI timing clock while it observes a running clock: a Timing Clock
// at every 392-tick step of the transport, counted from each bar line, and a
// Bar Marker before the first Timing Clock of each new bar, all on one group
// through the clock's output; a late wake sends the clocks it missed (up to
// a quarter note's) in the same call. The engine decides when it is attached.
namespace vq::odr::renderer {

class midi_clock_sender final : public abstact_midi_clock_observer {
public:
    explicit midi_clock_sender(std::shared_ptr<midi_clock> clock);

    void set_send_clock(bool on) { sendClock_ = on; }
    void set_group(std::uint8_t group) { group_ = group; }

    // Wakes the clock at the next 392-tick boundary after `position`.
    void schedule_next_clock_tick(const midi_timing::transport_position& position);

    void transport_position_changed(const midi_timing::transport_position& position) override;
    void transport_started(const midi_timing::transport_position& position) override;
    void transport_continued(const midi_timing::transport_position& position) override;

private:
    // A quarter note's clocks.
    static constexpr std::size_t max_clocks_a_wake = 24;

    void send_clocks_up_to(std::int64_t boundary, const midi_timing::transport_position& position);

    bool sendClock_ = false;
    std::uint8_t group_ = 0;
    std::shared_ptr<midi_clock> clock_;
    std::int32_t lastBar_ = 0;
    std::int64_t lastTick_ = 0;
    bool hasLastTick_ = false;
    std::weak_ptr<midi_clock::scheduled_event> pendingTick_;
};

}  // namespace vq::odr::renderer
