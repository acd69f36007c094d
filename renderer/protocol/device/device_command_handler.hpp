#pragma once

#include "models/browser/browser_filters.hpp"
#include "models/browser/browser_results.hpp"
#include "models/connection/accessibility.hpp"
#include "models/connection/handshake.hpp"
#include "models/connection/instance_info.hpp"
#include "models/connection/notifications.hpp"
#include "models/connection/system_command.hpp"
#include "models/fluxplay/device_owned_viewstate.hpp"
#include "models/fluxplay_engines/fluxplay_engine_state.hpp"
#include "models/identifiers/identifiers.hpp"
#include "models/instance/instance_client_state_data.hpp"
#include "models/key_glow/keyglow_model.hpp"
#include "models/mixer/mixer_records.hpp"
#include "models/parameters/parameter_value.hpp"
#include "models/parameters/plugin_data.hpp"
#include "models/parameters/plugin_data_property.hpp"
#include "models/parameters/view_state.hpp"
#include "models/plugin_chain/plugin_chain_model_data.hpp"
#include "models/settings/settings_model_data.hpp"
#include "models/template_transfer/midi_template_transfer.hpp"
#include "protocol/device/instance_commands.hpp"
#include "protocol/symbols/client_name.hpp"
#include "vqcore/symbol.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

// What the agent can make the device do: one operation for each host-to-device
// method, plus one that reports a message that could not be unpacked. The
// device endpoint converts each message's arguments and calls exactly one
// operation; nothing else in the host protocol knows what a command means.
//
// Operations are called on the IntercoreIO thread, one at a time, in arrival
// order. Arguments are passed by value and may be kept, except the spans,
// which point into the message and are valid during the call only.
namespace vq::odr::protocol::pmx {

class abstract_device_command_handler {
public:
    abstract_device_command_handler(const abstract_device_command_handler&) = delete;
    abstract_device_command_handler& operator=(const abstract_device_command_handler&) = delete;

    virtual void stream_corrupted() = 0;
    virtual void handshake(pmx::handshake record) = 0;
    virtual void goodbye() = 0;
    virtual void agent_heartbeat() = 0;
    virtual void show_global_notification(models::global_notification notification) = 0;
    virtual void show_client_notification(client_odr_client_name client, models::client_notification notification) = 0;
    virtual void add_instance(client_odr_client_name client, instance_info info) = 0;
    virtual void remove_instance(client_odr_client_name client) = 0;
    virtual void set_focus(client_odr_client_name client) = 0;
    virtual void release_focus(client_odr_client_name client) = 0;
    virtual void assets_add(device_asset_id id, std::span<const std::byte, 32> checksum,
                            std::span<const std::byte> data) = 0;
    virtual void assets_remove(device_asset_id id) = 0;
    virtual void assets_reset() = 0;
    // The commands for one plug-in instance.
    VQ_PMX_INSTANCE_COMMANDS(VQ_PMX_PURE_COMMAND)
    virtual void mixer_model_update_property(client_odr_client_name client, models::mixer_track_data_property property,
                                             models::mixer_track_data_property_value value) = 0;
    virtual void parameter_page_model_update_property(client_odr_client_name client,
                                                      models::parameter_page_plugin_data_property property,
                                                      models::parameter_page_plugin_data_property_value value) = 0;
    virtual void settings_get() = 0;
    // The settings that the agent sent, and which of them it sent: a partial
    // record changes only those.
    virtual void settings_set(odr::pmx::settings::settings_update update) = 0;
    virtual void system_command(system::system_command command) = 0;
    virtual void accessibility_set_status(accessibility_status status) = 0;
    virtual void midi_template_transfer_response(midi_template_transfer_event event) = 0;

protected:
    abstract_device_command_handler() = default;
    // Never destroyed through this interface.
    ~abstract_device_command_handler() = default;
};

}  // namespace vq::odr::protocol::pmx
