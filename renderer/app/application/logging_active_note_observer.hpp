#pragma once

#include "engines/tracking/midi_note_on_state.hpp"

// The Event thread's receiver of the sounding notes until the key glow takes
// them: keeps the newest table and logs how many notes sound. Event thread.
namespace vq::odr::renderer {

class logging_active_note_observer final : public midi_note_on_state::observer {
public:
    void note_on_state_changed(const midi_note_on_state& state) override;

    const midi_note_on_state& notes() const { return notes_; }

private:
    midi_note_on_state notes_;
};

}  // namespace vq::odr::renderer
