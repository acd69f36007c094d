#pragma once

#include "engines/arpeggiator/channel_note_table.hpp"

#include <boost/container/small_vector.hpp>

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <memory_resource>

// The note generators of the arpeggiator: which held notes a step plays, per
// MIDI channel. They read the engine's held-note tables and never write them.
namespace vq::odr::renderer::arpeggiator_generators {

struct step_note {
    std::uint8_t note = 0;
    // On the 16-bit scale, as held when the step was made.
    std::uint16_t velocity = 0;

    friend bool operator==(const step_note&, const step_note&) = default;
};

using step_notes = boost::container::small_vector<step_note, 5, std::pmr::polymorphic_allocator<step_note>>;

// What a generator holds for the current step of one channel. Adaptors may
// transpose or drop its notes and clear pass_started in place.
struct step_result {
    explicit step_result(std::pmr::memory_resource* resource) : notes(step_notes::allocator_type{resource}) {}

    step_notes notes;
    // The first step of a new pass through the sequence.
    bool pass_started = false;
};

class abstract_arpeggiator_note_generator {
public:
    virtual ~abstract_arpeggiator_note_generator() = default;

    // Advances one step and makes the channel's step.
    virtual void next_note(std::uint8_t channel) = 0;
    // Re-reads the channel's held notes.
    virtual void notes_changed(std::uint8_t channel) = 0;
    virtual step_result& current_step(std::uint8_t channel) = 0;
    // A step has been made since the last restart and its note still exists.
    virtual bool has_note(std::uint8_t channel) const = 0;
    // The number of steps in one pass.
    virtual std::size_t length(std::uint8_t channel) const = 0;
    // The next step starts a new pass from its start.
    virtual void restart(std::uint8_t channel) = 0;
    // Rotates the start of every pass, on all channels.
    virtual void set_offset(std::int8_t offset) = 0;
    // The index of the last step made, counted from the start of the pass.
    virtual std::size_t position(std::uint8_t channel) const = 0;
    // Makes the step at this index of the pass unless it is the current one.
    virtual void move_to(std::uint8_t channel, std::size_t index) = 0;
};

// The number of places a pass is rotated by: |offset| mod n, counted from
// the end for a negative offset.
std::size_t rotation(std::int8_t offset, std::size_t n);

// A sequence of notes kept as a list per channel, played one note a step.
class arpeggiator_note_generator_base : public abstract_arpeggiator_note_generator {
public:
    arpeggiator_note_generator_base(std::shared_ptr<const held_note_tables> held_notes,
                                    std::pmr::memory_resource* resource);

    void next_note(std::uint8_t channel) override;
    step_result& current_step(std::uint8_t channel) override { return channels_[channel & 0x0F].result; }
    bool has_note(std::uint8_t channel) const override { return channels_[channel & 0x0F].has_note; }
    std::size_t length(std::uint8_t channel) const override { return channels_[channel & 0x0F].sequence.size(); }
    void restart(std::uint8_t channel) override;
    void set_offset(std::int8_t offset) override;
    std::size_t position(std::uint8_t channel) const override;
    void move_to(std::uint8_t channel, std::size_t index) override;

protected:
    using sequence = std::pmr::list<std::int8_t>;
    using note_set = std::bitset<128>;

    struct channel_state {
        explicit channel_state(std::pmr::memory_resource* resource) : sequence(resource), result(resource) {}
        // The iterators point into the list, whose head lives in the object.
        channel_state(const channel_state&) = delete;
        channel_state& operator=(const channel_state&) = delete;

        arpeggiator_note_generator_base::sequence sequence;
        step_result result;
        // The node of the last step made; end() is the list's head.
        sequence::iterator position = sequence.end();
        sequence::iterator start = sequence.end();
        sequence::iterator before_start = sequence.end();
        bool armed = true;
        bool has_note = false;
        // The notes the list was last built from.
        note_set notes;
    };

    const channel_note_table& table(std::uint8_t channel) const { return (*heldNotes_)[channel]; }
    channel_state& state(std::uint8_t channel) { return channels_[channel & 0x0F]; }
    note_set held_set(std::uint8_t channel) const;
    // Unlinks the notes no longer held; the position steps back to the note
    // before a removed one, so that the next step plays the one after it.
    void remove_notes(channel_state& state, const note_set& removed);
    // Stores the notes the list now holds and places the start of the pass.
    void finish_notes_changed(channel_state& state, const note_set& notes);

private:
    void apply_offset(channel_state& state);

    std::shared_ptr<const held_note_tables> heldNotes_;
    std::array<channel_state, 16> channels_;
    std::int8_t offset_ = 0;
};

// A list kept in pitch order.
class arpeggiator_arranged_note_generator_base : public arpeggiator_note_generator_base {
public:
    using arpeggiator_note_generator_base::arpeggiator_note_generator_base;

    void notes_changed(std::uint8_t channel) override;

protected:
    // Places the new notes into the list in pitch order.
    virtual void insert_notes(std::uint8_t channel, const note_set& notes) = 0;
};

// One note a step in ascending pitch.
class arpeggiator_note_generator_up final : public arpeggiator_arranged_note_generator_base {
public:
    using arpeggiator_arranged_note_generator_base::arpeggiator_arranged_note_generator_base;

protected:
    void insert_notes(std::uint8_t channel, const note_set& notes) override;
};

// One note a step in descending pitch.
class arpeggiator_note_generator_down final : public arpeggiator_arranged_note_generator_base {
public:
    using arpeggiator_arranged_note_generator_base::arpeggiator_arranged_note_generator_base;

protected:
    void insert_notes(std::uint8_t channel, const note_set& notes) override;
};

// One note a step in the order the keys were pressed.
class arpeggiator_note_generator_note_order final : public arpeggiator_note_generator_base {
public:
    using arpeggiator_note_generator_base::arpeggiator_note_generator_base;

    void notes_changed(std::uint8_t channel) override;
};

// Every held note on every step, in ascending pitch rotated by the offset;
// the chord type and note repeat.
class note_repeat_note_number_generator final : public abstract_arpeggiator_note_generator {
public:
    note_repeat_note_number_generator(std::shared_ptr<const held_note_tables> held_notes,
                                      std::pmr::memory_resource* resource);

    void next_note(std::uint8_t channel) override { notes_changed(channel); }
    void notes_changed(std::uint8_t channel) override;
    step_result& current_step(std::uint8_t channel) override { return steps_[channel & 0x0F]; }
    bool has_note(std::uint8_t /*channel*/) const override { return true; }
    std::size_t length(std::uint8_t /*channel*/) const override { return 1; }
    void restart(std::uint8_t /*channel*/) override {}
    void set_offset(std::int8_t offset) override;
    std::size_t position(std::uint8_t /*channel*/) const override { return 0; }
    void move_to(std::uint8_t /*channel*/, std::size_t /*index*/) override {}

private:
    std::shared_ptr<const held_note_tables> heldNotes_;
    std::array<step_result, 16> steps_;
    std::int8_t offset_ = 0;
};

}  // namespace vq::odr::renderer::arpeggiator_generators
