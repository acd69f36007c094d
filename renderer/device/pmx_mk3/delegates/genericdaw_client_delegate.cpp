/*
 * Turns the DAW state, the plugin chain and the held buttons into LED values and hands them to the
 * LED controller in one call. refresh_leds drives it: each builder below returns its own list from
 * the current state, and the flags and page number stored by the setters decide which lists are
 * built and what they show. The builders change nothing, so refresh_leds can run again at no cost
 * to the state. A list that is switched off is left out of the call rather than sent as zeros.
 */
#include "device/pmx_mk3/delegates/genericdaw_client_delegate.hpp"

#include "device/leds/ring_sets.hpp"
#include "device/pmx_mk3/delegates/slot_lights.hpp"
#include "device/pmx_mk3/delegates/standard_lights.hpp"
#include "device/pmx_mk3/delegates/transport_lights.hpp"

#include <boost/container/static_vector.hpp>

namespace vq::odr::renderer::pmx_mk3 {

namespace {

constexpr std::uint8_t off_or_on(bool on)
{
    return on ? 2 : 1;
}

// Screen button types that show nothing.
constexpr std::uint8_t hidden_type_a = 5;
constexpr std::uint8_t hidden_type_b = 6;

constexpr std::uint8_t light_orange_dim = 12;
constexpr std::uint8_t blue_dim = 44;
constexpr std::uint8_t bright = 2;

}  // namespace

genericdaw_client_delegate::genericdaw_client_delegate(std::shared_ptr<abstract_led_hardware_controller> leds,
                                                       std::shared_ptr<const button_states> buttons,
                                                       std::shared_ptr<const erp_touch_state> touches,
                                                       std::shared_ptr<const models::device_plugin_chain_model> chain,
                                                       std::shared_ptr<const genericdaw_state_model> state)
    : pmx_delegate_state_helper(std::move(buttons), std::move(touches)),
      leds_(std::move(leds)),
      chain_(std::move(chain)),
      state_(std::move(state))
{
}

void genericdaw_client_delegate::refresh_leds()
{
    const led_pairs transport_list = transport();
    const led_pairs edit_list = edit();
    led_pairs screen_list;
    led_pairs navigation_list;
    led_pairs ring_list;
    // The spans do not own their entries, so the optional lists are declared outside the ifs to
    // live until the call at the end. Each list is filled before its span is taken. Five places
    // are enough for two fixed and three optional lists.
    boost::container::static_vector<std::span<const led_entry>, 5> lists;
    lists.push_back(transport_list);
    if (page_leds_) {
        screen_list = screen_buttons();
        lists.push_back(screen_list);
    }
    lists.push_back(edit_list);
    if (page_leds_) {
        navigation_list = navigation();
        lists.push_back(navigation_list);
    }
    if (ring_leds_) {
        ring_list = ring();
        lists.push_back(ring_list);
    }
    leds_->set_led_groups({lists.data(), lists.size()});
}

led_pairs genericdaw_client_delegate::transport() const
{
    const genericdaw_state_model& daw = *state_;
    transport_led_state state;
    state.valid = true;
    // Recording lights Play too, but only if the DAW does not report stopped. With playing false,
    // recording true and stopped false, play is 2; with stopped true it keeps the default of
    // transport_led_state.
    if (daw.playing) {
        state.play = 2;
    } else if (!daw.stopped && daw.recording) {
        state.play = 2;
    }
    // Record goes fully off when idle, unlike the toggles below, which fall back to 1.
    state.record = daw.recording ? 2 : 0;
    state.metronome = off_or_on(daw.metronome);
    state.metronome_valid = true;
    state.loop = off_or_on(daw.loop);
    state.loop_valid = true;
    state.count_in = off_or_on(daw.count_in);
    state.count_in_valid = true;
    state.tempo = daw.tempo;
    state.tempo_valid = true;
    // Must come after the tempo assignment, as it overrides whatever the DAW reported while Shift
    // is held.
    if (shift_held() && !shift_leds_suppressed_) {
        state.tempo = 1;
    }
    led_pairs pairs;
    append_transport_leds(pairs, buttons(), state);
    return pairs;
}

led_pairs genericdaw_client_delegate::screen_buttons() const
{
    led_pairs pairs;
    // On the parameters page the buttons stand for slots of the plugin chain, so the DAW's button
    // functions are not consulted.
    if (page_state_ == parameters_page) {
        append_slot_leds(pairs, buttons(), chain_->get_data());
        return pairs;
    }
    for (std::uint8_t k = 1; k <= 8; ++k) {
        const std::uint8_t led = screen_button_led(k);
        // k counts from 1 as screen_button_led expects, while the functions count from 0: button 1
        // reads buttons[0], button 8 reads buttons[7].
        const auto& function = state_->buttons[k - 1];
        if (!function || function->type == hidden_type_a || function->type == hidden_type_b) {
            // An explicit 0 gives the LED a value in this list; skipping it would leave it without
            // one.
            pairs.append(led, 0);
            continue;
        }
        std::uint8_t value = white_dim;
        // flags[2] wins over the other two: with all three set the button is orange, 12, and 12 |
        // 2 = 14 while held. Blue gives 44 and 46.
        if (function->flags[2]) {
            value = light_orange_dim;
        } else if (function->flags[0] || function->flags[1]) {
            value = blue_dim;
        }
        // The result is dereferenced unchecked below, so button_of_led must know each of the eight
        // screen LEDs.
        const auto button = button_of_led(led);
        pairs.append(led, buttons().is_pressed(*button) ? static_cast<std::uint8_t>(value | bright) : value);
    }
    return pairs;
}

led_pairs genericdaw_client_delegate::edit() const
{
    const genericdaw_state_model& daw = *state_;
    led_pairs pairs;
    // Shift switches this button from undo to redo, so its availability follows the matching flag.
    pairs.append(1, standard_light(buttons(), 1, shift_held() ? daw.can_redo : daw.can_undo));
    pairs.append(2, standard_light(buttons(), 2, daw.can_quantize));
    pairs.append(5, daw.automation ? white_bright : standard_light(buttons(), 5, true));
    return pairs;
}

led_pairs genericdaw_client_delegate::navigation() const
{
    const genericdaw_state_model& daw = *state_;
    led_pairs pairs;
    if (page_state_ == parameters_page) {
        // A DAW that lists no pages but has a filled slot can page both ways.
        const bool unlisted = daw.parameter_page_count == 0 && daw.has_filled_slot;
        pairs.append(11, standard_light(buttons(), 11, daw.parameter_page > 0 || unlisted));
        // Pages count from 0: with 3 pages, page 2 is the last, since 2 + 1 < 3 fails.
        pairs.append(12, standard_light(buttons(), 12, daw.parameter_page + 1 < daw.parameter_page_count || unlisted));
        pairs.append(13, standard_light(buttons(), 13, daw.has_previous_plugin));
        pairs.append(14, standard_light(buttons(), 14, daw.has_next_plugin));
    } else {
        pairs.append(11, standard_light(buttons(), 11, daw.can_page_previous));
        pairs.append(12, standard_light(buttons(), 12, daw.can_page_next));
        // Stepping between plugins belongs to the parameters page; elsewhere these two are put
        // out.
        pairs.append(13, 0);
        pairs.append(14, 0);
    }
    return pairs;
}

led_pairs genericdaw_client_delegate::ring() const
{
    const genericdaw_state_model& daw = *state_;
    bool up = false;
    bool right = false;
    bool down = false;
    bool left = false;
    const bool page_selection = page_leds_ && page_state_ != parameters_page;
    if (!shift_held()) {
        // Without orientation, horizontal is navigation_a and vertical is navigation_b. With it
        // the two swap, except that during page selection both axes use navigation_a.
        const auto& horizontal = !daw.orientation || page_selection ? daw.navigation_a : daw.navigation_b;
        const auto& vertical = !daw.orientation ? daw.navigation_b : daw.navigation_a;
        left = horizontal.previous;
        right = horizontal.next;
        up = vertical.previous;
        down = vertical.next;
    } else if (page_selection) {
        up = page_state_ == 0;
        down = page_state_ == 1;
    }
    return ring_sets::ring_with_directions(up, right, down, left);
}

}  // namespace vq::odr::renderer::pmx_mk3
