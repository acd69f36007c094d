#include "device/client_manager/instance_client.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace vq::odr::renderer::pmx {

namespace {

using odr::pmx::instance::instance_page;

// By page value.
const std::array<vq::symbol, 4>& page_names()
{
    static const std::array<vq::symbol, 4> names{vq::symbol("browser"), vq::symbol("mixer"),
                                                 vq::symbol("parameter"), vq::symbol("fluxplay")};
    return names;
}

std::optional<instance_page> page_named(vq::symbol name)
{
    const auto& names = page_names();
    const auto found = std::ranges::find(names, name);
    if (found == names.end()) {
        return std::nullopt;
    }
    return static_cast<instance_page>(found - names.begin());
}

vq::symbol page_name(instance_page page) { return page_names()[static_cast<std::size_t>(page)]; }

}  // namespace

instance_client::instance_client(client_odr_client_name name, instance_info info,
                                 std::shared_ptr<instance_client_host_observer> host)
    : abstract_instance_client(name), info(std::move(info)), host_(std::move(host))
{
    models_.state->device_owned_state().page = instance_page::parameter;
}

void instance_client::focus_acquired()
{
    perform_action(actions::device_actions::set_odr_model{vq::symbol("browser"), models_.browser});
    perform_action(actions::device_actions::set_odr_model{vq::symbol("parameter"), models_.parameters});
    perform_action(actions::device_actions::set_odr_model{vq::symbol("plugin_chain"), models_.plugin_chain});
    focused_ = true;
    perform_page_change(page());
}

void instance_client::focus_released() { focused_ = false; }

void instance_client::take_play_assist()
{
    perform_action(actions::device_actions::set_odr_model{vq::symbol("instance_client_state"), models_.state});
}

bool instance_client::has_page(vq::symbol name) const
{
    const auto page = page_named(name);
    if (!page) {
        return false;
    }
    const auto& host = models_.state->get_host_owned_state();
    switch (*page) {
    case instance_page::browser:
        return host.browser_enabled;
    case instance_page::mixer:
        return false;
    case instance_page::parameter:
        return true;
    case instance_page::fluxplay:
        return host.fluxplay_enabled;
    }
    return false;
}

void instance_client::set_page(vq::symbol name)
{
    const auto page = page_named(name);
    if (!page) {
        spdlog::error("instance client: unknown page {}", name);
        return;
    }
    if (*page != this->page()) {
        perform_page_change(*page);
    }
}

void instance_client::perform_page_change(instance_page page)
{
    const auto& host = models_.state->get_host_owned_state();
    if (page == instance_page::fluxplay && !host.fluxplay_enabled) {
        spdlog::error("instance_client::perform_page_change: fluxplay requested, but not available");
        return;
    }
    if (page == instance_page::browser && !host.browser_enabled) {
        page = instance_page::parameter;
    }
    auto& device = models_.state->device_owned_state();
    if (page != device.page) {
        device.page = page;
        host_->device_owned_state_changed(name(), device);
    }
    if (!focused_) {
        return;
    }
    perform_action(actions::device_actions::set_page{page_name(page)});
}

void instance_client::set_host_owned_state(odr::pmx::instance::host_owned_instance_client_state_data state)
{
    const auto& old_identifier = models_.state->get_host_owned_state().dawcontrol_plugin_identifier;
    const auto& new_identifier = state.dawcontrol_plugin_identifier;
    if (old_identifier != new_identifier) {
        // The old plug-in's mapping goes first, so that the DAW's focus on it
        // no longer leads here.
        if (old_identifier) {
            perform_action(actions::device_actions::set_plugin_identifier{name(), std::nullopt});
        }
        if (new_identifier) {
            perform_action(actions::device_actions::set_plugin_identifier{name(), *new_identifier});
        }
    }
    const bool fallback = (!state.fluxplay_enabled && page() == instance_page::fluxplay) ||
                          (!state.browser_enabled && page() == instance_page::browser);
    models_.state->host_owned_state() = std::move(state);
    models_.state->notify_host_owned_state_changed();
    if (fallback) {
        perform_page_change(instance_page::parameter);
    }
}

