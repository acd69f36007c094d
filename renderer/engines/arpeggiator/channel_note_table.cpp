/*
 * Stamps each add with a rising counter, so a channel's held notes can be ordered by arrival. add
 * and release keep flag, bitset, stamp and count in step, and the counter returns to 0 with the
 * last release.
 */
#include "engines/arpeggiator/channel_note_table.hpp"

#include <algorithm>
#include <numeric>

namespace vq::odr::renderer {

void channel_note_table::add(std::uint8_t note, std::uint16_t velocity)
{
    note &= 0x7F;
    // The stamps restart only when the channel empties: before the counter
    // would reach the sentinel, close the gaps the released notes left.
    if (nextStamp_ == not_held) {
        renumber();
    }
    // A note added again while held gets a new velocity and stamp but is counted once.
    if (!notes_[note].held) {
        ++count_;
    }
    notes_[note] = {velocity, true};
    held_.set(note);
    stamps_[note] = nextStamp_++;
}

void channel_note_table::release(std::uint8_t note)
{
    note &= 0x7F;
    // Without this return a repeated release would wrap count_ below zero.
    if (!notes_[note].held) {
        return;
    }
    notes_[note].held = false;
    held_.reset(note);
    stamps_[note] = not_held;
    if (--count_ == 0) {
        nextStamp_ = 0;
    }
}

void channel_note_table::clear()
{
    stamps_.fill(not_held);
    for (auto& note : notes_) {
        note.held = false;
    }
    held_.reset();
    nextStamp_ = 0;
    count_ = 0;
}

void channel_note_table::renumber()
{
    std::array<std::uint8_t, 128> order{};
    std::iota(order.begin(), order.end(), std::uint8_t{0});
    // Held stamps are distinct, and the other notes sort last as not_held: 5, 9 and 12 become 0, 1
    // and 2, and nextStamp_ ends at 3.
    std::sort(order.begin(), order.end(), [this](auto a, auto b) { return stamps_[a] < stamps_[b]; });
    nextStamp_ = 0;
    for (const auto note : order) {
        if (stamps_[note] != not_held) {
            stamps_[note] = nextStamp_++;
        }
    }
}

std::size_t held_note_tables::size() const
{
    return std::accumulate(channels.begin(), channels.end(), std::size_t{0},
                           [](std::size_t sum, const channel_note_table& table) { return sum + table.size(); });
}

void held_note_tables::clear()
{
    for (auto& table : channels) {
        table.clear();
    }
}

}  // namespace vq::odr::renderer
