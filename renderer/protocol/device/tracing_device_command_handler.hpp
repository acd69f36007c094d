#pragma once

#include "protocol/device/device_command_handler.hpp"

// The device command interface with one log line for every operation and no
// other effect: what the device does with a command nobody has taken over.
// Every line is at info level, except the corrupted stream at critical
// level. Stateless; any thread.
namespace vq::odr::protocol::pmx {

class tracing_device_command_handler : public abstract_device_command_handler {
public:
    void stream_corrupted() override;
    void handshake(pmx::handshake record) override;
    void goodbye() override;
    void agent_heartbeat() override;
    void show_global_notification(models::global_notification notification) override;
    void show_client_notification(client_odr_client_name client, models::client_notification notification) override;
    void add_instance(client_odr_client_name client, instance_info info) override;
    void remove_instance(client_odr_client_name client) override;
    void set_focus(client_odr_client_name client) override;
    void release_focus(client_odr_client_name client) override;
    void assets_add(device_asset_id id, std::span<const std::byte, 32> checksum,
                    std::span<const std::byte> data) override;
    void assets_remove(device_asset_id id) override;
    void assets_reset() override;
    void page_set(client_odr_client_name client, vq::symbol page) override;
    void instance_set_host_owned_instance_client_state(client_odr_client_name client,
                                                       odr::pmx::instance::host_owned_instance_client_state_data state) override;
    void mixer_model_set(client_odr_client_name client, models::mixer_model_track_data data) override;
    void mixer_model_update_property(client_odr_client_name client, models::mixer_track_data_property property,
                                     models::mixer_track_data_property_value value) override;
    void mixer_model_update_track_property(client_odr_client_name client, int track,
                                           models::track_info_property property,
                                           models::track_info_property_value value) override;
    void mixer_model_meters(client_odr_client_name client, std::span<const models::track_meter> meters) override;
    void parameter_page_set_model(client_odr_client_name client,
                                  models::parameter_page_viewmodel_data<device_asset_id> data) override;
    void parameter_page_set_plugin_data(client_odr_client_name client,
                                        models::parameter_page_plugin_data<device_asset_id> data) override;
    void parameter_page_model_set_device_owned_viewstate(client_odr_client_name client,
                                                         models::parameter_page_device_owned_viewstate viewstate) override;
    void parameter_page_model_set_host_owned_viewstate(client_odr_client_name client,
                                                       models::parameter_page_host_owned_viewstate viewstate) override;
    void parameter_page_model_update_property(client_odr_client_name client,
                                              models::parameter_page_plugin_data_property property,
                                              models::parameter_page_plugin_data_property_value value) override;
    void parameter_page_model_update_parameter_value(client_odr_client_name client, parameter_id parameter,
                                                     models::parameter_value value) override;
    void browser_set_data(client_odr_client_name client, models::device_browser_data data) override;
    void browser_set_sounds(client_odr_client_name client, models::device_sound_results sounds) override;
    void browser_set_filters(client_odr_client_name client, models::device_browser_filters filters) override;
    void browser_set_filter(client_odr_client_name client, models::browser_filters_property property,
                            models::device_browser_filter_value filter) override;
    void browser_set_filter_selection(client_odr_client_name client, models::browser_filters_property property,
                                      models::browser_filter_selection selection) override;
    void browser_set_settings(client_odr_client_name client, models::browser_settings settings) override;
    void browser_set_sound_selection(client_odr_client_name client, std::optional<int> selection) override;
    void browser_set_sound_item(client_odr_client_name client, int index, models::device_sound_item item) override;
    void plugin_chain_model_set(client_odr_client_name client, models::plugin_chain_model_data chain) override;
    void plugin_chain_index_set(client_odr_client_name client, int index) override;
    void fluxplay_set_data(client_odr_client_name client, models::fluxplay_engine_state state) override;
    void fluxplay_set_device_owned_viewstate(client_odr_client_name client,
                                             models::fluxplay_device_owned_viewstate viewstate) override;
    void keyglow_set_model(client_odr_client_name client, odr::pmx::keyglow::keyglow_model_data keyglow) override;
    void settings_get() override;
    void settings_set(odr::pmx::settings::settings_update update) override;
    void system_command(system::system_command command) override;
    void accessibility_set_status(accessibility_status status) override;
    void midi_template_transfer_response(midi_template_transfer_event event) override;

protected:
    tracing_device_command_handler() = default;
    ~tracing_device_command_handler() = default;
};

}  // namespace vq::odr::protocol::pmx
