#pragma once

#include "base/util/nonnull_function.hpp"
#include "engines/arpeggiator/note_generators.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <utility>

// Links that reshape a note generator's steps without knowing which
// generator it is. Each reaches the generator it wraps through a delegate, so
// that the generator underneath can change without rebuilding the chain.
namespace vq::odr::renderer::arpeggiator_generators {

// Forwards every operation to the generator the function returns at that moment.
class functor_delegate_arpeggiator_note_generator final : public abstract_arpeggiator_note_generator {
public:
    using target_function = vq::nonnull_function<abstract_arpeggiator_note_generator&()>;

    explicit functor_delegate_arpeggiator_note_generator(target_function target) : target_(std::move(target)) {}

    void next_note(std::uint8_t channel) override { target_().next_note(channel); }
    void notes_changed(std::uint8_t channel) override { target_().notes_changed(channel); }
    step_result& current_step(std::uint8_t channel) override { return target_().current_step(channel); }
    bool has_note(std::uint8_t channel) const override { return target_().has_note(channel); }
    std::size_t length(std::uint8_t channel) const override { return target_().length(channel); }
    void restart(std::uint8_t channel) override { target_().restart(channel); }
    void set_offset(std::int8_t offset) override { target_().set_offset(offset); }
    std::size_t position(std::uint8_t channel) const override { return target_().position(channel); }
    void move_to(std::uint8_t channel, std::size_t index) override { target_().move_to(channel, index); }

private:
    target_function target_;
};

inline functor_delegate_arpeggiator_note_generator make_delegate_arpeggiator_note_generator(
    functor_delegate_arpeggiator_note_generator::target_function target)
{
    return functor_delegate_arpeggiator_note_generator{std::move(target)};
}

// Moves every note of the step by `semitones`; notes that leave 0..127 are
// dropped from the step.
void transpose_step(step_result& step, int semitones);

// Plays the sequence once at its own pitch, then once in each further octave
// (downwards for the down type), then starts again.
template <class Inner>
class arpeggiator_note_generator_octave_adaptor final : public abstract_arpeggiator_note_generator {
public:
    explicit arpeggiator_note_generator_octave_adaptor(Inner inner) : inner_(std::move(inner)) {}

    void set_count(std::uint8_t count) { count_ = count; }
    std::uint8_t count() const { return count_; }
    void set_upwards(bool upwards) { upwards_ = upwards; }
    // The octave the channel plays in now, from 1; 0 before its first step.
    std::uint8_t octave_counter(std::uint8_t channel) const { return channels_[channel & 0x0F].counter; }

    void next_note(std::uint8_t channel) override
    {
        auto& state = channels_[channel & 0x0F];
        inner_.next_note(channel);
        state.engaged = true;
        if (state.counter == 0) {
            state.counter = 1;
            return;
        }
        auto& step = inner_.current_step(channel);
        if (step.pass_started && ++state.counter > count_) {
            // A completed octave cycle: the outer link sees the pass start.
            state.counter = 1;
            return;
        }
        const int shift = (state.counter - 1) * (upwards_ ? 1 : -1);
        if (shift != 0) {
            step.pass_started = false;
            transpose_step(step, 12 * shift);
        }
    }
    void notes_changed(std::uint8_t channel) override { inner_.notes_changed(channel); }
    step_result& current_step(std::uint8_t channel) override { return inner_.current_step(channel); }
    bool has_note(std::uint8_t channel) const override
    {
        return inner_.has_note(channel) && channels_[channel & 0x0F].engaged;
    }
    std::size_t length(std::uint8_t channel) const override { return inner_.length(channel) * count_; }
    void restart(std::uint8_t channel) override
    {
        inner_.restart(channel);
        channels_[channel & 0x0F].counter = 0;
    }
    void set_offset(std::int8_t /*offset*/) override {}
    std::size_t position(std::uint8_t channel) const override { return inner_.position(channel); }
    void move_to(std::uint8_t channel, std::size_t index) override { inner_.move_to(channel, index); }

private:
    struct channel_state {
        std::uint8_t counter = 0;
        bool engaged = false;
    };

