#pragma once

#include "base/midi/abstract_midi_sender.hpp"
#include "base/midi/universal_packet.hpp"
#include "engines/scales/chordset_engine.hpp"
#include "engines/scales/harmonizer_engines.hpp"
#include "engines/scales/scale_engine_settings.hpp"
#include "engines/scales/simple_scale_engine.hpp"

#include <cstdint>
#include <memory>

// The four scale engines on the MIDI thread, of which the settings select
// one; all send to one output and share the held keys' bookkeeping, so a key
// is released with what it played whichever engine is selected since.
namespace vq::odr::renderer {

class scale_engine_set {
public:
    explicit scale_engine_set(std::shared_ptr<vq::midi_support::abstract_midi_sender> output);
    scale_engine_set(const scale_engine_set&) = delete;
    scale_engine_set& operator=(const scale_engine_set&) = delete;

    // Applies the record's alternative to its engine and selects it. Turning
    // the set on, or moving from the simple engine to a chord engine, empties
    // the chord anchors.
    void apply_settings(const scale_engine_settings& settings);
    bool is_active() const { return active_; }
    // 0 simple, 1 chromatic harmonizer, 2 diatonic harmonizer, 3 chord set.
    std::uint32_t selected_engine() const { return selected_; }
    void set_output_group(std::uint8_t group);
    std::uint8_t output_group() const { return outputGroup_; }

    // While the set is off only releases and pressure of keys it still holds
    // reach it; the caller sends every other packet on.
    void handle_packet(const midi::universal_packet& packet);
    // Whether a key of that channel still sounds what an engine played for it.
    bool holds_key(std::uint8_t channel, std::uint8_t key) const;

private:
    bool holds_key_of(const midi::universal_packet& packet) const;

    std::uint32_t selected_ = 0;
    bool active_ = false;
    scale_channel_blocks channels_;
    // Held in this order; selected by the index above.
    simple_scale_engine simple_;
    diatonic_harmonizer_engine diatonic_;
    chromatic_harmonizer_engine chromatic_;
    chordset_engine chordset_;
    chord_state chords_;
    std::uint8_t outputGroup_ = 0;
};

}  // namespace vq::odr::renderer
