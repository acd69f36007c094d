#include "device/client_manager/instance_client.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <variant>

namespace vq::odr::renderer::pmx {

bool instance_client::has_page(vq::symbol page) const
{
    static const std::array<vq::symbol, 4> pages{vq::symbol("mixer"), vq::symbol("browser"),
                                                 vq::symbol("parameter"), vq::symbol("fluxplay")};
    return std::ranges::find(pages, page) != pages.end();
}

void instance_client::set_page(vq::symbol page)
{
    if (!has_page(page)) {
        spdlog::error("instance client: unknown page {}", page);
        return;
    }
    page_ = page;
}

void instance_client::set_host_owned_state(odr::pmx::instance::host_owned_instance_client_state_data state)
{
    models_.state->host_owned_state() = std::move(state);
    models_.state->notify_host_owned_state_changed();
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

void instance_client::set_keyglow(odr::pmx::keyglow::keyglow_model_data keyglow)
{
    if (const auto* lights = std::get_if<odr::pmx::keyglow::key_lights>(&keyglow)) {
        const bool negative = std::ranges::any_of(*lights, [](const auto& light) { return light.first.value() < 0; });
        if (negative) {
            spdlog::error("instance client {}: key lights with a key below 0 refused", name());
            return;
        }
    }
    models_.keyglow->data() = std::move(keyglow);
    models_.keyglow->notify_model_changed();
}

}  // namespace vq::odr::renderer::pmx
