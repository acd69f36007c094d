#pragma once

#include "engines/scales/chord_engine_common.hpp"
#include "engines/scales/scale_engine_settings.hpp"

// Plays a chord for every key: the chord set gives each pitch class above
// the root its chord and bass, in semitones from the played key.
namespace vq::odr::renderer {

class chordset_engine final : public chord_engine_common {
public:
    chordset_engine(std::shared_ptr<vq::midi_support::abstract_midi_sender> output, scale_channel_blocks& channels,
                    chord_state& chords)
        : chord_engine_common(std::move(output), channels, chords)
    {
    }

    void apply_settings(const chord_set_engine_settings& settings);

private:
    void handle_note_on(const midi::universal_packet& packet, std::int8_t key) override;

    std::int8_t rootNote_ = 60;
    std::array<note_list, keys_per_octave> chords_{};
    std::array<std::int16_t, keys_per_octave> bassOffsets_{};
};

}  // namespace vq::odr::renderer
