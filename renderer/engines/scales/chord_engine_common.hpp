#pragma once

#include "engines/scales/scale_engine_common.hpp"

#include <array>
#include <cstdint>

// What the chord-playing engines share: the fixed chord position (inversion
// steps) and the automatic position, which inverts each chord towards an
// anchor chord so that chords played by hand stay in one register.
namespace vq::odr::renderer {

// One per engine set, shared by its chord engines.
struct chord_state {
    // Per channel: the pivot of the last chord and the anchor (empty: none).
    std::array<std::int8_t, 16> last_key{};
    std::array<scale_packet::notes, 16> anchors{};
    std::int32_t position = 0;
    bool auto_position = false;

    void clear_anchors()
    {
        for (auto& anchor : anchors) {
            anchor.clear();
        }
    }
};

class chord_engine_common : scale_engine_common {
public:
    using scale_engine_common::handle_packet;
    using scale_engine_common::set_output_group;

    // Inverts an ascending chord by the steps (never 0): upwards the lowest
    // note moves up an octave, downwards the highest down. A chord of one
    // octave keeps its doubled note; a wider chord or one under two notes is
    // left as it is. Notes past 0..127 are dropped.
    static void apply_position(scale_packet::notes& notes, std::int32_t steps);

    // Inverts the chord step by step while its mean comes closer to the
    // anchor's. False, leaving the chord, when there is no anchor or the
    // pivot moved 12 or more from the last key: the chord is the new anchor.
    static bool apply_auto_position(scale_packet::notes& notes, std::int8_t pivot,
                                    const scale_packet::notes& anchor, std::int8_t last_key);

protected:
    chord_engine_common(std::shared_ptr<vq::midi_support::abstract_midi_sender> output,
                        scale_channel_blocks& channels, chord_state& chords)
        : scale_engine_common(std::move(output), channels), chords_(chords)
    {
    }
    ~chord_engine_common() = default;

    using scale_engine_common::keyMap_;
    using scale_engine_common::play_notes;

    // Takes the settings' positions; a change of the automatic one empties
    // the anchors.
    void apply_positions(std::int32_t position, bool auto_position);
    // The automatic position when on, else the fixed one when not 0.
    void position_chord(scale_packet::notes& notes, std::uint8_t channel, std::int8_t pivot);

private:
    chord_state& chords_;
};

}  // namespace vq::odr::renderer
