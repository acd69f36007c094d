#pragma once

#include "base/midi/midi_clock_parser.hpp"
#include "engines/clock/midi_clock.hpp"
#include "engines/clock/midi_clock_transport_controller.hpp"

#include <memory>

// Drives the MIDI clock from an outside clock, as its parser reports it:
// start, stop and continue through a run request of its own, the tempo
// (finite and positive estimates only, kept within 1 to 999 beats a minute),
// the time signature and the song position. MIDI thread.
namespace vq::odr::renderer {

class midi_clock_observer final : public vq::midi_support::midi_clock_parser::observer {
public:
    explicit midi_clock_observer(std::shared_ptr<midi_clock> clock);

    void on_start() override { runRequest_->start(); }
    void on_stop() override { runRequest_->stop(); }
    void on_continue() override { runRequest_->resume(); }
    void on_clock() override {}
    void on_tempo(float tempo) override;
    void on_bar_number(const vq::midi_support::bar_number&) override {}
    void on_time_signature(const vq::midi_support::time_signature& signature, bool immediate) override;
    void on_song_position(std::uint16_t position) override;

private:
    midi_clock* clock_;
    std::shared_ptr<midi_clock> owner_;
    std::shared_ptr<midi_clock_transport_controller> runRequest_;
};

}  // namespace vq::odr::renderer