    Inner inner_;
    std::uint8_t count_ = 1;
    bool upwards_ = true;
    std::array<channel_state, 16> channels_{};
};

// Moves the start of each pass one note further and lifts the notes before
// it by an octave: with C4 E4 G4 and two inversions, C4 E4 G4, E4 G4 C5,
// G4 C5 E5, then the root position again. A chord inner moves one inversion
// a step; a single note climbs an octave a step. An outer link sees a pass
// start once per cycle of inversions. The reversed variant, over a
// descending generator, plays the same inversions from the highest back to
// the root position, each pass the mirror of the ascending one.
template <class Inner, bool Reversed = false>
class arpeggiator_note_generator_inversion_adaptor final : public abstract_arpeggiator_note_generator {
public:
    explicit arpeggiator_note_generator_inversion_adaptor(Inner inner) : inner_(std::move(inner)) {}

    void set_count(std::uint8_t count) { count_ = count; }
    std::uint8_t count() const { return count_; }
    void set_upwards(bool upwards) { upwards_ = upwards; }
    // The inversion the channel plays now, 0 for the root position.
    std::int8_t step_counter(std::uint8_t channel) const { return channels_[channel & 0x0F].step_counter; }

    void next_note(std::uint8_t channel) override
    {
        auto& state = channels_[channel & 0x0F];
        inner_.next_note(channel);
        if (count_ == 0) {
            return;
        }
        if (!state.started) {
            state.step_counter = first_counter();
            state.started = true;
            state.chord = inner_.length(channel) == 1;
            state.note_count = note_count(channel, state.chord);
            place(state);
            state.reposition = true;
        }
        if (state.reposition) {
            state.reposition = false;
            if (!Reversed && state.step_counter == 0) {
                return;
            }
            inner_.move_to(channel, state.start_index);
        } else if (inner_.current_step(channel).pass_started) {
            state.pass_seen = true;
        }
        const auto p = inner_.position(channel);
        const bool at_start = p == state.start_index;
        const bool jumped_past = state.jump_pending && state.start_index < p;
        if (((at_start || jumped_past) && (state.chord || state.pass_seen)) ||
            (!at_start && !jumped_past && state.chord)) {
            state.pass_seen = false;
            const bool wraps = Reversed ? state.step_counter >= 0 : state.step_counter >= count_;
            if (wraps) {
                // The cycle of inversions begins again.
                restart(channel);
                next_note(channel);
                return;
            }
            ++state.step_counter;
            place(state);
            if (state.jump_pending) {
                state.jump_pending = false;
                inner_.move_to(channel, state.start_index);
            } else {
                inner_.next_note(channel);
            }
        }
        auto& shown = inner_.current_step(channel);
        shown.pass_started =
            Reversed && state.step_counter == first_counter() && inner_.position(channel) == state.start_index;
        if (Reversed || state.step_counter != 0) {
            transpose(channel, state, shown);
        }
    }
    void notes_changed(std::uint8_t channel) override
    {
        inner_.notes_changed(channel);
        auto& state = channels_[channel & 0x0F];
        state.chord = inner_.length(channel) == 1;
        const auto n = note_count(channel, state.chord);
        if (n == state.note_count) {
            return;
        }
        state.note_count = n;
        if (!state.started || state.step_counter == 0) {
            return;
        }
        if (n == 0) {
            state.start_index = 0;
            state.octave = 0;
            state.pass_seen = true;
            return;
        }
        place(state);
        const int applied = std::abs(static_cast<int>(state.applied_shift));
        if (applied < state.octave) {
            state.reposition = true;
        } else {
            state.pass_seen = true;
            state.jump_pending = applied == state.octave + 1;
        }
    }
    step_result& current_step(std::uint8_t channel) override { return inner_.current_step(channel); }
    bool has_note(std::uint8_t channel) const override
    {
        return inner_.has_note(channel) && !channels_[channel & 0x0F].reposition;
    }
    std::size_t length(std::uint8_t channel) const override { return inner_.length(channel) * (count_ + 1U); }
    void restart(std::uint8_t channel) override
    {
        inner_.restart(channel);
        channels_[channel & 0x0F] = {};
    }
    void set_offset(std::int8_t offset) override { inner_.set_offset(offset); }
    std::size_t position(std::uint8_t channel) const override { return inner_.position(channel); }
    void move_to(std::uint8_t channel, std::size_t index) override { inner_.move_to(channel, index); }

private:
    struct channel_state {
        std::int8_t step_counter = 0;
        bool started = false;
        std::uint8_t start_index = 0;
        std::int8_t octave = 0;
        std::int32_t note_count = 0;
        std::int8_t applied_shift = 0;
        bool pass_seen = false;
        bool jump_pending = false;
        bool reposition = false;
        bool chord = false;
    };

