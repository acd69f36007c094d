#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

namespace vq::odr::renderer {

// The notes held down on each of the 16 MIDI channels.
class held_note_table {
public:
    void press(std::uint8_t channel, std::uint8_t note) { channels_[channel & 0x0F].set(note & 0x7F); }
    void release(std::uint8_t channel, std::uint8_t note) { channels_[channel & 0x0F].reset(note & 0x7F); }
    // Releases every note on all channels.
    void clear();
    std::size_t size() const;

private:
    std::array<std::bitset<128>, 16> channels_{};
};

}  // namespace vq::odr::renderer
