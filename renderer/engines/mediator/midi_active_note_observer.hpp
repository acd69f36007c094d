#pragma once

#include "base/asio/event_with_continuous_waiter.hpp"
#include "engines/mediator/triple_buffer.hpp"
#include "engines/tracking/midi_note_on_state.hpp"

#include <boost/asio/io_context.hpp>

// Carries the table of sounding notes from the MIDI thread, where the
// tracking sender reports it, to the Event thread, where the controller's
// active-note observer (the key glow) receives the newest one. Without such
// an observer the tables are dropped there.
namespace vq::odr::renderer {

class embedded_midi_engine_controller;

class alignas(64) midi_active_note_observer final
    : public midi_note_on_state::observer,
      private vq::asio::event_with_continuous_waiter<midi_active_note_observer> {
public:
    midi_active_note_observer(boost::asio::io_context& event_context, const embedded_midi_engine_controller& controller);
    ~midi_active_note_observer() override;

    // MIDI thread.
    void note_on_state_changed(const midi_note_on_state& state) override;

private:
    friend class vq::asio::event_with_continuous_waiter<midi_active_note_observer>;

    // Event thread.
    void handle_wake_up() { forward_pending_notes(); }
    void forward_pending_notes();

    const embedded_midi_engine_controller& controller_;
    triple_buffer<midi_note_on_state> notes_;
};

}  // namespace vq::odr::renderer
