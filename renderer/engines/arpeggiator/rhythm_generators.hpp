#pragma once

#include "engines/clock/midi_timing.hpp"
#include "engines/models/fluxplay_engine_model_data.hpp"

#include <array>
#include <cstdint>
#include <optional>

// The arpeggiator's timing, in ticks of the MIDI clock: the step length of a
// rate with swing, the note length of a step with the gate, and the sequence
// patterns whose 0 steps are rests.
namespace vq::odr::renderer::arpeggiator_generators {

// The step length of a rate; 0 for a value past the table.
midi_timing::midi_time_point rate_ticks(models::arpeggiator_rate rate);
bool is_triplet_rate(models::arpeggiator_rate rate);

class abstract_note_delta_generator {
public:
    virtual ~abstract_note_delta_generator() = default;
    virtual std::int64_t next_delta() = 0;
};

class abstract_note_delta_filter {
public:
    virtual ~abstract_note_delta_filter() = default;
    virtual std::int64_t filter(std::int64_t delta) = 0;
};

class abstract_note_duration_generator {
public:
    virtual ~abstract_note_duration_generator() = default;
    virtual std::optional<std::int64_t> next_duration() = 0;
};

class simple_note_delta_generator final : public abstract_note_delta_generator {
public:
    void set_step(std::int64_t step) { step_ = step; }
    std::int64_t next_delta() override { return step_; }

private:
    std::int64_t step_ = 0;
};

// Long and short steps alternate around the straight grid, each pair keeping
// its length; the first step is the long one and the alternation never
// restarts. A new swing takes effect at the next long step.
class swing_note_delta_filter final : public abstract_note_delta_filter {
public:
    void set_swing(float swing) { swing_ = swing; }
    std::int64_t filter(std::int64_t delta) override;

private:
    float swing_ = 0.0F;
    std::int64_t saved_ = 0;
    bool longStepPending_ = false;
};

class fixed_note_duration_generator final : public abstract_note_duration_generator {
public:
    void set_length(std::int64_t length) { length_ = length; }
    std::optional<std::int64_t> next_duration() override { return length_; }

private:
    std::int64_t length_ = 0;
};

// The note length as the step length times the gate; no minimum.
class gate_note_duration_filter {
public:
    void set_gate(float gate) { gate_ = gate; }
    std::optional<std::int64_t> filter(std::int64_t duration) const;

private:
    float gate_ = 1.0F;
};

// A sequence pattern: bit i set when step i plays.
struct step_pattern {
    std::uint16_t bits = 0;
    std::uint8_t length = 16;

    friend bool operator==(const step_pattern&, const step_pattern&) = default;
};

inline constexpr std::size_t sequence_count = 8;

// Pattern `number` (0..7) of the 16-step table, or of the 12-step one for
// triplet rates; none past the last.
std::optional<step_pattern> sequence_pattern(std::uint8_t number, bool triplet);

// One channel's place in the pattern.
class step_pattern_position {
public:
    // Whether the step at the position plays; then moves on, wrapping at the
    // pattern's length.
    bool next(const step_pattern& pattern);
    void reset() { position_ = 0; }
    std::uint8_t position() const { return position_; }

private:
    std::uint8_t position_ = 0;
};

}  // namespace vq::odr::renderer::arpeggiator_generators
