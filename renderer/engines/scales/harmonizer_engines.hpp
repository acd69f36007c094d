#pragma once

#include "engines/scales/chord_engine_common.hpp"
#include "engines/scales/scale_engine_settings.hpp"

// Engines that map a key like the simple scale engine and add notes to the
// mapped note: fixed semitone intervals (chromatic), or scale steps, so the
// chord follows the scale (diatonic).
namespace vq::odr::renderer {

class chromatic_harmonizer_engine final : public chord_engine_common {
public:
    chromatic_harmonizer_engine(std::shared_ptr<vq::midi_support::abstract_midi_sender> output,
                                scale_channel_blocks& channels, chord_state& chords)
        : chord_engine_common(std::move(output), channels, chords)
    {
    }

    void apply_settings(const chromatic_harmonizer_settings& settings);

private:
    void handle_note_on(const midi::universal_packet& packet, std::int8_t key) override;

    note_list intervals_;
};

class diatonic_harmonizer_engine final : public chord_engine_common {
public:
    diatonic_harmonizer_engine(std::shared_ptr<vq::midi_support::abstract_midi_sender> output,
                               scale_channel_blocks& channels, chord_state& chords)
        : chord_engine_common(std::move(output), channels, chords)
    {
    }

    void apply_settings(const diatonic_harmonizer_settings& settings);

private:
    void handle_note_on(const midi::universal_packet& packet, std::int8_t key) override;

    std::int8_t rootNote_ = 60;
    scale_degree_list degrees_;
    voicing_list chordType_;
};

}  // namespace vq::odr::renderer
