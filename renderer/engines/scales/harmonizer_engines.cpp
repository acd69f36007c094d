/*
 * Turns a key into a note through keyMap_, builds a chord on that note, positions it and plays it.
 * The diatonic engine first finds the note's place in degrees_ and counts its steps from there.
 * Settings have to be applied before a key can sound, because keyMap_ starts out filled with
 * no_note.
 */
#include "engines/scales/harmonizer_engines.hpp"

#include "engines/scales/scale_packet_text.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace vq::odr::renderer {
namespace {

// The key's mapped note, or no_note with the debug line.
std::int8_t mapped_note(const key_map& keys, const midi::universal_packet& packet, std::int8_t key)
{
    const std::int8_t note = keys[static_cast<std::size_t>(key)];
    if (note == no_note) {
        spdlog::debug("harmonizer_engine: handle_note_on could not remap note at key: {}, packet: {}", key,
                      scale_packet_text{packet});
    }
    return note;
}

void add_note(scale_packet::notes& notes, int note)
{
    // Notes outside the MIDI range are left out, so a chord near either end can have fewer notes.
    if (note >= 0 && note <= 127) {
        notes.push_back(static_cast<std::int8_t>(note));
    }
}

int floor_div(int value, int divisor)
{
    // Division in C++ rounds towards zero, which would put notes just below the root in the root's
    // own octave: -3 / 12 is 0, but here it gives -1. The divisor must be positive.
    const int quotient = value / divisor;
    return value % divisor < 0 ? quotient - 1 : quotient;
}

}  // namespace

void chromatic_harmonizer_engine::apply_settings(const chromatic_harmonizer_settings& settings)
{
    keyMap_ = make_key_map(settings.mapping_mode, settings.root_note, settings.offsets);
    intervals_ = settings.intervals;
    apply_positions(settings.position, settings.auto_position);
}

void chromatic_harmonizer_engine::handle_note_on(const midi::universal_packet& packet, std::int8_t key)
{
    const std::int8_t target = mapped_note(keyMap_, packet, key);
    if (target == no_note) {
        return;
    }
    scale_packet::notes notes;
    for (std::int16_t interval : intervals_) {
        add_note(notes, target + interval);
    }
    const std::uint8_t channel = scale_packet::channel(packet);
    // The pivot is the mapped note, while play_notes books the chord under the pressed key, the
    // one its note-off will name.
    position_chord(notes, channel, target);
    play_notes(notes, channel, scale_packet::note_on_velocity(packet), key);
}

void diatonic_harmonizer_engine::apply_settings(const diatonic_harmonizer_settings& settings)
{
    keyMap_ = make_key_map(settings.mapping_mode, settings.root_note, settings.offsets);
    rootNote_ = settings.root_note;
    degrees_ = degrees_of(settings.offsets);
    chordType_ = settings.chord_type;
    apply_positions(settings.position, settings.auto_position);
}

void diatonic_harmonizer_engine::handle_note_on(const midi::universal_packet& packet, std::int8_t key)
{
    const std::int8_t target = mapped_note(keyMap_, packet, key);
    if (target == no_note || degrees_.empty()) {
        return;
    }
    // Splits the distance from the root into octave and pitch class: target 57 with root 60 is -3,
    // so octave -1 and pitch 9.
    const int above_root = target - rootNote_;
    const int pitch = above_root - floor_div(above_root, 12) * 12;
    const int octave = floor_div(above_root, 12);
    // The binary search needs degrees_ in ascending order. A note off the scale, which the guide
    // layout lets through, has no degree to build on and plays nothing.
    const auto degree = std::lower_bound(degrees_.begin(), degrees_.end(), pitch);
    if (degree == degrees_.end() || *degree != pitch) {
        return;
    }
    const int count = static_cast<int>(degrees_.size());
    const int index = static_cast<int>(degree - degrees_.begin());
    scale_packet::notes notes;
    for (const voicing_element& element : chordType_) {
        // Steps past the last degree wrap into the next octave. With degrees 0 2 4 5 7 9 11, root
        // 60 and target 69, index is 5; an element of degree 4 gives step 9, so one octave up and
        // degrees_[2]: 12 + 4 + 60 = 76.
        const int step = index + element.degree;
        add_note(notes, (octave + element.octave + step / count) * 12 + degrees_[static_cast<std::size_t>(step % count)] +
                            rootNote_);
    }
    const std::uint8_t channel = scale_packet::channel(packet);
    position_chord(notes, channel, target);
    play_notes(notes, channel, scale_packet::note_on_velocity(packet), key);
}

}  // namespace vq::odr::renderer
