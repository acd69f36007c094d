/*
 * Looks up a pressed key's chord and bass by its pitch class above the root, as apply_settings
 * stored them. The notes then pass through the shared positioning to play_notes, which books them
 * under the pressed key for its release.
 */
#include "engines/scales/chordset_engine.hpp"

namespace vq::odr::renderer {

void chordset_engine::apply_settings(const chord_set_engine_settings& settings)
{
    rootNote_ = settings.root_note;
    chords_ = settings.chords;
    bassOffsets_ = settings.bass_offsets;
    apply_positions(settings.position, settings.auto_position);
    keyMap_ = make_identity_key_map();
}

void chordset_engine::handle_note_on(const midi::universal_packet& packet, std::int8_t key)
{
    // Adding 12 lifts the negative remainder of a key below the root: key 59 with root 60 gives
    // -1, then 11.
    const auto pitch = static_cast<std::size_t>(((key - rootNote_) % 12 + 12) % 12);
    scale_packet::notes notes;
    const auto add = [&](int interval) {
        const int note = key + interval;
        if (note >= 0 && note <= 127) {
            notes.push_back(static_cast<std::int8_t>(note));
        }
    };
    add(bassOffsets_[pitch]);
    for (std::int16_t interval : chords_[pitch]) {
        add(interval);
    }
    const std::uint8_t channel = scale_packet::channel(packet);
    if (!notes.empty()) {
        // The lowest note stays the bass below the positioned chord.
        const std::int8_t bass = notes.front();
        notes.erase(notes.begin());
        position_chord(notes, channel, key);
        notes.insert(notes.begin(), bass);
    }
    // Also called with no notes, so that whatever the key still held is released.
    play_notes(notes, channel, scale_packet::note_on_velocity(packet), key);
}

}  // namespace vq::odr::renderer