    std::int8_t first_counter() const { return Reversed ? static_cast<std::int8_t>(-count_) : std::int8_t{0}; }

    // The start of the inversion and its octave from the step counter.
    static void place(channel_state& state)
    {
        const auto n = std::max<std::int32_t>(state.note_count, 1);
        state.start_index = static_cast<std::uint8_t>(((state.step_counter % n) + n) % n);
        state.octave = static_cast<std::int8_t>(state.step_counter / n);
    }

    std::int32_t note_count(std::uint8_t channel, bool chord)
    {
        return static_cast<std::int32_t>(chord ? inner_.current_step(channel).notes.size() : inner_.length(channel));
    }

    void transpose(std::uint8_t channel, channel_state& state, step_result& step)
    {
        const int sign = upwards_ ? 1 : -1;
        // Upwards the notes before the start are an octave higher; reversed,
        // the notes from a start past the first are an octave lower.
        const auto octaves_of = [&state](std::size_t index) {
            if (Reversed) {
                return state.octave - (state.start_index != 0 && index >= state.start_index ? 1 : 0);
            }
            return state.octave + (index < state.start_index ? 1 : 0);
        };
        if (state.chord) {
            auto kept = step.notes.begin();
            std::size_t index = 0;
            for (const auto& note : step.notes) {
                const int moved = note.note + 12 * sign * octaves_of(index++);
                if (moved >= 0 && moved <= 127) {
                    *kept++ = {static_cast<std::uint8_t>(moved), note.velocity};
                }
            }
            step.notes.erase(kept, step.notes.end());
            state.applied_shift = static_cast<std::int8_t>(sign * state.octave);
            return;
        }
        const auto p = inner_.position(channel);
        const int shift = octaves_of(p);
        state.applied_shift = static_cast<std::int8_t>(sign * shift);
        transpose_step(step, 12 * sign * shift);
    }

    Inner inner_;
    std::uint8_t count_ = 0;
    bool upwards_ = true;
    std::array<channel_state, 16> channels_{};
};

// Plays each step of the inner generator `count` times.
template <class Inner>
class arpeggiator_note_generator_repeat_adaptor final : public abstract_arpeggiator_note_generator {
public:
    explicit arpeggiator_note_generator_repeat_adaptor(Inner inner) : inner_(std::move(inner)) { counters_.fill(1); }

    void set_count(std::uint8_t count) { count_ = count; }
    std::uint8_t count() const { return count_; }

    void next_note(std::uint8_t channel) override
    {
        auto& counter = counters_[channel & 0x0F];
        if (counter + 1 < count_) {
            inner_.current_step(channel).pass_started = false;
            ++counter;
            return;
        }
        counter = 0;
        inner_.next_note(channel);
    }
    void notes_changed(std::uint8_t channel) override
    {
        inner_.notes_changed(channel);
        if (!inner_.has_note(channel)) {
            counters_[channel & 0x0F] = count_;
        }
    }
    step_result& current_step(std::uint8_t channel) override { return inner_.current_step(channel); }
    bool has_note(std::uint8_t channel) const override { return inner_.has_note(channel); }
    std::size_t length(std::uint8_t channel) const override { return count_ * inner_.length(channel); }
    void restart(std::uint8_t channel) override
    {
        counters_[channel & 0x0F] = count_;
        inner_.restart(channel);
    }
    void set_offset(std::int8_t /*offset*/) override {}
    std::size_t position(std::uint8_t channel) const override { return inner_.position(channel); }
    void move_to(std::uint8_t channel, std::size_t index) override { inner_.move_to(channel, index); }

private:
    Inner inner_;
    std::uint8_t count_ = 1;
    std::array<std::uint8_t, 16> counters_{};
};

}  // namespace vq::odr::renderer::arpeggiator_generators
