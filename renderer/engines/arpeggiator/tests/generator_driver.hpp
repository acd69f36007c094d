/*
 * Lets a test press and release keys in shared tables of held notes and read back the pitches a
 * generator plays. The generator or link passed in must lead to a generator built over the same
 * held tables, or the presses never reach it. Pressing and releasing change the table first and
 * then report the channel, and stepping advances the generator by one note or chord.
 */
#pragma once

#include "engines/arpeggiator/note_generators.hpp"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace vq::odr::renderer::arpeggiator_generators::arpeggiator_testing {

constexpr std::uint8_t C4 = 60, E4 = 64, F4 = 65, G4 = 67, A4 = 69;

using notes = std::vector<int>;

// Drives a generator step by step as the engine does, over tables it fills.
struct GeneratorDriver {
    std::shared_ptr<held_note_tables> held = std::make_shared<held_note_tables>();

    void press(std::initializer_list<std::uint8_t> keys, abstract_arpeggiator_note_generator& generator,
               std::uint8_t channel = 0)
    {
        // The velocity is derived from the key, 6000 for key 60, so a test can check it from the
        // pitch alone.
        for (auto key : keys) {
            (*held)[channel].add(key, static_cast<std::uint16_t>(key * 100));
        }
        // Reported once, after the whole group is in the table, so the generator never sees half a
        // chord.
        generator.notes_changed(channel);
    }

    void release(std::initializer_list<std::uint8_t> keys, abstract_arpeggiator_note_generator& generator,
                 std::uint8_t channel = 0)
    {
        for (auto key : keys) {
            (*held)[channel].release(key);
        }
        generator.notes_changed(channel);
    }

    static notes step(abstract_arpeggiator_note_generator& generator, std::uint8_t channel = 0)
    {
        generator.next_note(channel);
        notes played;
        for (const auto& note : generator.current_step(channel).notes) {
            played.push_back(note.note);
        }
        return played;
    }

    // The single notes of `count` steps.
    static notes run(abstract_arpeggiator_note_generator& generator, int count, std::uint8_t channel = 0)
    {
        notes played;
        for (int i = 0; i < count; ++i) {
            const auto step_notes = step(generator, channel);
            // A rest or a chord becomes -1, which no MIDI note can be.
            played.push_back(step_notes.size() == 1 ? step_notes[0] : -1);
        }
        return played;
    }
};

using generator_factory = std::function<std::unique_ptr<abstract_arpeggiator_note_generator>(
    std::shared_ptr<const held_note_tables>)>;

// The tables are passed in later, so a row of test data can name a generator type before its
// driver exists.
template <typename G>
generator_factory factory()
{
    return [](std::shared_ptr<const held_note_tables> held) {
        return std::make_unique<G>(std::move(held), std::pmr::get_default_resource());
    };
}

}  // namespace vq::odr::renderer::arpeggiator_generators::arpeggiator_testing
