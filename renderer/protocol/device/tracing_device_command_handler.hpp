#pragma once

#include "protocol/device/device_command_handler.hpp"
#include "protocol/device/instance_commands.hpp"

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
    // The commands for one plug-in instance.
    VQ_PMX_INSTANCE_COMMANDS(VQ_PMX_OVERRIDE_COMMAND)
    void mixer_model_update_property(client_odr_client_name client, models::mixer_track_data_property property,
                                     models::mixer_track_data_property_value value) override;
    void parameter_page_model_update_property(client_odr_client_name client,
                                              models::parameter_page_plugin_data_property property,
                                              models::parameter_page_plugin_data_property_value value) override;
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
