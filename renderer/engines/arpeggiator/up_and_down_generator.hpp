/*
 * Holds a separate walk for each of 16 channels, up one side and down the other. Two inversion
 * adaptors do the stepping; side(channel) yields the one in use, and current_step and move_to pass
 * straight through to it. The octave count and the number of inversions are shared by all
 * channels, while direction, octave and the saved step are kept per channel.
 */
#pragma once

#include "engines/arpeggiator/note_adaptors.hpp"
#include "engines/arpeggiator/note_generators.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <memory_resource>

namespace vq::odr::renderer::arpeggiator_generators {

// One note a step, ascending then descending without repeating the top or
// the bottom note. It applies its own octaves and inversions: each side runs
// through an inversion adaptor, the descending one reversed.
class arpeggiator_note_generator_up_and_down final : public abstract_arpeggiator_note_generator {
public:
    // The held notes are shared and read-only through this pointer. The memory resource is a plain
    // pointer without ownership, so it must outlive the generator.
    arpeggiator_note_generator_up_and_down(std::shared_ptr<const held_note_tables> held_notes,
                                           std::pmr::memory_resource* resource);

    // With copying deleted there is no implicit move either, so the generator keeps its address
    // for life.
    arpeggiator_note_generator_up_and_down(const arpeggiator_note_generator_up_and_down&) = delete;
    arpeggiator_note_generator_up_and_down& operator=(const arpeggiator_note_generator_up_and_down&) = delete;

    // Stores the count as given, 0 included, and touches no channel: a walk under way keeps its
    // octave.
    void set_octaves(std::uint8_t octaves) { octaves_ = octaves; }
    void set_inversions(std::uint8_t inversions);

    void next_note(std::uint8_t channel) override;
    void notes_changed(std::uint8_t channel) override;
    // The side is looked up at each call, so fetch the reference again after a step instead of
    // keeping it across a turn.
    step_result& current_step(std::uint8_t channel) override { return side(channel).current_step(channel); }
    bool has_note(std::uint8_t channel) const override;
    std::size_t length(std::uint8_t channel) const override;
    void restart(std::uint8_t channel) override;
    void set_offset(std::int8_t offset) override;
    std::size_t position(std::uint8_t channel) const override;
    void move_to(std::uint8_t channel, std::size_t index) override { side(channel).move_to(channel, index); }

private:
    using up_side_type = arpeggiator_note_generator_inversion_adaptor<functor_delegate_arpeggiator_note_generator>;
    using down_side_type =
        arpeggiator_note_generator_inversion_adaptor<functor_delegate_arpeggiator_note_generator, true>;

    struct channel_state {
        // There is no default constructor, so the generator's constructor has to initialise all 16
        // elements of channels_ with a resource.
        explicit channel_state(std::pmr::memory_resource* resource) : saved(resource) {}

        bool upwards = true;
        // The first step after a turn or a restart.
        bool turned = true;
        std::uint8_t octave = 0;
        // The last ascending step's notes before transposition.
        step_result saved;
        // Needed beside saved, which exists from construction on and so cannot tell by itself
        // whether a step was stored.
        bool has_saved = false;
    };

    abstract_arpeggiator_note_generator& side(std::uint8_t channel);
    const abstract_arpeggiator_note_generator& side(std::uint8_t channel) const;
    void step_up(std::uint8_t channel, channel_state& state);
    void step_down(std::uint8_t channel, channel_state& state);
    void turn(std::uint8_t channel, channel_state& state, bool upwards);

    // Members are built in this order and destroyed in reverse, so both generators exist for the
    // whole life of the two sides below. Keep them first.
    arpeggiator_note_generator_up m_sequence_up_generator;
    arpeggiator_note_generator_down m_sequence_down_generator;
    up_side_type upSide_;
    down_side_type downSide_;
    std::array<channel_state, 16> channels_;
    std::uint8_t octaves_ = 1;
    std::uint8_t inversions_ = 0;
};

}  // namespace vq::odr::renderer::arpeggiator_generators
