#pragma once

#include "base/util/nonnull_function.hpp"
#include "engines/arpeggiator/note_generators.hpp"

#include <array>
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
