#pragma once

#include "base/midi/universal_packet.hpp"
#include "engines/scales/scale_packet.hpp"

#include <boost/container/static_vector.hpp>

#include <array>
#include <cstdint>
#include <optional>

// Which of several held keys controls the pressure of a note they share: the
// keys of one channel in the order they first received pressure, each with
// its last pressure packet. The notes of a key are read from the channel's
// key entries at the time of each operation.
namespace vq::odr::renderer {

using key_entries = std::array<scale_packet::notes, 128>;

class aftertouch_history {
public:
    struct entry {
        std::uint32_t key = 0;
        midi::universal_packet packet;
    };

    explicit aftertouch_history(const key_entries& keys) : keys_(keys) {}
    aftertouch_history(const aftertouch_history&) = delete;
    aftertouch_history& operator=(const aftertouch_history&) = delete;

    // Replaces the key's packet in its place, or appends the key and counts
    // its notes.
    void add(std::int8_t key, const midi::universal_packet& packet);
    // Erases the key and uncounts its current notes.
    void remove(std::int8_t key);
    // The newest entry whose key holds the note.
    const entry* find_last(std::int8_t note) const;
    // The next older entry than find_last's whose key holds the note.
    std::optional<entry> find_previous(std::int8_t note) const;
    // How many keys of the history hold the note.
    std::uint8_t note_count(std::int8_t note) const { return noteCounts_[static_cast<std::size_t>(note)]; }
    std::size_t size() const { return entries_.size(); }

private:
    bool holds(const entry& candidate, std::int8_t note) const;

    const key_entries& keys_;
    std::array<std::uint8_t, 128> noteCounts_{};
    boost::container::static_vector<entry, 128> entries_;
};

}  // namespace vq::odr::renderer
