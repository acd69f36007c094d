/*
 * Keeps a channel's keys in the order of their first pressure, together with a count, per note, of
 * the entries holding it. add and remove adjust both; find_last and find_previous search from the
 * newest end. Notes are looked up afresh through keys_, so a key's notes must be the same at
 * remove as at add for the counts to balance.
 */
#include "engines/scales/aftertouch_history.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace vq::odr::renderer {

bool aftertouch_history::holds(const entry& candidate, std::int8_t note) const
{
    const scale_packet::notes& notes = keys_[candidate.key];
    return std::find(notes.begin(), notes.end(), note) != notes.end();
}

void aftertouch_history::add(std::int8_t key, const midi::universal_packet& packet)
{
    const auto known = std::find_if(entries_.begin(), entries_.end(),
                                    [key](const entry& e) { return e.key == static_cast<std::uint32_t>(key); });
    if (known != entries_.end()) {
        // The key keeps its place: after 60, 64 and 60 again, 64 is still the newest.
        known->packet = packet;
        return;
    }
    // A key has one entry at most, so 128 places are enough for keys 0 to 127.
    entries_.push_back({static_cast<std::uint32_t>(key), packet});
    for (std::int8_t note : keys_[static_cast<std::size_t>(key)]) {
        ++noteCounts_[static_cast<std::size_t>(note)];
    }
}

void aftertouch_history::remove(std::int8_t key)
{
    const auto known = std::find_if(entries_.begin(), entries_.end(),
                                    [key](const entry& e) { return e.key == static_cast<std::uint32_t>(key); });
    if (known == entries_.end()) {
        return;
    }
    entries_.erase(known);
    for (std::int8_t note : keys_[static_cast<std::size_t>(key)]) {
        std::uint8_t& count = noteCounts_[static_cast<std::size_t>(note)];
        // The count is unsigned and would wrap from 0 to 255.
        if (count == 0) {
            spdlog::warn("aftertouch_history::remove: Unexpected note_reference_count underflow!");
        } else {
            --count;
        }
    }
}

const aftertouch_history::entry* aftertouch_history::find_last(std::int8_t note) const
{
    const auto last = std::find_if(entries_.rbegin(), entries_.rend(), [&](const entry& e) { return holds(e, note); });
    // Points into entries_, where a later remove shifts entries, so use it before the history
    // changes.
    return last != entries_.rend() ? &*last : nullptr;
}

std::optional<aftertouch_history::entry> aftertouch_history::find_previous(std::int8_t note) const
{
    auto newest = std::find_if(entries_.rbegin(), entries_.rend(), [&](const entry& e) { return holds(e, note); });
    if (newest == entries_.rend()) {
        return std::nullopt;
    }
    const auto previous = std::find_if(std::next(newest), entries_.rend(), [&](const entry& e) { return holds(e, note); });
    if (previous == entries_.rend()) {
        return std::nullopt;
    }
    return *previous;
}

}  // namespace vq::odr::renderer
