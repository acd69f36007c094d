#pragma once

#include "device/leds/led_pairs.hpp"
#include "device/pmx_mk3/button_states.hpp"

#include <cstdint>

// The transport buttons' lights, shared by the instance pages and the DAW
// page. A state is 0 off, 1 available or 2 active.
namespace vq::odr::renderer::pmx_mk3 {

struct transport_led_state {
    std::uint8_t play = 0;
    std::uint8_t record = 0;
    std::uint8_t metronome = 0;
    bool metronome_valid = false;
    std::uint8_t loop = 0;
    bool loop_valid = false;
    std::uint8_t tempo = 0;
    bool tempo_valid = false;
    std::uint8_t count_in = 0;
    bool count_in_valid = false;
    // Without it nothing is lit.
    bool valid = false;
};

// Appends Loop, Metro (Tempo with Shift), Play, Stop and Record (Count In
// with Shift), each only where the state says anything about it.
void append_transport_leds(led_pairs& pairs, const button_states& buttons, const transport_led_state& state);

}  // namespace vq::odr::renderer::pmx_mk3
