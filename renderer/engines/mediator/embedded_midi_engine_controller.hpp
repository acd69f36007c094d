#pragma once

#include "engines/mediator/abstract_embedded_midi_engine_thread_mediator.hpp"
#include "engines/models/fluxplay_engine_model.hpp"
#include "engines/tracking/midi_note_on_state.hpp"

#include <memory>

// Observes the engine settings model on the Event thread, converts each
// changed part into the record the engines take and hands it to the thread
// mediator; the focus part stays on the Event thread. It also holds the
// Event thread's receiver of the sounding notes (the key glow).
namespace vq::odr::renderer {

class embedded_midi_engine_controller final : public models::fluxplay_engine_model::observer {
public:
    // The engine sets it once while it is built.
    void set_thread_mediator(abstract_embedded_midi_engine_thread_mediator* mediator) { mediator_ = mediator; }
    // Replaces the receiver of the sounding notes; none drops them.
    void set_active_note_observer(std::shared_ptr<midi_note_on_state::observer> observer)
    {
        activeNoteObserver_ = std::move(observer);
    }
    midi_note_on_state::observer* active_note_observer() const { return activeNoteObserver_.get(); }

    void model_changed(const models::fluxplay_engine_model_data& data) override;
    void scale_changed(const models::fluxplay_engine_model_data& data) override;
    void arpeggiator_changed(const models::fluxplay_engine_model_data& data) override;
    void midi_configuration_changed(const models::fluxplay_engine_model_data& data) override;
    void focus_changed(const models::fluxplay_engine_model_data&) override {}

    // The set selected by current_shortcut, as an arpeggio or as note
    // repeat. A selection past the last set takes set 0, with a warning.
    static arpeggiator_settings convert_arpeggiator(const models::arpeggiator_model_data& arpeggiator);

private:
    scale_engine_settings scale_;
    arpeggiator_settings arpeggiator_;
    models::midi_configuration_data midiConfiguration_;
    abstract_embedded_midi_engine_thread_mediator* mediator_ = nullptr;
    std::shared_ptr<midi_note_on_state::observer> activeNoteObserver_;
};

}  // namespace vq::odr::renderer