void instance_client::set_mixer_data(models::mixer_model_track_data data)
{
    models_.mixer->data() = std::move(data);
    models_.mixer->notify_model_changed();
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

void instance_client::set_parameter_page(models::parameter_page_viewmodel_data<protocol::device_asset_id> data)
{
    models_.parameters->data() = std::move(data);
    models_.parameters->notify_model_changed();
}

void instance_client::set_plugin_data(models::parameter_page_plugin_data<protocol::device_asset_id> data)
{
    models_.parameters->data().plugin_data = std::move(data);
    models_.parameters->notify_plugin_data_changed();
}

void instance_client::set_parameter_device_owned_viewstate(models::parameter_page_device_owned_viewstate viewstate)
{
    models_.parameters->data().device_owned_viewstate = std::move(viewstate);
    models_.parameters->notify_device_owned_viewstate_changed();
}

void instance_client::set_parameter_host_owned_viewstate(models::parameter_page_host_owned_viewstate viewstate)
{
    models_.parameters->data().host_owned_viewstate = std::move(viewstate);
    models_.parameters->notify_host_owned_viewstate_changed();
}

void instance_client::update_parameter_value(parameter_id parameter, const models::parameter_value& value)
{
    if (models::set_parameter_value(models_.parameters->data().plugin_data.parameters, parameter, value)) {
        models_.parameters->notify_parameter_value_changed(parameter);
    }
}

void instance_client::set_browser_data(models::device_browser_data data)
{
    models_.browser->data() = std::move(data);
    models_.browser->notify_data_changed();
}

void instance_client::set_sounds(models::device_sound_results sounds)
{
    models_.browser->data().sounds = std::move(sounds);
    models_.browser->notify_sounds_changed();
}

void instance_client::set_filters(models::device_browser_filters filters)
{
    models_.browser->data().filters = std::move(filters);
    models_.browser->notify_filters_changed();
}

void instance_client::set_filter(models::browser_filters_property property, models::device_browser_filter_value filter)
{
    if (models::apply_filter(models_.browser->data().filters, property, std::move(filter))) {
        models_.browser->notify_filter_changed(property);
    }
}

void instance_client::set_filter_selection(models::browser_filters_property property,
                                           const models::browser_filter_selection& selection)
{
    if (models::apply_filter_selection(models_.browser->data().filters, property, selection)) {
        models_.browser->notify_filter_selection_changed(property);
    }
}

void instance_client::set_browser_settings(models::browser_settings settings)
{
    models_.browser->settings() = settings;
    models_.browser->notify_settings_changed();
}

void instance_client::set_sound_selection(std::optional<int> selection)
{
    models_.browser->data().sounds.selected_index = selection;
    models_.browser->notify_sound_selection_changed();
}

void instance_client::set_sound_item(int index, models::device_sound_item item)
{
    auto& items = models_.browser->data().sounds.items;
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        spdlog::error("instance client {}: sound item {} outside the {} sounds", name(), index, items.size());
        return;
    }
    items[static_cast<std::size_t>(index)] = std::move(item);
    models_.browser->notify_sound_item_changed(index);
}

void instance_client::set_plugin_chain(models::plugin_chain_model_data chain)
{
    models_.plugin_chain->data() = std::move(chain);
    models_.plugin_chain->notify_model_changed();
}

void instance_client::set_plugin_index(int index)
{
    models_.plugin_chain->data().current_plugin_index = index;
    models_.plugin_chain->notify_current_plugin_index_changed();
}

void instance_client::set_fluxplay_state(models::fluxplay_engine_state state)
{
    models_.fluxplay->engine_state() = std::move(state);
    models_.fluxplay->notify_engine_state_changed();
}

void instance_client::set_fluxplay_viewstate(models::fluxplay_device_owned_viewstate viewstate)
{
    models_.fluxplay->device_owned_viewstate() = std::move(viewstate);
    models_.fluxplay->notify_device_owned_viewstate_changed();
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
        host_->device_owned_state_changed(name(), device);
    }
}

void instance_client::set_keyglow(odr::pmx::keyglow::keyglow_model_data keyglow)
{
    // Taken whole: the key-glow engine skips the pairs it cannot light.
    models_.keyglow->data() = std::move(keyglow);
    models_.keyglow->notify_model_changed();
}

}  // namespace vq::odr::renderer::pmx
