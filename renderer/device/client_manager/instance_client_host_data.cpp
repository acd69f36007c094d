#include "device/client_manager/instance_client.hpp"

#include "app/core/tables/usage_data_names.hpp"
#include "device/client_manager/instance_client_names.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

// What the host's commands for the mixer, the browser, the plug-in chain,
// Fluxplay and the key lights do, the mirror of the plug-in chain on the
// device's plug-in page, and the tempo of a standalone host.
namespace vq::odr::renderer::pmx {

namespace {

using protocol::plugin_action_kind;
using detail::plugin_format_name;
using detail::preset_buttons;

}  // namespace

void instance_client::set_mixer_data(models::mixer_model_track_data data)
{
    models_.mixer->data() = std::move(data);
    models_.mixer->notify_model_changed();
    refresh_leds_if_focused();
}

void instance_client::set_mixer_meters(const models::mixer_meters& meters)
{
    auto& tracks = models_.mixer->data().track_infos;
    const std::size_t count = std::min(tracks.size(), meters.size());
    for (std::size_t track = 0; track < count; ++track) {
        tracks[track].meter = meters[track];
    }
    models_.mixer->notify_meters_changed();
}

void instance_client::set_browser_data(models::device_browser_data data)
{
    models_.browser->data() = std::move(data);
    models_.browser->notify_data_changed();
    if (focused_) {
        browser_focus_.update(true);
    }
    refresh_leds_if_focused();
}

void instance_client::set_sounds(models::device_sound_results sounds)
{
    models_.browser->data().sounds = std::move(sounds);
    models_.browser->notify_sounds_changed();
    refresh_leds_if_focused();
}

void instance_client::set_filters(models::device_browser_filters filters)
{
    models_.browser->data().filters = std::move(filters);
    models_.browser->notify_filters_changed();
    refresh_leds_if_focused();
}

void instance_client::set_filter(models::browser_filters_property property, models::device_browser_filter_value filter)
{
    if (models::apply_filter(models_.browser->data().filters, property, std::move(filter))) {
        models_.browser->notify_filter_changed(property);
        refresh_leds_if_focused();
    }
}

void instance_client::set_filter_selection(models::browser_filters_property property,
                                           const models::browser_filter_selection& selection)
{
    if (models::apply_filter_selection(models_.browser->data().filters, property, selection)) {
        models_.browser->notify_filter_selection_changed(property);
    }
    refresh_leds_if_focused();
}

void instance_client::set_browser_settings(models::browser_settings settings)
{
    models_.browser->settings() = settings;
    models_.browser->notify_settings_changed();
    refresh_leds_if_focused();
}

void instance_client::set_sound_selection(std::optional<int> selection)
{
    models_.browser->data().sounds.selected_index = selection;
    models_.browser->notify_sound_selection_changed();
    refresh_leds_if_focused();
    if (!links_.accessibility) {
        return;
    }
    name_preset_buttons();
    auto& hub = *links_.accessibility;
    for (const client_action_kind kind : preset_buttons) {
        if (const auto control = hub.control_id_for_key(make_client_action_key(kind))) {
            hub.speak_control(control->control_id);
        }
    }
}

void instance_client::set_sound_item(int index, models::device_sound_item item)
{
    auto& items = models_.browser->data().sounds.items;
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        spdlog::warn("sound_item index out of range");
        return;
    }
    items[static_cast<std::size_t>(index)] = std::move(item);
    models_.browser->notify_sound_item_changed(index);
    refresh_leds_if_focused();
}

void instance_client::record_added_plugins(const models::plugin_chain_model_data& chain)
{
    const std::size_t old_count = models_.plugin_chain->get_data().plugins.size();
    const std::size_t new_count = chain.plugins.size();
    // The last entry is the slot a new plug-in goes into.
    if (!links_.tracker || new_count < 2) {
        return;
    }
    const std::size_t first = old_count < 2 ? 0 : old_count - 1;
    for (std::size_t entry = first; entry < new_count - 1; ++entry) {
        protocol::data_tracking_event event{
            "Plugin Added to Instance Client", protocol::property_value{chain.plugins[entry].name}, {}};
        event.extra_values.emplace("Instance Name", protocol::property_value{info.name});
        event.extra_values.emplace("Instance Version", protocol::property_value{info.version});
        event.extra_values.emplace(usage_data::plugin_type_key,
                                   protocol::property_value{std::string(plugin_format_name(info.type))});
        event.extra_values.emplace("Plugin Chain Size",
                                   protocol::property_value{static_cast<std::uint64_t>(new_count - 1)});
        links_.tracker->record_event(event);
    }
}

