/*
 * Turns the state of a host instance into LED values, one controller for each page or area. Each
 * append_leds() reads its models afresh, keeps nothing between calls and only adds pairs to the
 * caller's list, so the caller decides which controllers run and in what order. The page
 * controllers first add the shared page buttons through append_page_button_leds() and then their
 * own lights, where LEDs 15 to 22 change meaning with Shift and with the page's mode. Unused
 * lights among these are mostly appended as 0 rather than left out, so that a mode does not depend
 * on what was shown before.
 */
#include "device/pmx_mk3/delegates/component_led_controllers.hpp"

#include "device/pmx_mk3/delegates/engine_button_light.hpp"
#include "device/pmx_mk3/delegates/slot_lights.hpp"
#include "device/pmx_mk3/delegates/standard_lights.hpp"
#include "device/pmx_mk3/delegates/transport_lights.hpp"
#include "models/parameters/view_navigation.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <variant>

namespace vq::odr::renderer::pmx_mk3 {

namespace {

// These are LED numbers, not the control ids of the accessibility table: Browser is 23 here but
// control 39 there.
constexpr std::uint8_t led_play_assist = 9;
constexpr std::uint8_t led_browser = 23;
constexpr std::uint8_t led_plugin = 24;

// Bright while `on` or while the LED's button is held, else dim.
std::uint8_t page_light(const button_states& buttons, std::uint8_t led, bool on)
{
    return on ? white_bright : standard_light(buttons, led, true);
}

// An absent toggle gives 0, which may not be told apart from a present one with that value; the
// transport code therefore passes a separate valid flag beside each value.
std::uint8_t toggle_value(const std::optional<odr::pmx::instance::toggle_state>& toggle)
{
    return toggle ? static_cast<std::uint8_t>(*toggle) : 0;
}

// Steps through a list of `size` entries with a selection: towards its end
// while nothing or an entry before the last is selected, towards its start
// while an entry after the first is.
bool can_step_forward(std::size_t size, const std::optional<std::int32_t>& selected)
{
    // Widened to 64 bits so that adding 1 cannot overflow and the comparison with the size stays
    // signed. With 5 entries, selection 3 gives 4 < 5, true, and selection 4 gives 5 < 5, false.
    // With no selection a non-empty list can be entered forwards.
    return size > 0 && (!selected || *selected + std::int64_t{1} < static_cast<std::int64_t>(size));
}

// Without a selection there is nothing to step back from, so this is false where
// can_step_forward() is true.
bool can_step_backward(std::size_t size, const std::optional<std::int32_t>& selected)
{
    return size > 0 && selected && *selected > 0;
}

}  // namespace

// An empty page matches none of the three comparisons, so no button is bright for being current; a
// held one still is.
void component_led_controller_page::append_page_button_leds(led_pairs& pairs, const button_states& buttons,
                                                            bool browser_enabled, std::optional<instance_page> page,
                                                            bool show_play_assist)
{
    // With Shift held no pair is appended for Browser at all, which differs from appending 0: this
    // list then says nothing about that LED.
    if (!buttons.is_shift_pressed()) {
        // Without a browser the light is 0 even while the button is held, because page_light() is
        // not asked.
        pairs.append(led_browser,
                     browser_enabled ? page_light(buttons, led_browser, page == instance_page::browser) : 0);
    }
    pairs.append(led_plugin, page_light(buttons, led_plugin, page == instance_page::parameter));
    if (show_play_assist) {
        pairs.append(led_play_assist, page_light(buttons, led_play_assist, page == instance_page::fluxplay));
    }
}

void transport_led_controller::append_leds(led_pairs& pairs, const button_states& buttons) const
{
    // The whole transport section is optional. If it is absent, the lights keep their defaults and
    // are still passed on, so append_transport_leds() decides what to show in that case.
    const auto& transport = state_->get_host_owned_state().transport_section_state;
    transport_led_state lights;
    if (transport) {
        lights.valid = true;
        // The transport and recording states are passed on as their plain enum values, so
        // append_transport_leds() depends on the numbering of those enums.
        lights.play = static_cast<std::uint8_t>(transport->transport);
        lights.record = static_cast<std::uint8_t>(transport->recording);
        lights.metronome = toggle_value(transport->metro);
        // The host may leave out single functions while the section exists, hence a valid flag for
        // each toggle; play and record have no flag of their own.
        lights.metronome_valid = transport->metro.has_value();
        lights.loop = toggle_value(transport->loop);
        lights.loop_valid = transport->loop.has_value();
        lights.tempo = toggle_value(transport->tap_tempo);
        lights.tempo_valid = transport->tap_tempo.has_value();
        lights.count_in = toggle_value(transport->count_in);
        lights.count_in_valid = transport->count_in.has_value();
    }
    append_transport_leds(pairs, buttons, lights);
}

// Undo and quantize are independent optionals; for one that is absent no pair is appended, rather
// than a 0. Shift selects which possibility the same LED shows: with can_undo true and can_redo
// false, LED 1 is available normally and unavailable while Shift is held.
void edit_led_controller::append_leds(led_pairs& pairs, const button_states& buttons) const
{
    const auto& host = state_->get_host_owned_state();
    const bool shift = buttons.is_shift_pressed();
    if (host.undo_state) {
        pairs.append(1, standard_light(buttons, 1, shift ? host.undo_state->can_redo : host.undo_state->can_undo));
    }
    if (host.quantize_state) {
        pairs.append(2, standard_light(buttons, 2,
                                       shift ? host.quantize_state->can_quantize_half
                                             : host.quantize_state->can_quantize));
    }
}

void mixer_led_controller::append_leds(led_pairs& pairs, const button_states& buttons) const
{
    // The mixer has no button among the three, so passing its page leaves them all without the
    // current-page light.
    append_page_button_leds(pairs, buttons, state_->get_host_owned_state().browser_enabled, instance_page::mixer,
                            true);
}

void browser_led_controller::append_leds(led_pairs& pairs, const button_states& buttons) const
{
    append_page_button_leds(pairs, buttons, state_->get_host_owned_state().browser_enabled, instance_page::browser,
                            true);
    const auto& data = browser_->get_data();
    const auto& settings = browser_->get_settings();
    const auto& sounds = data.sounds;
    const auto& products = data.filters.products;
    const auto std_light = [&buttons](std::uint8_t led, bool available) {
        return standard_light(buttons, led, available);
    };
    // LEDs 13 and 14 step through the presets, 11 and 12 through the products. Both pairs are
    // appended before the Shift branch and so behave the same on either layer.
    pairs.append(14, std_light(14, can_step_forward(sounds.items.size(), sounds.selected_index)));
    pairs.append(13, std_light(13, can_step_backward(sounds.items.size(), sounds.selected_index)));
    pairs.append(11, std_light(11, can_step_backward(products.items.size(), products.selected_index)));
    pairs.append(12, std_light(12, can_step_forward(products.items.size(), products.selected_index)));

    const auto& chain = chain_->get_data();
    // The Shift layer sets all of 15 to 22 and returns, so that none of them is appended a second
    // time with its normal meaning below.
    if (buttons.is_shift_pressed()) {
        pairs.append(15, std_light(15, chain.can_move_current_backward()));
        pairs.append(16, std_light(16, chain.can_move_current_forward()));
        pairs.append(17, std_light(17, settings.quickbrowse_enabled));
        pairs.append(18, 0);
        pairs.append(19, 0);
        pairs.append(20, 0);
        pairs.append(21, std_light(21, settings.reset_filters_enabled));
        // A switch that is on is bright outright; when off it takes the standard light of an
        // available button, so it still shows that it can be pressed. The favorites and user_saved
        // lights work the same way.
        pairs.append(22, settings.speak_preset_enabled ? white_bright : std_light(22, true));
        return;
    }
    const auto& file_types = data.filters.file_types;
    // Signed 64-bit, so the index comparisons below neither mix signedness nor overflow. The file
    // type index is a plain number and not an optional as for presets, so the count is tested
    // first: with 4 types and index 3, LED 17 is available and 18 is not.
    const auto type_count = static_cast<std::int64_t>(file_types.items.size());
    const bool has_sounds = !sounds.items.empty();
    pairs.append(15, std_light(15, chain.has_plugins() && chain.has_previous_plugin()));
    pairs.append(16, std_light(16, chain.has_plugins() && chain.has_next_plugin()));
    pairs.append(17, std_light(17, type_count > 0 && file_types.selected_index > 0));
    pairs.append(18, std_light(18, type_count > 0 && file_types.selected_index + std::int64_t{1} < type_count));
    pairs.append(19, data.filters.favorites ? white_bright : std_light(19, true));
    pairs.append(20, data.filters.user_saved ? white_bright : std_light(20, true));
    pairs.append(21, std_light(21, has_sounds));
    pairs.append(22, std_light(22, has_sounds));
}

// The modes are tested in order of precedence: an active value list, then Shift, then the visible
// slots, then the plain plug-in steps. Each earlier one returns, so the screen buttons are written
// for one mode only; changing the order changes which mode wins.
void parameter_page_led_controller::append_leds(led_pairs& pairs, const button_states& buttons) const
{
    append_page_button_leds(pairs, buttons, state_->get_host_owned_state().browser_enabled, instance_page::parameter,
                            true);
    const auto& page = parameters_->get_data();
    const auto& address = page.device_owned_viewstate.view_address;
    // The preset steps are shown as available whatever the model holds; only the page steps on 11
    // and 12 depend on the current view address.
    pairs.append(14, standard_light(buttons, 14, true));
    pairs.append(13, standard_light(buttons, 13, true));
    pairs.append(11, standard_light(buttons, 11, models::view_address_has_previous(page.host_owned_viewstate, address)));
    pairs.append(12, standard_light(buttons, 12, models::view_address_has_next(page.host_owned_viewstate, address)));

    const pmx::parameter_list_edit_state& list_edit = *list_edit_;
    // Worked out before the branches because several of them show LED 22 in the same way.
    const std::uint8_t list_edit_light = standard_light(buttons, 22, list_edit.offered);
    // An active edit without entries falls through to the other modes, which also keeps
    // append_value_list() from being called with a count of 0.
    if (list_edit.active && list_edit.entry_count > 0) {
        append_value_list(pairs, buttons);
        pairs.append(22, list_edit_light);
        return;
    }
    const auto& chain = chain_->get_data();
    const auto& device_chain = device_chain_->get_data();
    // Slot editing counts only while the slots are visible, so a leftover slot_edit flag has no
    // effect on the Shift lights.
    const bool slot_edit = device_chain.slots_visible && device_chain.slot_edit;
    if (buttons.is_shift_pressed()) {
        pairs.append(15, standard_light(buttons, 15, chain.can_move_current_backward()));
        pairs.append(16, standard_light(buttons, 16, chain.can_move_current_forward()));
        pairs.append(17, 0);
        // One button serves two removals: it is available if the current plug-in can be removed,
        // or if slot editing is on and the focused slot is removable.
        pairs.append(18, standard_light(buttons, 18,
                                        chain.can_remove_current() || (slot_edit && device_chain.focused_slot_removable)));
        pairs.append(19, slot_edit ? standard_light(buttons, 19, !device_chain.slot_list_mode) : 0);
        pairs.append(20, 0);
        std::uint8_t list_edit_start = 0;
        if (list_edit.offered) {
            list_edit_start = list_edit.pending ? white_dim : white_bright;
        }
        pairs.append(21, list_edit_start);
        pairs.append(22, list_edit_light);
        return;
    }
    if (device_chain.slots_visible) {
        append_slot_leds(pairs, buttons, device_chain);
        return;
    }
    pairs.append(15, standard_light(buttons, 15, chain.has_previous_plugin()));
    pairs.append(16, standard_light(buttons, 16, chain.has_next_plugin()));
    for (std::uint8_t led = 17; led <= 21; ++led) {
        pairs.append(led, 0);
    }
    pairs.append(22, list_edit_light);
}

// Fills LEDs 15 to 21; the caller adds 22. Up to 7 entries get a button each. With more, 15 and 16
// become scroll steps and 17 to 21 show a window of 5 entries.
void parameter_page_led_controller::append_value_list(led_pairs& pairs, const button_states& buttons) const
{
    constexpr unsigned buttons_for_entries = 7;
    constexpr unsigned window = 5;
    const pmx::parameter_list_edit_state& list_edit = *list_edit_;
    const unsigned count = list_edit.entry_count;
    const auto entry_light = [&](std::uint8_t led, unsigned entry) -> std::uint8_t {
        // In a short list the buttons past the last entry go dark: with 4 entries, LEDs 19 to 21
        // are 0.
        if (entry >= count) {
            return 0;
        }
        return list_edit.current_entry == entry ? white_bright : standard_light(buttons, led, true);
    };
    if (count <= buttons_for_entries) {
        for (unsigned i = 0; i < buttons_for_entries; ++i) {
            const auto led = static_cast<std::uint8_t>(15 + i);
            pairs.append(led, entry_light(led, i));
        }
        return;
    }
    // The window never starts past the last full window.
    const unsigned first = std::min<unsigned>(list_edit.window_position, count - window);
    pairs.append(15, standard_light(buttons, 15, first > 0));
    pairs.append(16, standard_light(buttons, 16, first < count - window));
    for (unsigned i = 0; i < window; ++i) {
        const auto led = static_cast<std::uint8_t>(17 + i);
        pairs.append(led, entry_light(led, first + i));
    }
}

void fluxplay_page_led_controller::append_leds(led_pairs& pairs, const button_states& buttons) const
{
    const auto& view = fluxplay_->get_device_owned_viewstate();
    const auto& engines = fluxplay_->get_engine_state();
    const bool scale_view = view.focus == models::fluxplay_focus_engine::scale;
    // Null when the engine holds another kind of settings; then there are no sub-pages to step
    // through.
    const auto* arpeggiator = std::get_if<models::fluxplay_arpeggiator_settings>(&engines.arpeggiator_engine.engine_model);
    const auto std_light = [&buttons](std::uint8_t led, bool available = true) {
        return standard_light(buttons, led, available);
    };

    // The two sub-pages are numbered 0 and 1, so at most one of the page steps is available: 12 on
    // page 0, 11 on page 1. In the scale view both are unavailable.
    const bool sub_pages = !scale_view && arpeggiator != nullptr;
    pairs.append(11, std_light(11, sub_pages && view.page == 1));
    pairs.append(12, std_light(12, sub_pages && view.page == 0));
    append_page_button_leds(pairs, buttons, state_->get_host_owned_state().browser_enabled, instance_page::fluxplay,
                            true);
    // These two show each engine's on state together with which one has the focus. They come
    // before the Shift branch, so they stay in place on both layers.
    pairs.append(15, engine_button_light(buttons, 15, engines.scale_engine.enabled, scale_view));
    pairs.append(16, engine_button_light(buttons, 16, engines.arpeggiator_engine.enabled, !scale_view));
    if (buttons.is_shift_pressed()) {
        pairs.append(21, std_light(21));
        pairs.append(22, white_bright);
        for (std::uint8_t led = 17; led <= 20; ++led) {
            pairs.append(led, 0);
        }
        return;
    }
    // The scale view uses none of the remaining screen buttons, so they are switched off here and
    // the arpeggiator's settings are not read.
    if (scale_view) {
        for (std::uint8_t led = 17; led <= 22; ++led) {
            pairs.append(led, 0);
        }
        return;
    }
    // Hold and the four shortcuts, whichever kind of settings the engine has.
    const auto [hold, shortcuts] = std::visit(
        [](const auto& settings) { return std::pair{settings.hold, &settings.softbutton_shortcuts}; },
        engines.arpeggiator_engine.engine_model);
    pairs.append(17, hold ? white_bright : std_light(17));
    pairs.append(18, std_light(18));
    // Shortcut i lights LED 19 + i, so four shortcuts end exactly at 22; a fifth would run past
    // the screen buttons.
    for (std::uint8_t i = 0; i < shortcuts->size(); ++i) {
        const auto led = static_cast<std::uint8_t>(19 + i);
        pairs.append(led, (*shortcuts)[i].enabled ? white_bright : std_light(led));
    }
}

}  // namespace vq::odr::renderer::pmx_mk3
