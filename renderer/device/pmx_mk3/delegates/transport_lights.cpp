/*
 * Appends the transport LEDs to a pair list from a state and the held buttons. Shift swaps the
 * function behind LEDs 4 and 7, and an LED with nothing valid to show is left out rather than
 * written as off.
 */
#include "device/pmx_mk3/delegates/transport_lights.hpp"

#include "device/pmx_mk3/delegates/standard_lights.hpp"

namespace vq::odr::renderer::pmx_mk3 {

namespace {

constexpr std::uint8_t active = 2;
constexpr std::uint8_t available = 1;

// An available function dim (bright while its button is held), an active
// one bright, anything else off.
std::uint8_t toggle_light(const button_states& buttons, std::uint8_t state, std::uint32_t button)
{
    if (state == available) {
        return buttons.is_pressed(button) ? white_bright : white_dim;
    }
    return state == active ? white_bright : 0;
}

}  // namespace

void append_transport_leds(led_pairs& pairs, const button_states& buttons, const transport_led_state& state)
{
    if (!state.valid) {
        return;
    }
    const bool shift = buttons.is_shift_pressed();
    if (state.loop_valid) {
        // toggle_light() takes a button ID, not an LED: Loop is LED 3 but button 11.
        pairs.append(3, toggle_light(buttons, state.loop, 11));
    }
    // With Shift held and no valid tempo, LED 4 is left out and does not fall back to the
    // metronome, whereas LED 7 below falls back to Record.
    if (shift && state.tempo_valid) {
        pairs.append(4, toggle_light(buttons, state.tempo, 15));
    } else if (!shift && state.metronome_valid) {
        pairs.append(4, toggle_light(buttons, state.metronome, 15));
    }
    pairs.append(6, state.play == active ? white_bright : standard_light(buttons, 6, true));
    pairs.append(8, state.play == 0 ? white_bright : standard_light(buttons, 8, true));
    if (shift && state.count_in_valid) {
        pairs.append(7, toggle_light(buttons, state.count_in, 9));
    } else {
        // Any state but 0 is bright, so 1 lights Record fully, unlike Play.
        pairs.append(7, state.record != 0 ? white_bright : standard_light(buttons, 7, true));
    }
}

}  // namespace vq::odr::renderer::pmx_mk3
