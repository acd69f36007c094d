/*
 * Shifts chords by inversion, either by a fixed number of steps or so that they stay close in
 * pitch to an earlier chord. position_chord picks the way from the stored settings; the automatic
 * one compares mean pitches with a per-channel anchor and calls apply_position one step at a time.
 * The helpers take the front as the lowest note and the back as the highest, so notes must arrive
 * in ascending order.
 */
#include "engines/scales/chord_engine_common.hpp"

#include <cmath>
#include <cstdlib>

namespace vq::odr::renderer {
namespace {

constexpr int octave = 12;

void invert(scale_packet::notes& notes, std::int32_t steps)
{
    // Widened to 64 bits, so that negating the smallest 32-bit value cannot overflow.
    const std::int64_t count = steps < 0 ? -std::int64_t{steps} : std::int64_t{steps};
    for (std::int64_t step = 0; step < count && !notes.empty(); ++step) {
        if (steps > 0) {
            const int lowest = notes.front();
            notes.erase(notes.begin());
            // A note pushed out of 0 to 127 is dropped and the chord shrinks: 116 would become
            // 128.
            if (lowest + octave <= 127) {
                notes.push_back(static_cast<std::int8_t>(lowest + octave));
            }
        } else {
            const int highest = notes.back();
            notes.pop_back();
            if (highest - octave >= 0) {
                notes.insert(notes.begin(), static_cast<std::int8_t>(highest - octave));
            }
        }
    }
}

double mean(const scale_packet::notes& notes)
{
    if (notes.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (std::int8_t note : notes) {
        sum += note;
    }
    return sum / static_cast<double>(notes.size());
}

}  // namespace

void chord_engine_common::apply_position(scale_packet::notes& notes, std::int32_t steps)
{
    if (notes.size() < 2) {
        return;
    }
    const int span = notes.back() - notes.front();
    if (span > octave) {
        return;
    }
    if (span < octave) {
        invert(notes, steps);
        return;
    }
    // The doubled end note is taken off, the rest inverted and the doubling rebuilt: 60 64 67 72
    // one step up gives 64 67 72 76.
    if (steps < 0) {
        notes.pop_back();
        invert(notes, steps);
        if (!notes.empty() && notes.front() + octave <= 127) {
            notes.push_back(static_cast<std::int8_t>(notes.front() + octave));
        }
    } else {
        notes.erase(notes.begin());
        invert(notes, steps);
        if (!notes.empty() && notes.back() - octave >= 0) {
            notes.insert(notes.begin(), static_cast<std::int8_t>(notes.back() - octave));
        }
    }
}

bool chord_engine_common::apply_auto_position(scale_packet::notes& notes, std::int8_t pivot,
                                              const scale_packet::notes& anchor, std::int8_t last_key)
{
    if (anchor.empty() || std::abs(pivot - last_key) > 11) {
        return false;
    }
    if (notes.size() <= 2) {
        return true;
    }
    const double target = mean(anchor);
    double distance = std::abs(mean(notes) - target);
    if (distance < 1.0) {
        return true;
    }
    // Against an anchor 60 64 67, the chord 69 72 76 steps down to 64 69 72 and then 60 64 69,
    // whose mean 64.33 is within 1 of 63.67.
    const std::int32_t direction = target < mean(notes) ? -1 : 1;
    for (;;) {
        const scale_packet::notes before = notes;
        apply_position(notes, direction);
        const double next = std::abs(mean(notes) - target);
        if (next < 1.0) {
            break;
        }
        if (next > distance) {
            notes = before;
            break;
        }
        // A chord wider than an octave is left unchanged by each step, so without this check the
        // loop would not end.
        if (notes == before) {
            break;
        }
        distance = next;
    }
    return true;
}

void chord_engine_common::apply_positions(std::int32_t position, bool auto_position)
{
    if (auto_position != chords_.auto_position) {
        chords_.clear_anchors();
    }
    chords_.position = position;
    chords_.auto_position = auto_position;
}

void chord_engine_common::position_chord(scale_packet::notes& notes, std::uint8_t channel, std::int8_t pivot)
{
    if (chords_.auto_position) {
        if (!apply_auto_position(notes, pivot, chords_.anchors[channel], chords_.last_key[channel])) {
            chords_.anchors[channel] = notes;
        }
        // Updated even when the anchor stays, so the reach of 11 semitones is measured from the
        // previous chord.
        chords_.last_key[channel] = pivot;
    } else if (chords_.position != 0) {
        apply_position(notes, chords_.position);
    }
}

}  // namespace vq::odr::renderer
