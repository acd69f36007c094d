#pragma once

#include "base/midi/delegating_midi_sender.hpp"
#include "base/midi/midi_clock_parser.hpp"
#include "engines/arpeggiator/arpeggiator_engine.hpp"
#include "engines/clock/midi_clock.hpp"
#include "engines/clock/midi_clock_sender.hpp"
#include "engines/clock/midi_clock_transport_controller.hpp"
#include "engines/mediator/abstract_engine_settings_target.hpp"
#include "engines/scales/scale_engine_set.hpp"
#include "engines/tracking/midi_note_on_state_tracking_sender.hpp"

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <memory>

// The play-assist pipeline on the MIDI thread: the notes of the input group
// go through the scale engines and, while the arpeggiator is on, into it;
// everything played leaves through the tracking sender. The scale engines'
// output points at the arpeggiator while it is on, else at the tracking
// sender (the arpeggiator's input then also sees it).
//
// The MIDI clock runs on the MIDI loop and sends through the tracking sender.
// While the experimental features and send_midi_clock are on and the clock is
// internal, the clock sender is attached and the engine's run request keeps
// the transport running. With use_external_midi_clock the clock follows the
// outside clock's parser: its transport, tempo, time signature and song
// position, from the system messages and the notation sysex that arrive;
// start, continue and the notation messages take effect with the outside
// clock's next timing clock.
//
// A new input group lets go of the keys held from the old one: their
// releases, on a group no longer heard, would never reach the engines, and
// the arpeggiator would play them on.
namespace vq::odr::renderer {

class fluxplay_midi_engine final : public abstract_engine_settings_target {
public:
    fluxplay_midi_engine(boost::asio::io_context& midi_context,
                         std::shared_ptr<midi_note_on_state_tracking_sender> output);
    // Detaches the clock sender, which holds the clock.
    ~fluxplay_midi_engine() override;

    fluxplay_midi_engine(const fluxplay_midi_engine&) = delete;
    fluxplay_midi_engine& operator=(const fluxplay_midi_engine&) = delete;

    // One incoming note or pressure message, or a system message for the
    // outside clock's parser.
    void handle_input(const midi::universal_packet& packet);
    // Sysex of any group: the outside clock's notation messages.
    void handle_sysex(std::uint8_t group, const midi::sysex7& message);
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
    midi_clock& clock() { return *clock_; }
    const midi_clock& clock() const { return *clock_; }
    bool uses_external_midi_clock() const { return useExternalMidiClock_; }

private:
    std::shared_ptr<vq::midi_support::abstract_midi_sender> make_scale_to_arpeggiator_midi_sender();
    std::shared_ptr<vq::midi_support::abstract_midi_sender> make_scale_to_output_tracking_midi_sender();
    // The keys held from the input group are let go of as if released.
    void release_keys_of_input_group();

    std::shared_ptr<midi_note_on_state_tracking_sender> output_;
    std::shared_ptr<midi_clock> clock_;
    bool useExternalMidiClock_ = false;
    vq::midi_support::midi_clock_parser clockParser_;
    std::shared_ptr<midi_clock_sender> clockSender_;
    std::shared_ptr<vq::midi_support::abstract_midi_sender> toArpeggiator_;
    std::shared_ptr<vq::midi_support::abstract_midi_sender> toOutput_;
    std::shared_ptr<vq::midi_support::delegating_midi_sender> scaleOutput_;
    scale_engine_set scaleEngines_;
    std::uint8_t inputNoteGroup_ = 0;
    arpeggiator_engine arpeggiator_;
    // Started while MIDI clock is sent.
    std::shared_ptr<midi_clock_transport_controller> clockRunRequest_;
    bool sendingClock_ = false;
};

}  // namespace vq::odr::renderer
