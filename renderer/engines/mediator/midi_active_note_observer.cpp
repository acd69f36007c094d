/*
 * Publishes the sounding notes on the MIDI thread and hands the newest table to the controller's
 * observer on the Event thread. The observer is looked up at each delivery, so a replacement takes
 * effect with the next table.
 */
#include "engines/mediator/midi_active_note_observer.hpp"

#include "engines/mediator/embedded_midi_engine_controller.hpp"

namespace vq::odr::renderer {

midi_active_note_observer::midi_active_note_observer(boost::asio::io_context& event_context,
                                                     const embedded_midi_engine_controller& controller)
    : event_with_continuous_waiter(event_context, "midi_active_note_observer"), controller_(controller)
{
}

midi_active_note_observer::~midi_active_note_observer()
{
    // Stops the wake-ups before notes_, which their handler reads, is destroyed.
    stop_waiting();
}

void midi_active_note_observer::note_on_state_changed(const midi_note_on_state& state)
{
    notes_.publish(state);
    notify();
}

void midi_active_note_observer::forward_pending_notes()
{
    const midi_note_on_state* pending = notes_.take();
    if (pending == nullptr) {
        return;
    }
    const midi_note_on_state notes = *pending;
    if (auto* observer = controller_.active_note_observer()) {
        observer->note_on_state_changed(notes);
    }
}

}  // namespace vq::odr::renderer
