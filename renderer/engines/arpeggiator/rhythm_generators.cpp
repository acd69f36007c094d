/*
 * Turns a rate, swing, gate or pattern number into tick counts and step masks. A rate indexes one
 * table for its length and a bit mask for its triplet class, which tells the 16-step patterns from
 * the 12-step ones. The swing filter and the pattern position carry state between calls, so they
 * need one call per step, in playing order.
 */
#include "engines/arpeggiator/rhythm_generators.hpp"

#include <cmath>
#include <string_view>

namespace vq::odr::renderer::arpeggiator_generators {
namespace {

constexpr std::array<midi_timing::midi_time_point, 22> rate_table{
    37632, 28224, 25088, 18816, 14112, 12544, 9408, 7056, 6272, 4704, 3528,
    3136,  2352,  1764,  1568,  1176,  882,   784,  588,  441,  392,  294,
};
// Bit r set for the rates that are straight or dotted.
constexpr std::uint32_t non_triplet_rates = 0x2DB6DB;

// A row of the patterns as written: '1' plays, '0' rests, first step first.
constexpr std::uint16_t mask_of(std::string_view row)
{
    std::uint16_t bits = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i] == '1') {
            // Step 0 lands in bit 0, so a mask reads mirrored: "1011" gives 0b1101. A step past
            // the sixteenth would be cut off by the cast.
            bits = static_cast<std::uint16_t>(bits | (1U << i));
        }
    }
    return bits;
}

constexpr std::array<std::uint16_t, sequence_count> sixteen_steps{
    mask_of("1011010110101101"), mask_of("1011010101011010"), mask_of("1010101101010110"),
    mask_of("1010010101011010"), mask_of("1001010100101010"), mask_of("1001001000101010"),
    mask_of("1001001010010010"), mask_of("1001001000100100"),
};
constexpr std::array<std::uint16_t, sequence_count> twelve_steps{
    mask_of("101010101101"), mask_of("101010110101"), mask_of("101011010101"), mask_of("101010010101"),
    mask_of("101010101001"), mask_of("101101010001"), mask_of("101001010010"), mask_of("100010010101"),
};

}  // namespace

midi_timing::midi_time_point rate_ticks(models::arpeggiator_rate rate)
{
    const auto index = static_cast<std::size_t>(rate);
    return index < rate_table.size() ? rate_table[index] : 0;
}

bool is_triplet_rate(models::arpeggiator_rate rate)
{
    const auto index = static_cast<std::uint32_t>(rate);
    return index < rate_table.size() && (non_triplet_rates & (1U << index)) == 0;
}

std::int64_t swing_note_delta_filter::filter(std::int64_t delta)
{
    // The flag is true while the short step of a pair is owed. A delta of 2352 with swing 0.25
    // saves 588 and gives 2940, then 1764: together 4704.
    if (!longStepPending_) {
        saved_ = std::llroundf(static_cast<float>(delta) * swing_);
        longStepPending_ = true;
        return delta + saved_;
    }
    longStepPending_ = false;
    // Takes back what the long step added, so a swing changed in between cannot move the grid.
    return delta - saved_;
}

std::optional<std::int64_t> gate_note_duration_filter::filter(std::int64_t duration) const
{
    return std::llroundf(static_cast<float>(duration) * gate_);
}

std::optional<step_pattern> sequence_pattern(std::uint8_t number, bool triplet)
{
    if (number >= sequence_count) {
        return std::nullopt;
    }
    return triplet ? step_pattern{twelve_steps[number], 12} : step_pattern{sixteen_steps[number], 16};
}

bool step_pattern_position::next(const step_pattern& pattern)
{
    // Wrapping on entry also covers a change to a shorter pattern: place 14 restarts at 0 when the
    // length is 12.
    if (position_ >= pattern.length) {
        position_ = 0;
    }
    const bool plays = (pattern.bits >> position_ & 1U) != 0;
    ++position_;
    return plays;
}

}  // namespace vq::odr::renderer::arpeggiator_generators
