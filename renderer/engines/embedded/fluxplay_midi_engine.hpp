#pragma once

#include "base/midi/delegating_midi_sender.hpp"
#include "engines/arpeggiator/arpeggiator_engine.hpp"
#include "engines/mediator/abstract_engine_settings_target.hpp"
#include "engines/scales/scale_engine_set.hpp"
#include "engines/tracking/midi_note_on_state_tracking_sender.hpp"

#include <cstdint>
#include <memory>

// The play-assist pipeline on the MIDI thread: the notes of the input group
// go through the scale engines and, while the arpeggiator is on, into it;
// everything played leaves through the tracking sender. The scale engines'
// output points at the arpeggiator while it is on, else at the tracking
// sender (the arpeggiator's input then also sees it). The MIDI clock, its
// sender and the parser of an outside clock join with the clock.
namespace vq::odr::renderer {

class fluxplay_midi_engine final : public abstract_engine_settings_target {
public:
    explicit fluxplay_midi_engine(std::shared_ptr<midi_note_on_state_tracking_sender> output);

    fluxplay_midi_engine(const fluxplay_midi_engine&) = delete;
    fluxplay_midi_engine& operator=(const fluxplay_midi_engine&) = delete;

    // One incoming note or pressure message.
    void handle_input(const midi::universal_packet& packet);
    // True while the scale engines or the arpeggiator are on: they then take
    // the input.
    bool is_active() const { return scaleEngines_.is_active() || arpeggiator_.is_enabled(); }
    // Points the scale engines' output at the arpeggiator while it is on.
    void update_routing();
    void reset_arpeggiator() { arpeggiator_.reset(); }

    void apply_scale_settings(const scale_engine_settings& settings) override;
    void apply_arpeggiator_settings(const arpeggiator_settings& settings) override;
    void apply_midi_configuration(const models::midi_configuration_data& configuration) override;

    std::uint8_t input_note_group() const { return inputNoteGroup_; }
    const arpeggiator_engine& arpeggiator() const { return arpeggiator_; }
    const scale_engine_set& scale_engines() const { return scaleEngines_; }

private:
    std::shared_ptr<vq::midi_support::abstract_midi_sender> make_scale_to_arpeggiator_midi_sender();
    std::shared_ptr<vq::midi_support::abstract_midi_sender> make_scale_to_output_tracking_midi_sender();

    std::shared_ptr<midi_note_on_state_tracking_sender> output_;
    // Joins here: the MIDI clock, whether it follows an outside clock, the
    // outside clock's parser and the clock sender.
    std::shared_ptr<vq::midi_support::abstract_midi_sender> toArpeggiator_;
    std::shared_ptr<vq::midi_support::abstract_midi_sender> toOutput_;
    std::shared_ptr<vq::midi_support::delegating_midi_sender> scaleOutput_;
    scale_engine_set scaleEngines_;
    std::uint8_t inputNoteGroup_ = 0;
    arpeggiator_engine arpeggiator_;
    // Joins here: the clock's run request while MIDI clock is sent.
};

}  // namespace vq::odr::renderer
