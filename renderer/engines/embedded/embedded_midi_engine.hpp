#pragma once

#include "base/midi/abstract_midi_sender.hpp"
#include "base/midi/sysex7.hpp"
#include "base/midi/universal_packet.hpp"
#include "engines/embedded/held_note_table.hpp"

#include <cstdint>
#include <memory>

// The keyboard's own MIDI processor, on the MIDI thread between the MIDI that
// arrives from the coprocessor and the MIDI that leaves towards it.
//
// For now it holds the input side: note off, note on, poly and channel
// pressure (MIDI 1.0 and 2.0 channel voice) enter the play engine and, while
// no engine is active, leave unchanged through the output (the direct path);
// other messages neither enter nor leave. The arpeggiator keeps its table of
// held notes of the input group current. The scale engines, the arpeggiator's
// playing, the clock and the MIDI-CI functions join here.
namespace vq::odr::renderer {

class alignas(64) embedded_midi_engine {
public:
    // The UMP group whose notes the engine plays.
    static constexpr std::uint8_t input_note_group = 0;

    explicit embedded_midi_engine(std::shared_ptr<vq::midi_support::abstract_midi_sender> output);

    // MIDI thread: every packet from the coprocessor.
    void handle_midi_input(const midi::universal_packet& packet);
    // MIDI thread: every system-exclusive message from the coprocessor, read
    // without being taken. Universal messages of group 0 are for the main
    // MIDI function, those of group 1 for the DAW function.
    void handle_sysex(std::uint8_t group, const midi::sysex7& message);

    // MIDI thread, when the DIN output is overloaded: the arpeggiator lets go
    // of every held note on all channels and is switched off.
    void reset_arpeggiator();

    // MIDI thread.
    const held_note_table& arpeggiator_notes() const { return arpeggiatorNotes_; }
    bool arpeggiator_enabled() const { return arpeggiatorEnabled_; }

private:
    bool is_active() const { return arpeggiatorEnabled_; }
    void play(const midi::universal_packet& packet);

    const std::shared_ptr<vq::midi_support::abstract_midi_sender> output_;
    held_note_table arpeggiatorNotes_;
    bool arpeggiatorEnabled_ = false;
};

}  // namespace vq::odr::renderer
