/*
 * Compacts a step's notes in place while transposing, so the write position never passes the read
 * one; note 120 moved by 12 is dropped.
 */
#include "engines/arpeggiator/note_adaptors.hpp"

namespace vq::odr::renderer::arpeggiator_generators {

void transpose_step(step_result& step, int semitones)
{
    auto& notes = step.notes;
    auto kept = notes.begin();
    for (const auto& note : notes) {
        const int moved = note.note + semitones;
        if (moved >= 0 && moved <= 127) {
            *kept++ = {static_cast<std::uint8_t>(moved), note.velocity};
        }
    }
    notes.erase(kept, notes.end());
}

}  // namespace vq::odr::renderer::arpeggiator_generators
