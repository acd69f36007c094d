/*
 * Plays the held notes up through inversions and octaves and back down, sounding the top and
 * bottom notes once per cycle. Each channel has its own direction, octave and memory of the last
 * step up, while two sides, one rising and one falling, supply the steps. Stepping goes to the
 * side of the current direction, and when that side has run out, it turns and takes a step from
 * the other within the same call, so a turn never costs a step. The sides know nothing of octaves;
 * these are added here after all comparisons.
 */
#include "engines/arpeggiator/up_and_down_generator.hpp"

#include <algorithm>
#include <utility>

namespace vq::odr::renderer::arpeggiator_generators {
namespace {

// Compares in order, and lists of different lengths are unequal.
bool same_notes(const step_notes& a, const step_notes& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

// Both sequences read the same held notes. The delegates capture this, so they reach the sequences
// only while the object stays at its address.
arpeggiator_note_generator_up_and_down::arpeggiator_note_generator_up_and_down(
    std::shared_ptr<const held_note_tables> held_notes, std::pmr::memory_resource* resource)
    : m_sequence_up_generator(held_notes, resource),
      m_sequence_down_generator(held_notes, resource),
      upSide_(make_delegate_arpeggiator_note_generator(
          [this]() -> abstract_arpeggiator_note_generator& { return m_sequence_up_generator; })),
      downSide_(make_delegate_arpeggiator_note_generator(
          [this]() -> abstract_arpeggiator_note_generator& { return m_sequence_down_generator; })),
      channels_([resource]<std::size_t... I>(std::index_sequence<I...>) {
          // The comma expression discards the index and builds one state for each of the 16
          // channels, all with the given memory resource.
          return std::array<channel_state, 16>{((void)I, channel_state(resource))...};
      }(std::make_index_sequence<16>{}))
{
    downSide_.set_upwards(false);
}

abstract_arpeggiator_note_generator& arpeggiator_note_generator_up_and_down::side(std::uint8_t channel)
{
    if (channels_[channel & 0x0F].upwards) {
        return upSide_;
    }
    return downSide_;
}

const abstract_arpeggiator_note_generator& arpeggiator_note_generator_up_and_down::side(std::uint8_t channel) const
{
    if (channels_[channel & 0x0F].upwards) {
        return upSide_;
    }
    return downSide_;
}

void arpeggiator_note_generator_up_and_down::set_inversions(std::uint8_t inversions)
{
    const bool lowered = inversions < inversions_;
    inversions_ = inversions;
    upSide_.set_count(inversions);
    downSide_.set_count(inversions);
    for (std::uint8_t channel = 0; channel < 16; ++channel) {
        // A side standing in an inversion that no longer exists starts again. The falling side
        // counts its inversions in negative numbers, hence the minus sign below.
        if (upSide_.step_counter(channel) > inversions) {
            upSide_.restart(channel);
        }
        if (-downSide_.step_counter(channel) > inversions) {
            downSide_.restart(channel);
        }
        if (lowered) {
            auto& state = channels_[channel];
            // After a lowered count the next pass start must not be taken for a finished octave on
            // the way up, and the saved step may no longer be the top.
            state.turned = true;
            state.has_saved = false;
        }
    }
}

void arpeggiator_note_generator_up_and_down::next_note(std::uint8_t channel)
{
    auto& state = channels_[channel & 0x0F];
    if (state.upwards) {
        step_up(channel, state);
    } else {
        step_down(channel, state);
    }
}

// Both sides start afresh, so the new direction begins at its own end. The octave is left alone,
// because step_down relies on the value step_up has reached.
void arpeggiator_note_generator_up_and_down::turn(std::uint8_t channel, channel_state& state, bool upwards)
{
    upSide_.restart(channel);
    downSide_.restart(channel);
    state.upwards = upwards;
    state.turned = true;
}

// Takes one step up. A pass start from the side means that all its inversions are done, so the
// octave rises. With two octaves it goes from 0 to 1 and play continues; at 2 the way down begins.
void arpeggiator_note_generator_up_and_down::step_up(std::uint8_t channel, channel_state& state)
{
    upSide_.next_note(channel);
    auto& step = upSide_.current_step(channel);
    if (state.turned) {
        // The first step after a turn is a pass start too, but it opens the current octave and
        // does not finish one.
        state.turned = false;
    } else if (step.pass_started) {
        step.pass_started = false;
        if (++state.octave >= octaves_) {
            // The top is reached: this step already belongs to the way down.
            turn(channel, state, false);
            step_down(channel, state);
            return;
        }
    }
    // Saved before the transposition, as step_down compares it with a step that is not transposed
    // yet.
    state.saved.notes.assign(step.notes.begin(), step.notes.end());
    state.has_saved = true;
    if (state.octave != 0) {
        // Only octave 0 may report a start. After set_inversions has set turned, the flag can
        // still be on in a higher octave.
        step.pass_started = false;
        transpose_step(step, 12 * state.octave);
    }
}

void arpeggiator_note_generator_up_and_down::step_down(std::uint8_t channel, channel_state& state)
{
    downSide_.next_note(channel);
    // Read now, because the skip below moves the side on and replaces the step.
    bool count_down = downSide_.current_step(channel).pass_started;
    if (state.turned) {
        state.turned = false;
        // step_up left the octave one too high, equal to the octave count, and this brings it down
        // to the top octave.
        count_down = true;
        // The top note was the last step up: skip its repeat.
        const auto steps = m_sequence_down_generator.length(channel) * (inversions_ + 1U);
        // For C4, E4, G4 the falling side begins with G4, which has just sounded, so E4 is played
        // instead. A sequence of one step has nothing to skip to.
        if (state.has_saved && steps > 1 && same_notes(downSide_.current_step(channel).notes, state.saved.notes)) {
            downSide_.next_note(channel);
        }
        state.has_saved = false;
    }
    // A new pass of the falling side means the octave above is finished. From C5 the next step is
    // G4, one octave lower.
    if (count_down && state.octave > 0) {
        --state.octave;
    }
    auto& step = downSide_.current_step(channel);
    step.pass_started = false;
    // The bottom is the last note of the falling sequence, in inversion 0 and octave 0. For three
    // notes that is position 2.
    const bool bottom = state.octave == 0 && downSide_.step_counter(channel) == 0 &&
        m_sequence_down_generator.position(channel) + 1 >= m_sequence_down_generator.length(channel);
    if (bottom) {
        // The bottom note is the first step up.
        turn(channel, state, true);
        // The rising side's first step replaces this one, so the bottom note sounds once and
        // carries the cycle's pass start. This cannot recurse further, because turned is set and
        // step_up then does not turn again.
        step_up(channel, state);
        return;
    }
    if (state.octave != 0) {
        transpose_step(step, 12 * state.octave);
    }
}

// Both sides are told, not just the one playing, since the other takes over at the next turn.
void arpeggiator_note_generator_up_and_down::notes_changed(std::uint8_t channel)
{
    upSide_.notes_changed(channel);
    downSide_.notes_changed(channel);
}

bool arpeggiator_note_generator_up_and_down::has_note(std::uint8_t channel) const
{
    return side(channel).has_note(channel);
}

std::size_t arpeggiator_note_generator_up_and_down::length(std::uint8_t channel) const
{
    const std::size_t v = m_sequence_up_generator.length(channel) * octaves_ * (inversions_ + 1U);
    // The turning notes are shared by both ways. For v = 1 the formula would give 0, and for v = 0
    // it would wrap around to a huge unsigned number.
    return v <= 2 ? v : 2 * v - 2;
}

void arpeggiator_note_generator_up_and_down::restart(std::uint8_t channel)
{
    auto& state = channels_[channel & 0x0F];
    turn(channel, state, true);
    // Needed on top of the turn, which keeps the octave and the saved step.
    state.octave = 0;
    state.has_saved = false;
}

void arpeggiator_note_generator_up_and_down::set_offset(std::int8_t offset)
{
    upSide_.set_offset(offset);
    // The falling sequence is the rising one reversed, so its offset has the opposite sign.
    downSide_.set_offset(static_cast<std::int8_t>(-offset));
}

std::size_t arpeggiator_note_generator_up_and_down::position(std::uint8_t channel) const
{
    return side(channel).position(channel);
}

}  // namespace vq::odr::renderer::arpeggiator_generators
