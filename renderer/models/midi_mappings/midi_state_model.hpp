#pragma once

#include <array>
#include <cstdint>

// The last MIDI values the keyboard sent on each channel, as the standalone
// MIDI client keeps them; the firmware controller reads them to give the
// coprocessor the current values of a template's knobs and buttons.
namespace vq::odr::renderer::pmx::midi {

struct midi_channel_state {
    std::array<std::uint8_t, 128> controllers{};  // last control-change value per controller
    std::array<std::uint8_t, 128> notes{};        // a value per note
    std::uint8_t program = 0;                     // last program number
};

struct midi_state_model {
    std::array<midi_channel_state, 16> channels{};
};

}  // namespace vq::odr::renderer::pmx::midi
