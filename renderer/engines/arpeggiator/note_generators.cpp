/*
 * Turns each channel's held notes into arpeggio steps. The sequence generators keep a list per
 * channel: notes_changed edits in just the differences from the held-note table, and next_note
 * then walks the list one node a step, wrapping at the end. An offset leaves the list as it is and
 * moves the node where a pass starts; position, move_to and pass_started are reckoned from that
 * node. The chord generator keeps no list and rebuilds its whole step from the table.
 */
#include "engines/arpeggiator/note_generators.hpp"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace vq::odr::renderer::arpeggiator_generators {
namespace {

template <typename T, std::size_t... I>
std::array<T, sizeof...(I)> make_each(std::pmr::memory_resource* resource, std::index_sequence<I...>)
{
    // Each element is built directly in its array slot, which channel_state needs because it can
    // be neither copied nor moved.
    return {((void)I, T(resource))...};
}

template <typename T>
std::array<T, 16> make_channels(std::pmr::memory_resource* resource)
{
    return make_each<T>(resource, std::make_index_sequence<16>{});
}

}  // namespace

std::size_t rotation(std::int8_t offset, std::size_t n)
{
    if (n == 0) {
        return 0;
    }
    // Testing k for 0 keeps the result below n: with three notes, offset -1 gives 2, while -3
    // gives 0 and not 3.
    const auto k = static_cast<std::size_t>(std::abs(static_cast<int>(offset))) % n;
    return offset < 0 && k != 0 ? n - k : k;
}

arpeggiator_note_generator_base::arpeggiator_note_generator_base(std::shared_ptr<const held_note_tables> held_notes,
                                                                 std::pmr::memory_resource* resource)
    : heldNotes_(std::move(held_notes)), channels_(make_channels<channel_state>(resource))
{
}

void arpeggiator_note_generator_base::next_note(std::uint8_t channel)
{
    auto& s = state(channel);
    s.result.notes.clear();
    s.result.pass_started = false;
    if (s.sequence.empty()) {
        return;
    }
    // From the head, or past the last node, the sequence wraps to its first node.
    if (s.position == s.sequence.end() || std::next(s.position) == s.sequence.end()) {
        s.position = s.sequence.begin();
    } else {
        ++s.position;
    }
    const auto note = static_cast<std::uint8_t>(*s.position);
    s.result.notes.push_back({note, table(channel).note(note).velocity});
    s.has_note = true;
    // A pass start is reported only after the node before it was played or a restart armed it.
    // Arming comes first because in a one-note list both nodes are the same, so each step there
    // starts a pass.
    if (s.position == s.before_start) {
        s.armed = true;
    }
    if (s.position == s.start && s.armed) {
        s.result.pass_started = true;
        s.armed = false;
    }
}

void arpeggiator_note_generator_base::restart(std::uint8_t channel)
{
    auto& s = state(channel);
    s.result.notes.clear();
    s.result.pass_started = false;
    s.has_note = false;
    s.armed = true;
    // The next step advances from here onto the start node.
    s.position = s.before_start;
}

void arpeggiator_note_generator_base::set_offset(std::int8_t offset)
{
    if (offset == offset_) {
        return;
    }
    offset_ = offset;
    for (auto& s : channels_) {
        apply_offset(s);
    }
}

void arpeggiator_note_generator_base::apply_offset(channel_state& s)
{
    const auto n = s.sequence.size();
    if (n == 0) {
        s.start = s.before_start = s.position = s.sequence.end();
        return;
    }
    const auto k = rotation(offset_, n);
    s.start = std::next(s.sequence.begin(), static_cast<std::ptrdiff_t>(k));
    // An unrotated pass begins at the first node, so the node before it is the last one, across
    // the wrap.
    s.before_start = k == 0 ? std::prev(s.sequence.end()) : std::prev(s.start);
    if (s.position == s.sequence.end()) {
        s.position = s.before_start;
    }
    // The last node may have been played before it became the last. With 60 64 67 held and 64 just
    // played, releasing 67 makes 64 the node before the start; without arming here, the next step
    // to 60 would not report its pass start.
    if (k == 0 && s.position == std::prev(s.sequence.end())) {
        s.armed = true;
    }
}

std::size_t arpeggiator_note_generator_base::position(std::uint8_t channel) const
{
    const auto& s = channels_[channel & 0x0F];
    const auto n = s.sequence.size();
    if (s.position == s.sequence.end()) {
        return n;
    }
    const auto at = static_cast<std::size_t>(std::distance(s.sequence.begin(), sequence::const_iterator{s.position}));
    const auto start = static_cast<std::size_t>(std::distance(s.sequence.begin(), sequence::const_iterator{s.start}));
    // Adding n first keeps the unsigned difference from wrapping: with the start at node 1 of 3,
    // node 0 has index (0 + 3 - 1) % 3 = 2.
    return (at + n - start) % n;
}

void arpeggiator_note_generator_base::move_to(std::uint8_t channel, std::size_t index)
{
    if (position(channel) == index) {
        return;
    }
    auto& s = state(channel);
    const auto n = s.sequence.size();
    if (index == 0 || index > n) {
        s.position = s.before_start;
    } else {
        const auto k = static_cast<std::size_t>(std::distance(s.sequence.begin(), s.start));
        // Stands one node before the target, since next_note advances before it plays. With k = 1,
        // n = 3 and index 2 this is node 2, from which the step wraps to node 0, the third of the
        // pass. An empty list takes the other branch, so the modulo never sees n = 0.
        s.position = std::next(s.sequence.begin(), static_cast<std::ptrdiff_t>((k + index - 1) % n));
    }
    next_note(channel);
}

