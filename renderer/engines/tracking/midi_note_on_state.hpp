#pragma once

#include <array>
#include <cstdint>

// Which notes are sounding on the way out: one bit for every channel and
// note. Note n of a channel is bit (n mod 32) of word (n / 32) of its row.
namespace vq::odr::renderer {

struct midi_note_on_state {
    // Told of every note change, with the whole table.
    class observer {
    public:
        virtual ~observer() = default;
        virtual void note_on_state_changed(const midi_note_on_state& state) = 0;
    };

    using row = std::array<std::uint32_t, 4>;

    bool is_on(std::uint8_t channel, std::uint8_t note) const
    {
        return ((channels[channel & 0x0F][(note & 0x7F) / 32] >> (note % 32)) & 1U) != 0;
    }
    void set(std::uint8_t channel, std::uint8_t note, bool on)
    {
        std::uint32_t& word = channels[channel & 0x0F][(note & 0x7F) / 32];
        const std::uint32_t bit = 1U << (note % 32);
        word = (word & ~bit) | (on ? bit : 0U);
    }

    std::array<row, 16> channels{};

    friend bool operator==(const midi_note_on_state&, const midi_note_on_state&) = default;
};

static_assert(sizeof(midi_note_on_state) == 256);

}  // namespace vq::odr::renderer
