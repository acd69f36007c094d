/*
 * Works out the global button lights from the focused client's name, the active instance client,
 * the DAW flags and Shift, then sends them as a single list. Some LEDs are left out of that list
 * on purpose in certain states, which is different from sending 0: a left-out LED gets no value
 * from this call. Anyone adding a branch should decide which of the two is meant.
 */
#include "device/pmx_mk3/delegates/global_state_client_delegate.hpp"

#include "device/leds/ring_sets.hpp"
#include "device/pmx_mk3/delegates/standard_lights.hpp"

#include <array>

namespace vq::odr::renderer::pmx_mk3 {

namespace {

constexpr std::uint8_t led_shift = 0;
constexpr std::uint8_t led_metro = 4;
constexpr std::uint8_t led_play_assist = 9;
constexpr std::uint8_t led_midi = 10;
constexpr std::uint8_t led_browser = 23;
constexpr std::uint8_t led_plugin = 24;
constexpr std::uint8_t led_daw = 25;
constexpr std::uint8_t led_fixed_velocity = 46;

}  // namespace

global_state_client_delegate::global_state_client_delegate(std::shared_ptr<abstract_led_hardware_controller> leds,
                                                           std::shared_ptr<const button_states> buttons,
                                                           std::shared_ptr<const erp_touch_state> touches,
                                                           std::shared_ptr<const pmx::global_state_model> state)
    : pmx_delegate_state_helper(std::move(buttons), std::move(touches)),
      leds_(std::move(leds)),
      state_(std::move(state))
{
}

// Sends the ring on its own and at once; refresh_leds does not touch the ring.
void global_state_client_delegate::set_ring_available()
{
    leds_->set_leds(ring_sets::ring_available);
}

void global_state_client_delegate::refresh_leds()
{
    const pmx::global_state_model& state = *state_;
    const client_odr_client_name focused = state.focused_client_name();
    // These two clients get a fixed picture, and the early return keeps focus, Shift and held
    // buttons from affecting it.
    if (focused == "welcome" || focused == "notification") {
        constexpr std::array<led_entry, 8> plain{
            led_entry{led_browser, white_dim}, led_entry{led_daw, white_dim},
            led_entry{led_fixed_velocity, white_dim}, led_entry{led_play_assist, white_dim},
            led_entry{led_plugin, white_dim}, led_entry{led_midi, white_dim},
            led_entry{led_shift, white_dim}, led_entry{led_metro, 0}};
        leds_->set_leds(plain);
        return;
    }
    const button_states& held = buttons();
    // Bright while the condition holds or the LED's button is held, else dim.
    const auto lit = [&held](std::uint8_t led, bool on) { return on ? white_bright : standard_light(held, led, true); };
    const bool shift = shift_held();
    // True also when an instance is active behind another focused client, such as the settings.
    const bool instance_shown = state.focused_client_is_instance() || state.active_instance_client().has_value();
    const bool daw_focused = focused == "genericdaw";

    led_pairs pairs;
    // While the DAW client follows the DAW's plugin, the highlight moves from this button to
    // Plugin below, so the two do not both mark the same focus.
    pairs.append(led_daw, state.genericdaw_available() ? lit(led_daw, daw_focused && !state.follow_daw_plugin()) : 0);
    pairs.append(led_fixed_velocity, lit(led_fixed_velocity, state.fixed_velocity_override()));
    pairs.append(led_midi, lit(led_midi, focused == "settings" || focused == "standalone_midi"));
    // The condition is fixed to false, so Shift is bright purely by being held.
    pairs.append(led_shift, lit(led_shift, false));
    if (!state.focused_client_is_instance()) {
        pairs.append(led_play_assist, lit(led_play_assist, focused == "play_assist"));
        // With an active instance behind another client, Play Assist still gets a value here but
        // Plugin is left out.
        if (!state.active_instance_client()) {
            if (daw_focused && state.follow_daw_plugin()) {
                pairs.append(led_plugin, white_bright);
            } else {
                pairs.append(led_plugin, standard_light(held, led_plugin, state.plugin_button_available()));
            }
        }
    }
    // With Shift, Browser leads to the templates and is lit even over an instance. Without Shift
    // it is bright or off, not dim, and is left out while an instance is shown.
    if (shift) {
        pairs.append(led_browser, lit(led_browser, focused == "midi_templates"));
    } else if (!instance_shown) {
        pairs.append(led_browser, focused == "midi_templates" ? white_bright : 0);
    }
    // Without the DAW client, Metro counts as available only while Shift is held; with it, the LED
    // is left out.
    if (!state.genericdaw_available()) {
        pairs.append(led_metro, standard_light(held, led_metro, shift));
    }
    leds_->set_leds(pairs);
}

}  // namespace vq::odr::renderer::pmx_mk3
