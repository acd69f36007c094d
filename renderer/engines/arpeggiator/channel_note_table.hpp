#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

namespace vq::odr::renderer {

// A held note's velocity on the 16-bit scale; it stays after the release.
struct held_note {
    std::uint16_t velocity = 0;
    bool held = false;
};

// The notes held on one MIDI channel with the order they arrived in. Only the
// arpeggiator writes it; its note generators read it.
class channel_note_table {
public:
    static constexpr std::uint16_t not_held = 0xFFFF;

    channel_note_table() { stamps_.fill(not_held); }

    // Holds the note with this velocity and stamps it as the newest arrival,
    // also when it was held already.
    void add(std::uint8_t note, std::uint16_t velocity);
    // Lets go of the note; the stamps restart once the channel is empty.
    void release(std::uint8_t note);
    void clear();

    bool is_held(std::uint8_t note) const { return notes_[note & 0x7F].held; }
    // Bit n is set while note n is held.
    const std::bitset<128>& held_set() const { return held_; }
    const held_note& note(std::uint8_t note) const { return notes_[note & 0x7F]; }
    // The note's arrival stamp, or not_held.
    std::uint16_t order_stamp(std::uint8_t note) const { return stamps_[note & 0x7F]; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

private:
    // Gives the held notes the stamps 0, 1, ... in their order.
    void renumber();

    std::array<std::uint16_t, 128> stamps_{};
    std::array<held_note, 128> notes_{};
    std::bitset<128> held_;
    std::uint16_t nextStamp_ = 0;
    std::size_t count_ = 0;
};

// The held notes of all 16 channels.
struct held_note_tables {
    std::array<channel_note_table, 16> channels;

    channel_note_table& operator[](std::uint8_t channel) { return channels[channel & 0x0F]; }
    const channel_note_table& operator[](std::uint8_t channel) const { return channels[channel & 0x0F]; }
    // The number of held notes on all channels.
    std::size_t size() const;
    void clear();
};

}  // namespace vq::odr::renderer