void instance_client::set_plugin_chain(models::plugin_chain_model_data chain)
{
    const std::size_t old_count = models_.plugin_chain->get_data().plugins.size();
    if (adding_plugin_ && (chain.plugins.size() > old_count || old_count <= 1)) {
        adding_plugin_ = false;
    }
    record_added_plugins(chain);
    models_.plugin_chain->data() = std::move(chain);
    models_.plugin_chain->notify_model_changed();
    sync_device_plugin_chain();
    refresh_leds_if_focused();
}

void instance_client::set_plugin_index(int index)
{
    auto& current = models_.plugin_chain->data().current_plugin_index;
    if (index == current) {
        return;
    }
    current = index;
    models_.plugin_chain->notify_current_plugin_index_changed();
    sync_device_chain_index();
    refresh_leds_if_focused();
}

void instance_client::sync_device_chain_index()
{
    if (!chain_linked_ || !device_chain_->data().view) {
        return;
    }
    auto& view = *device_chain_->data().view;
    const std::int32_t index = models_.plugin_chain->get_data().current_plugin_index;
    if (view.current_index != index) {
        view.current_index = index;
        device_chain_->notify_current_index_changed();
    }
}

void instance_client::check_chain_link(const models::device_plugin_chain_model_data& data)
{
    if (!data.shown || data.owner != name().value()) {
        chain_linked_ = false;
        return;
    }
    if (chain_linked_) {
        return;
    }
    chain_linked_ = true;
    device_chain_->data().view.reset();
    sync_device_plugin_chain();
}

void instance_client::sync_device_plugin_chain()
{
    if (!chain_linked_) {
        return;
    }
    auto& record = device_chain_->data();
    if (!record.view) {
        record.view.emplace().instance_name = info.name;
    }
    auto& view = *record.view;
    view.adding_plugin = adding_plugin_;
    const auto& chain = models_.plugin_chain->get_data();
    // A chain of only one entry has no empty slot to show.
    const bool may_be_empty = chain.plugins.size() != 1;
    view.plugins.clear();
    for (const auto& entry : chain.plugins) {
        view.plugins.push_back({.name = entry.name,
                                .vts_version = static_cast<std::uint8_t>(
                                    entry.supported_vts_version.value_or(models::vts_version::vts1)),
                                .is_empty = may_be_empty && entry.name == "Empty"});
    }
    view.current_index = chain.current_plugin_index;
    device_chain_->notify_view_changed();
    refresh_parameter_page();
}

void instance_client::sync_plugin_chain_selection()
{
    if (!chain_linked_ || !device_chain_->data().view) {
        return;
    }
    const std::int64_t selected = device_chain_->data().view->current_index;
    const std::int64_t current = models_.plugin_chain->get_data().current_plugin_index;
    if (selected != current) {
        perform_client_action(make_plugin_action<plugin_action_kind::plugin_chain_navigate>(
                                  static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                      selected - current, INT32_MIN, INT32_MAX))),
                              focused_);
    }
}

void instance_client::request_daw_parameter_page_if_needed()
{
    if (!focused_ || !chain_linked_ || !device_chain_->data().active) {
        return;
    }
    const auto page = device_chain_->daw_parameter_page();
    if (!page || *page != device_chain_->data().shown_daw_parameter_page) {
        perform_action(actions::device_actions::request_daw_parameter_page{});
    }
}

void instance_client::set_fluxplay_state(models::fluxplay_engine_state state)
{
    models_.fluxplay->engine_state() = std::move(state);
    models_.fluxplay->notify_engine_state_changed();
    if (focused_) {
        delegate_->refresh_leds();
        fluxplay_filter_.refresh_quantizers();
        attach_fluxplay_model();
    }
}

void instance_client::set_fluxplay_viewstate(models::fluxplay_device_owned_viewstate viewstate)
{
    models_.fluxplay->device_owned_viewstate() = std::move(viewstate);
    models_.fluxplay->notify_device_owned_viewstate_changed();
    refresh_leds_if_focused();
}

void instance_client::set_tempo(float tempo)
{
    if (is_standalone_host()) {
        links_.host->plugin_action(name(), protocol::plugin_action_of<plugin_action_kind::daw_set_tempo>{tempo},
                                   focused_);
    }
}

void instance_client::set_keyglow_owner(bool owner)
{
    keyglow_owner = owner;
    if (owner) {
        perform_action(actions::device_actions::set_odr_model{vq::symbol("keyglow"), models_.keyglow});
    }
    auto& device = models_.state->device_owned_state();
    if (device.has_keyglow_focus != owner) {
        device.has_keyglow_focus = owner;
        links_.host->device_owned_state_changed(name(), device);
    }
}

void instance_client::set_keyglow(odr::pmx::keyglow::keyglow_model_data keyglow)
{
    // Taken whole: the key-glow engine skips the pairs it cannot light.
    models_.keyglow->data() = std::move(keyglow);
    models_.keyglow->notify_model_changed();
}

}  // namespace vq::odr::renderer::pmx