auto arpeggiator_note_generator_base::held_set(std::uint8_t channel) const -> note_set
{
    return table(channel).held_set();
}

void arpeggiator_note_generator_base::remove_notes(channel_state& s, const note_set& removed)
{
    for (auto node = s.sequence.begin(); node != s.sequence.end();) {
        if (!removed.test(static_cast<std::uint8_t>(*node))) {
            ++node;
            continue;
        }
        // The position must leave the node before it is erased. If 64 of 60 64 67 was playing, it
        // moves back to 60 and the next step plays 67. Earlier nodes still in the list have passed
        // the test, so the one stepped back to stays.
        if (node == s.position) {
            if (node == s.sequence.begin()) {
                s.position = s.sequence.end();
                s.armed = false;
            } else {
                s.position = std::prev(node);
            }
            s.has_note = false;
        }
        node = s.sequence.erase(node);
    }
}

// Has to follow every removal: start and before_start may still point at erased nodes until
// apply_offset sets them again.
void arpeggiator_note_generator_base::finish_notes_changed(channel_state& s, const note_set& notes)
{
    s.notes = notes;
    apply_offset(s);
}

void arpeggiator_arranged_note_generator_base::notes_changed(std::uint8_t channel)
{
    auto& s = state(channel);
    // Both differences are taken against the old s.notes, so it is replaced last. Notes held
    // before and after keep their nodes, and list insertion leaves iterators valid, so the
    // position survives the change.
    const auto notes = held_set(channel);
    remove_notes(s, s.notes & ~notes);
    insert_notes(channel, notes & ~s.notes);
    finish_notes_changed(s, notes);
}

namespace {

// Inserts each note before the first node that `comes_after` it, or at the end.
template <typename Order>
void insert_in_order(std::pmr::list<std::int8_t>& sequence, const std::bitset<128>& notes, Order comes_after)
{
    // Stops at the last note to insert; most changes add none or one.
    for (std::size_t note = 0, left = notes.count(); left != 0; ++note) {
        if (!notes.test(note)) {
            continue;
        }
        --left;
        // Inserting 64 into an ascending 60 67 stops at 67 and links it in front.
        const auto before = std::find_if(sequence.begin(), sequence.end(),
                                         [&](std::int8_t listed) { return comes_after(listed, static_cast<int>(note)); });
        sequence.insert(before, static_cast<std::int8_t>(note));
    }
}

}  // namespace

void arpeggiator_note_generator_up::insert_notes(std::uint8_t channel, const note_set& notes)
{
    insert_in_order(state(channel).sequence, notes, [](int listed, int note) { return listed > note; });
}

void arpeggiator_note_generator_down::insert_notes(std::uint8_t channel, const note_set& notes)
{
    insert_in_order(state(channel).sequence, notes, [](int listed, int note) { return listed < note; });
}

// Only notes missing from s.notes are appended. A held note added again gets a newer stamp in the
// table but keeps its place in the list.
void arpeggiator_note_generator_note_order::notes_changed(std::uint8_t channel)
{
    auto& s = state(channel);
    const auto notes = held_set(channel);
    remove_notes(s, s.notes & ~notes);
    // The new notes follow in the order they arrived.
    std::array<std::uint8_t, 128> arrivals{};
    std::size_t count = 0;
    const auto added = notes & ~s.notes;
    for (std::uint8_t note = 0; note < 128; ++note) {
        if (added.test(note)) {
            arrivals[count++] = note;
        }
    }
    const auto& stamps = table(channel);
    // Orders notes that arrived since the last call: if 67 was pressed before 60, the list gains
    // 67, then 60.
    std::stable_sort(arrivals.begin(), arrivals.begin() + static_cast<std::ptrdiff_t>(count),
                     [&](auto a, auto b) { return stamps.order_stamp(a) < stamps.order_stamp(b); });
    for (std::size_t i = 0; i < count; ++i) {
        s.sequence.push_back(static_cast<std::int8_t>(arrivals[i]));
    }
    finish_notes_changed(s, notes);
}

note_repeat_note_number_generator::note_repeat_note_number_generator(std::shared_ptr<const held_note_tables> held_notes,
                                                                     std::pmr::memory_resource* resource)
    : heldNotes_(std::move(held_notes)), steps_(make_channels<step_result>(resource))
{
}

void note_repeat_note_number_generator::notes_changed(std::uint8_t channel)
{
    auto& step = steps_[channel & 0x0F];
    const auto& table = (*heldNotes_)[channel];
    step.notes.clear();
    for (std::uint8_t note = 0; note < 128; ++note) {
        if (table.order_stamp(note) != channel_note_table::not_held) {
            step.notes.push_back({note, table.note(note).velocity});
        }
    }
    // Set on every rebuild because each step is a whole pass and adaptors may have cleared the
    // flag in place.
    step.pass_started = true;
    const auto k = rotation(offset_, step.notes.size());
    // Offset 1 turns 60 64 67 into 64 67 60; an empty step gives k = 0 and stays empty.
    std::rotate(step.notes.begin(), step.notes.begin() + static_cast<std::ptrdiff_t>(k), step.notes.end());
}

void note_repeat_note_number_generator::set_offset(std::int8_t offset)
{
    // A rebuild restores the table's pitches, so an unchanged offset must not undo what adaptors
    // did to the current steps.
    if (offset == offset_) {
        return;
    }
    offset_ = offset;
    for (std::uint8_t channel = 0; channel < 16; ++channel) {
        notes_changed(channel);
    }
}

}  // namespace vq::odr::renderer::arpeggiator_generators
