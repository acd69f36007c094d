#pragma once

#include "base/midi/abstract_midi_sender.hpp"
#include "base/midi/sysex7.hpp"
#include "base/midi/universal_packet.hpp"
#include "board/info/abstract_midi_function_data_provider.hpp"
#include "engines/embedded/fluxplay_midi_engine.hpp"
#include "engines/midi_ci/midi_function.hpp"
#include "engines/mediator/embedded_midi_engine_controller.hpp"
#include "engines/mediator/embedded_midi_engine_thread_mediator.hpp"
#include "engines/tracking/midi_note_on_state_tracking_sender.hpp"

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <memory>

// The keyboard's own MIDI processor, on the MIDI thread between the MIDI that
// arrives from the coprocessor and the MIDI that leaves towards it.
//
// Note off, note on, poly and channel pressure (MIDI 1.0 and 2.0 channel
// voice) enter the Fluxplay engine; while it is not active they are only
// tracked, as the coprocessor then sends the keybed's notes out itself (the
// direct path). Everything the engine plays leaves through the tracking
// sender, whose table of sounding notes reaches the Event thread
// through the mediator, which also carries the settings from the Event
// thread's controller to the Fluxplay engine: settings published before a
// message arrived play it. While the engine follows an
// outside clock, the system messages of that clock (timing clock, start,
// continue, stop, song position) and every sysex go to its parser. The
// engine answers the host's UMP stream discovery itself. Other messages
// neither enter nor leave. The engine holds the two MIDI-CI
// functions (main on group 0, DAW on group 1) with their own copies of the
// output and the data provider.
namespace vq::odr::renderer {

class alignas(64) embedded_midi_engine {
public:
    // `output` sends towards the coprocessor on the MIDI thread.
    embedded_midi_engine(boost::asio::io_context& midi_context, boost::asio::io_context& event_context,
                         const std::shared_ptr<vq::midi_support::abstract_midi_sender>& output,
                         std::shared_ptr<abstract_midi_function_data_provider> data_provider);

    embedded_midi_engine(const embedded_midi_engine&) = delete;
    embedded_midi_engine& operator=(const embedded_midi_engine&) = delete;

    // The observer of the engine settings model, on the Event thread.
    std::shared_ptr<embedded_midi_engine_controller> controller() const { return controller_; }

    // MIDI thread: every packet from the coprocessor. UMP stream messages
    // (endpoint and function block discovery, stream configuration) are
    // answered at once through the output. A failure while playing is logged
    // and never leaves the call.
    void handle_universal_packet(const midi::universal_packet& packet);
    // MIDI thread: every system-exclusive message from the coprocessor, read
    // without being taken. Universal messages of group 0 are answered by the
    // main MIDI function, those of group 1 by the DAW function; every message
    // then goes on to the Fluxplay engine. A failure while answering or
    // playing is logged and never leaves the call.
    void handle_sysex7(std::uint8_t group, const midi::sysex7& message);

    // MIDI thread, when the DIN output is overloaded: the arpeggiator lets go
    // of every held note on all channels and stops playing; it stays on.
    void reset_arpeggiator() { fluxplayEngine_.reset_arpeggiator(); }

    // MIDI thread.
    main_midi_function& main_function() { return mainFunction_; }
    daw_midi_function& daw_function() { return dawFunction_; }
    fluxplay_midi_engine& fluxplay_engine() { return fluxplayEngine_; }
    const fluxplay_midi_engine& fluxplay_engine() const { return fluxplayEngine_; }
    const midi_note_on_state& sounding_notes() const { return trackingSender_->state(); }

private:
    void play_packet(const midi::universal_packet& packet);

    const std::shared_ptr<vq::midi_support::abstract_midi_sender> output_;
    const std::shared_ptr<abstract_midi_function_data_provider> dataProvider_;
    main_midi_function mainFunction_;
    daw_midi_function dawFunction_;
    const std::shared_ptr<midi_note_on_state_tracking_sender> trackingSender_;
    fluxplay_midi_engine fluxplayEngine_;
    const std::shared_ptr<embedded_midi_engine_controller> controller_;
    embedded_midi_engine_thread_mediator mediator_;
};

}  // namespace vq::odr::renderer
