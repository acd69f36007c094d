/*
 * A control takes two steps: convert_instance_event turns it into an action from the host state
 * and the page shown at that moment, then perform_client_action carries it out. Own actions change
 * the page or the insertion and end there. Plug-in actions go to the host observer and then to the
 * follow-up, while actions that hold a plain control reach only the follow-up. Starting or
 * cancelling an insertion sends its chain steps back through perform_client_action, so they travel
 * like a button's plug-in action, and adding_plugin_ carries the insertion from one call to the
 * next.
 */
#include "device/client_manager/instance_client.hpp"

#include "clients/instance/instance_button_tables.hpp"
#include "device/client_manager/instance_client_names.hpp"
#include "models/parameters/view_navigation.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <variant>

// The controls of the instance's pages as the button tables turn them into
// actions, what the instance does with each action, and each page's
// follow-up.
namespace vq::odr::renderer::pmx {

namespace {

using odr::pmx::instance::instance_page;
using protocol::plugin_action_kind;
namespace ca = client_actions;
using detail::page_name;

bool is_focus_event(const client_action& action)
{
    return std::holds_alternative<ca::focus_events_device_connection_state>(action) ||
           std::holds_alternative<ca::focus_events_secondary_focus_acquired>(action) ||
           std::holds_alternative<ca::focus_events_secondary_focus_released>(action);
}

// Five controls are taken whatever the host offers; a transport button depends on the flag, so
// without a transport section it is refused like any other control.
bool takes_unfocused(const client_action& action, bool transport_enabled)
{
    using enum client_action_kind;
    switch (kind_of(action)) {
    case joycoder_push_event: case joycoder_encoder_event: case button_undo: case button_redo: case button_quantize:
        return true;
    default:
        return transport_enabled && is_transport_button(kind_of(action));
    }
}

}  // namespace

void instance_client::handle_client_action(const client_action& action, bool focused)
{
    if (is_focus_event(action)) {
        return;
    }
    // The conversion has to come before the action is performed, because a page button changes
    // page() and the control must be read by the tables of the page it was pressed on.
    const auto converted =
        convert_instance_event(action, {host_state(), page(), focused, delegate_->shift_held(), *filter_,
                                        parameter_page_, std::chrono::steady_clock::now, &fluxplay_filter_,
                                        &browser_input_});
    if (converted) {
        perform_client_action(*converted, focused);
    }
    // Runs even when the control converted to nothing. Shift refreshes the lights whoever has the
    // focus; any other control does so unfocused only for a standalone host that reports a
    // transport, undo or quantize state.
    const auto& host = host_state();
    if (std::holds_alternative<ca::button_shift>(action) || focused ||
        (is_standalone_host() && (host.transport_section_state || host.undo_state || host.quantize_state))) {
        delegate_->refresh_leds();
    }
}

bool instance_client::handle_unfocused_action(const client_action& action)
{
    if (!takes_unfocused(action, host_state().transport_section_state.has_value())) {
        return false;
    }
    handle_client_action(action, focused_);
    return true;
}

// Own actions return before the follow-up at the end, so a page change never triggers the new
// page's follow-up.
void instance_client::perform_client_action(const instance_client_action& action, bool focused)
{
    if (const auto* own = std::get_if<instance_own_action>(&action)) {
        switch (*own) {
        case instance_own_action::browser_page:
            // Checked here because perform_page_change would turn a disabled browser into the
            // parameter page; this way the button leaves the current page alone.
            if (host_state().browser_enabled) {
                set_page(page_name(instance_page::browser));
            }
            return;
        case instance_own_action::mixer_page:
            set_page(page_name(instance_page::mixer));
            return;
        case instance_own_action::parameter_page:
            set_page(page_name(instance_page::parameter));
            return;
        case instance_own_action::fluxplay_page:
            if (host_state().fluxplay_enabled) {
                set_page(page_name(instance_page::fluxplay));
            } else {
                request_play_assist_focus();
            }
            return;
        case instance_own_action::insert_plugin:
            insert_plugin(focused);
            return;
        case instance_own_action::cancel_insertion:
            cancel_insertion(focused);
            return;
        }
        return;
    }
    if (const auto* plugin = std::get_if<protocol::plugin_action>(&action)) {
        links_.host->plugin_action(name(), *plugin, focused);
    }
    follow_up(action, focused);
}

void instance_client::insert_plugin(bool focused)
{
    const auto& chain = models_.plugin_chain->get_data();
    // The order matters: device_chain_ may be null and is read only once chain_linked_ holds. An
    // empty chain must stop here too, since the clamp below would get the bounds 0 and -1, which
    // std::clamp does not allow.
    if (adding_plugin_ || !chain_linked_ || !device_chain_->data().active || chain.plugins.empty()) {
        return;
    }
    // The last entry is the slot a new plug-in goes into; an index the host
    // sent outside the list counts from the list's end.
    const auto count = static_cast<std::int64_t>(chain.plugins.size());
    // With 4 entries and index 1 the chain moves 4 - 1 - 1 = 2 steps. Index 9 clamps to 3 and
    // needs none; index -1 clamps to 0 and needs 3.
    const std::int64_t current = std::clamp<std::int64_t>(chain.current_plugin_index, 0, count - 1);
    // Already on the last entry, the insertion starts without navigating and without leaving the
    // current page. Otherwise the step is sent first, so its follow-up still belongs to the old
    // page.
    if (const std::int64_t steps = count - current - 1; steps != 0) {
        perform_client_action(
            make_plugin_action<plugin_action_kind::plugin_chain_navigate>(static_cast<std::int32_t>(steps)), focused);
        perform_page_change(instance_page::browser);
    }
    adding_plugin_ = true;
    // An existing view is flagged in place and its observers told; without one the work is left to
    // sync_device_plugin_chain, which runs after adding_plugin_ is set.
    if (auto& view = device_chain_->data().view) {
        view->adding_plugin = true;
        device_chain_->notify_view_changed();
        delegate_->refresh_leds();
    } else {
        sync_device_plugin_chain();
    }
}

void instance_client::cancel_insertion(bool focused)
{
    // Only a client observing the device's chain is ever linked to it.
    if (!chain_linked_ || !adding_plugin_ || !device_chain_->data().view) {
        return;
    }
    auto& view = device_chain_->data().view;
    const auto& chain = models_.plugin_chain->get_data();
    const auto count = static_cast<std::int64_t>(chain.plugins.size());
    // Cancels only from the last of several entries: with 4 entries, index 3 steps back by one to
    // 2. A single entry has nothing to step back to, so the insertion stays on. The index is taken
    // unclamped, so one outside the list cancels nothing.
    if (count > 1 && chain.current_plugin_index == count - 1) {
        perform_client_action(make_plugin_action<plugin_action_kind::plugin_chain_navigate>(-1), focused);
        adding_plugin_ = false;
        view->adding_plugin = false;
        device_chain_->notify_view_changed();
    }
}

void instance_client::follow_up(const instance_client_action& action, bool focused)
{
    // The page is read after the action was sent, and only that page's follow-up runs.
    switch (page()) {
    case instance_page::browser:
        browser_focus_.apply(action);
        return;
    case instance_page::parameter:
        follow_up_parameter_page(action, focused);
        return;
    case instance_page::fluxplay:
        if (const auto* plugin = std::get_if<protocol::plugin_action>(&action)) {
            using viewstate_action = protocol::plugin_action_of<plugin_action_kind::fluxplay_device_owned_viewstate_changed>;
            // The view state just sent to the agent is also written to the local model, so its
            // observers see it without waiting for a command from the agent.
            if (const auto* viewstate = std::get_if<viewstate_action>(plugin)) {
                models_.fluxplay->device_owned_viewstate() = std::get<0>(viewstate->value);
                models_.fluxplay->notify_device_owned_viewstate_changed();
            }
        }
        return;
    case instance_page::mixer:
        return;
    }
}

void instance_client::follow_up_parameter_page(const instance_client_action& action, bool focused)
{
    using page_index_action = protocol::plugin_action_of<plugin_action_kind::plugin_parameter_set_page_index>;
    const auto* event = std::get_if<client_action>(&action);
    if (event != nullptr) {
        // Only the press pages the list; acting on the release as well would page twice for one
        // push.
        if (const auto* button = std::get_if<ca::display_button>(event); button != nullptr && button->pressed) {
            move_page_list(parameter_page_.paged_page_list_offset(button->button, delegate_->shift_held()));
        }
        // Press and release both count here, so shift_held in the page list mirrors the button.
        if (const auto* shift = std::get_if<ca::button_shift>(event)) {
            models_.parameters->page_list().shift_held = shift->pressed;
            models_.parameters->notify_page_list_offset_changed();
        }
    }
    const auto* plugin = std::get_if<protocol::plugin_action>(&action);
    const auto* page_index = plugin != nullptr ? std::get_if<page_index_action>(plugin) : nullptr;
    if (page_index != nullptr) {
        show_page_index(page_index->value);
    }
    // Page list, Shift and shown address are kept up to date without the focus; encoder touches
    // and the page refresh need it.
    if (!focused) {
        return;
    }
    if (event != nullptr) {
        // Encoders count from 1 and parameter_at from 0, so encoder 1 asks for slot 0. The lower
        // bound keeps 0 - 1U from wrapping to a huge slot. Touch and release both go through the
        // tracker, whose answer is sent to the agent.
        if (const auto* touch = std::get_if<ca::erp_touch_event>(event);
            touch != nullptr && touch->encoder >= 1 && touch->encoder <= touched_erp_tracker::capacity) {
            if (const auto parameter = parameter_page_.parameter_at(touch->encoder - 1U)) {
                links_.host->plugin_action(name(), touched_.update(*parameter, touch->touched), true);
            }
        }
    }
    // Comes last so that the refresh works with the address show_page_index has already set.
    if (page_index != nullptr) {
        refresh_parameter_page();
    }
}

void instance_client::show_page_index(const models::view_address& address)
{
    auto& data = models_.parameters->data();
    // An address the host's layouts do not contain changes nothing locally, though the action
    // itself has already gone to the agent.
    if (!models::view_address_is_valid(data.host_owned_viewstate, address)) {
        return;
    }
    // Copied by value before the address is set: data refers to the live model, so reading it
    // later would give the new address, and the page list needs both.
    const models::view_address previous = data.device_owned_viewstate.view_address;
    addresses_.set_view_address(*models_.parameters, address, true, true);
    // An address with a group counts as edit mode and is recorded as 1, one without as 0. Each
    // valid page index is recorded, even when the mode stays the same.
    const bool edit = models::view_address_has_group(address);
    if (links_.tracker) {
        links_.tracker->record_event("VTS Edit Mode", protocol::property_value{std::int64_t{edit ? 1 : 0}});
    }
    move_page_list(parameter_page_.page_list_offset_showing(previous, address));
}

// Sends the whole batch in one call, marked as focused; an empty batch sends nothing.
void instance_client::send(const touched_erp_tracker::plugin_actions& actions)
{
    if (!actions.empty()) {
        links_.host->plugin_actions(name(), {actions.data(), actions.size()}, true);
    }
}

}  // namespace vq::odr::renderer::pmx
