#pragma once

#include "base/asio/event_with_continuous_waiter.hpp"
#include "engines/mediator/abstract_embedded_midi_engine_thread_mediator.hpp"
#include "engines/mediator/abstract_engine_settings_target.hpp"
#include "engines/mediator/midi_active_note_observer.hpp"
#include "engines/mediator/triple_buffer.hpp"

#include <boost/asio/io_context.hpp>

#include <memory>

// Carries the engine settings from the Event thread to the MIDI thread: one
// triple buffer for each kind of record and an eventfd that wakes the MIDI
// thread, which then applies the newest record of each kind, in the order
// scale, arpeggiator, MIDI configuration. A wake-up may cover several
// publications; each kind is applied at most once, newest only. The MIDI
// thread also applies them before it plays what arrived, so that settings
// published before MIDI was sent play it whichever of the two the MIDI
// thread's loop happens to see first. Builds the
// active-note observer that carries the sounding notes the other way.
namespace vq::odr::renderer {

class embedded_midi_engine_controller;

class alignas(64) embedded_midi_engine_thread_mediator final
    : public vq::asio::event_with_continuous_waiter<embedded_midi_engine_thread_mediator>,
      public abstract_embedded_midi_engine_thread_mediator {
public:
    // `target` and `controller` outlive the mediator.
    embedded_midi_engine_thread_mediator(boost::asio::io_context& midi_context, boost::asio::io_context& event_context,
                                         abstract_engine_settings_target& target,
                                         const embedded_midi_engine_controller& controller);
    ~embedded_midi_engine_thread_mediator() override;

    void set_scale_settings(const scale_engine_settings& settings) override;
    void set_arpeggiator_settings(const arpeggiator_settings& settings) override;
    void set_all_settings(const scale_engine_settings& scale, const arpeggiator_settings& arpeggiator,
                          const models::midi_configuration_data& configuration) override;
    void set_midi_configuration(const models::midi_configuration_data& configuration) override;

    const std::shared_ptr<midi_active_note_observer>& active_note_observer() const { return activeNoteObserver_; }

    // MIDI thread: applies what was published since the last time, if anything.
    void apply_pending_settings();

private:
    friend class vq::asio::event_with_continuous_waiter<embedded_midi_engine_thread_mediator>;

    // MIDI thread.
    void handle_wake_up() { apply_pending_settings(); }

    abstract_engine_settings_target& target_;
    triple_buffer<scale_engine_settings> scale_;
    triple_buffer<arpeggiator_settings> arpeggiator_;
    triple_buffer<models::midi_configuration_data> midiConfiguration_;
    std::shared_ptr<midi_active_note_observer> activeNoteObserver_;
};

}  // namespace vq::odr::renderer
