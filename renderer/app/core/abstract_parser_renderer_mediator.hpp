#pragma once

#include "app/core/asset_cache_access.hpp"
#include "base/semver/semver.hpp"
#include "models/connection/accessibility.hpp"
#include "models/connection/data_tracking.hpp"
#include "models/connection/instance_info.hpp"
#include "models/connection/notifications.hpp"
#include "models/connection/system_command.hpp"
#include "models/instance/instance_client_state_data.hpp"
#include "models/plugin_actions/plugin_action.hpp"
#include "models/settings/settings_model_data.hpp"
#include "models/template_transfer/midi_template_transfer.hpp"
#include "protocol/device/notification_records.hpp"
#include "protocol/symbols/client_name.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// The door between the host link and the application: the agent link's
// command handler calls it on the IntercoreIO thread to hand host commands to
// the threads that own their targets, and the application's parts call it to
// send notifications to the agent, which it runs on the IntercoreIO thread.
//
// Sends marked "needs an agent" are dropped, without a log line, while no
// agent has handshaked; the others go out regardless. No operation blocks.
// The host's commands for clients, the accessibility hub and notifications
// run on the Event thread.
namespace vq::odr::renderer {

namespace pmx {
class instance_client;
}

class AbstractParserRendererMediator {
public:
    using instance_client_job = std::function<void(pmx::instance_client&)>;

    virtual ~AbstractParserRendererMediator() = default;

    // The display's asset cache, or null once it is gone. Any thread.
    virtual asset_cache_access* assetCache() = 0;

    // The agent has handshaked: it counts as present from now on, gets the
    // device properties and the current settings, and the application learns
    // of it. IntercoreIO thread.
    virtual void handleHandshake(semver::version hostProtocolVersion, std::string_view agentVersion) = 0;
    // Sets the system clock from the agent's text, at once.
    virtual void setSystemDate(std::string_view utcClock) = 0;
    // The agent is gone: nothing more is sent that needs it. IntercoreIO thread.
    virtual void handleGoodbye() = 0;
    virtual void showGlobalNotification(models::global_notification notification) = 0;
    virtual void showClientNotification(client_odr_client_name client, models::client_notification notification) = 0;
    // Runs the job on the named instance client.
    virtual void updateInstanceClient(client_odr_client_name client, instance_client_job job) = 0;
    // The USB host came or went; a lost host counts as the agent's goodbye.
    virtual void handleHostConnectionChanged(bool connected) = 0;
    // Asks the agent for a new handshake, at once, also without an agent.
    virtual void requestHandshake() = 0;
    virtual void focusClient(client_odr_client_name client) = 0;
    virtual void releaseClientFocus(client_odr_client_name client) = 0;
    // Whether an agent has handshaked and not yet left. Any thread.
    virtual bool agentPresent() const = 0;

    // Needs an agent.
    virtual void setActiveInstanceClient(std::optional<client_odr_client_name> client) = 0;
    virtual void setFocus(client_odr_client_name client) = 0;
    virtual void sendDeviceProperties(protocol::device_properties properties) = 0;

    // Takes over the settings that the agent sent; the others stay. Applied
    // also without an agent.
    virtual void handleSettingsSet(odr::pmx::settings::settings_update update) = 0;
    // Sends the whole settings record to a present agent.
    virtual void handleSettingsGet() = 0;
    // Needs an agent.
    virtual void sendDeviceSetting(odr::pmx::settings::settings_model_data settings) = 0;

    // Runs the command on the GUI thread.
    virtual void handleSystemCommand(system::system_command command) = 0;
    // Needs an agent.
    virtual void sendSystemCommandReplyWithLog(system::system_command command, std::vector<std::byte> log) = 0;
    virtual void sendDataTrackingEvent(protocol::data_tracking_event event) = 0;
    virtual void setDataTrackingActive(bool active) = 0;

    // Sent also without an agent.
    virtual void sendAccessibilityEvent(protocol::accessibility_event event) = 0;
    virtual void setAccessibilityStatus(protocol::accessibility_status status) = 0;
    virtual void sendMidiTemplateTransferEvent(protocol::midi_template_transfer_event event) = 0;
    virtual void handleMidiTemplateTransferResponse(protocol::midi_template_transfer_event event) = 0;
    virtual void addInstanceClient(client_odr_client_name client, instance_info info) = 0;
    virtual void removeInstanceClient(client_odr_client_name client) = 0;

    // Needs an agent.
    virtual void sendPluginAction(client_odr_client_name client, protocol::plugin_action action) = 0;
    virtual void setDeviceOwnedInstanceClientState(
        client_odr_client_name client, odr::pmx::instance::device_owned_instance_client_state_data state) = 0;
};

}  // namespace vq::odr::renderer
