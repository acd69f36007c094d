/*
 * Publishes settings records into triple buffers on the Event thread and applies them to the
 * target on the MIDI thread. Each setter publishes first and notifies afterwards; the other way
 * round, the MIDI thread could wake, find nothing and leave the record lying until the next
 * wake-up.
 */
#include "engines/mediator/embedded_midi_engine_thread_mediator.hpp"

namespace vq::odr::renderer {

embedded_midi_engine_thread_mediator::embedded_midi_engine_thread_mediator(
    boost::asio::io_context& midi_context, boost::asio::io_context& event_context,
    abstract_engine_settings_target& target, const embedded_midi_engine_controller& controller)
    : event_with_continuous_waiter(midi_context, "embedded_midi_engine_thread_mediator"),
      target_(target),
      activeNoteObserver_(std::make_shared<midi_active_note_observer>(event_context, controller))
{
}

embedded_midi_engine_thread_mediator::~embedded_midi_engine_thread_mediator()
{
    // Has to happen here, while the buffers that the wake-up handler reads still exist; they are
    // destroyed before the base class destructor runs.
    stop_waiting();
}

void embedded_midi_engine_thread_mediator::set_scale_settings(const scale_engine_settings& settings)
{
    scale_.publish(settings);
    notify();
}

void embedded_midi_engine_thread_mediator::set_arpeggiator_settings(const arpeggiator_settings& settings)
{
    arpeggiator_.publish(settings);
    notify();
}

void embedded_midi_engine_thread_mediator::set_all_settings(const scale_engine_settings& scale,
                                                            const arpeggiator_settings& arpeggiator,
                                                            const models::midi_configuration_data& configuration)
{
    // The three records are not one transaction: an apply_pending_settings() running in between
    // may take the new scale alone, and the wake-up below then brings the rest.
    scale_.publish(scale);
    arpeggiator_.publish(arpeggiator);
    midiConfiguration_.publish(configuration);
    notify();
}

void embedded_midi_engine_thread_mediator::set_midi_configuration(const models::midi_configuration_data& configuration)
{
    midiConfiguration_.publish(configuration);
    notify();
}

void embedded_midi_engine_thread_mediator::apply_pending_settings()
{
    // take() gives null when nothing new was published, so a wake-up whose records were already
    // applied does nothing.
    if (const auto* scale = scale_.take()) {
        target_.apply_scale_settings(*scale);
    }
    if (const auto* arpeggiator = arpeggiator_.take()) {
        target_.apply_arpeggiator_settings(*arpeggiator);
    }
    if (const auto* configuration = midiConfiguration_.take()) {
        target_.apply_midi_configuration(*configuration);
    }
}

}  // namespace vq::odr::renderer
