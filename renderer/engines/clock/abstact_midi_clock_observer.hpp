#pragma once

#include "engines/clock/midi_timing.hpp"

// What the MIDI clock tells its observers, on the MIDI thread. Each
// notification does nothing unless overridden. The transport position of the
// transport notifications is the clock's own.
namespace vq::odr::renderer {

class abstact_midi_clock_observer {
public:
    virtual ~abstact_midi_clock_observer() = default;

    // After every advance, whether the transport runs or not.
    virtual void time_point_changed(midi_timing::midi_time_point) {}
    // On every advance while the transport runs, before time_point_changed.
    virtual void transport_position_changed(const midi_timing::transport_position&) {}
    // The first run request started.
    virtual void transport_started(const midi_timing::transport_position&) {}
    // A run request resumed.
    virtual void transport_continued(const midi_timing::transport_position&) {}
    // The last run request stopped.
    virtual void transport_stopped(const midi_timing::transport_position&) {}
    // Never called by the clock.
    virtual void bar_marker(const midi_timing::transport_position&) {}
    virtual void time_signature_changed(const midi_timing::transport_position&) {}
    virtual void song_position_changed(const midi_timing::transport_position&) {}
};

}  // namespace vq::odr::renderer
