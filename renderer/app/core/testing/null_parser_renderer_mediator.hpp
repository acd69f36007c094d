/*
 * Overrides the mediator's calls with empty bodies, so a derived class replaces just those it
 * wants to observe and the rest are dropped. The two methods that return a value give fixed
 * answers, and the class adds no state of its own, so its calls may come in any order and number.
 */
#pragma once

#include "app/core/abstract_parser_renderer_mediator.hpp"

// A parser mediator that does nothing and has no agent: the base of test
// mediators that record only what they look at.
namespace vq::odr::renderer::testing {

class null_parser_renderer_mediator : public AbstractParserRendererMediator {
public:
    // A caller has to check for null before it uses the cache; a test whose subject loads assets
    // must override this.
    asset_cache_access* assetCache() override { return nullptr; }
    void handleHandshake(semver::version, std::string_view) override {}
    void setSystemDate(std::string_view) override {}
    void handleGoodbye() override {}
    void showGlobalNotification(models::global_notification) override {}
    void showClientNotification(client_odr_client_name, models::client_notification) override {}
    void updateInstanceClient(client_odr_client_name, instance_client_job) override {}
    void handleHostConnectionChanged(bool) override {}
    // No reply follows a request: this does not lead to handleHandshake(), and handleSettingsGet()
    // sends no settings back. A test that waits for an answer has to supply it.
    void requestHandshake() override {}
    void focusClient(client_odr_client_name) override {}
    void releaseClientFocus(client_odr_client_name) override {}
    // Stays false even after handleHandshake(), because that call records nothing.
    bool agentPresent() const override { return false; }
    void setActiveInstanceClient(std::optional<client_odr_client_name>) override {}
    void setFocus(client_odr_client_name) override {}
    void sendDeviceProperties(protocol::device_properties) override {}
    void handleSettingsSet(odr::pmx::settings::settings_update) override {}
    void handleSettingsGet() override {}
    void sendDeviceSetting(odr::pmx::settings::settings_model_data) override {}
    void handleSystemCommand(system::system_command) override {}
    void sendSystemCommandReplyWithLog(system::system_command, std::vector<std::byte>) override {}
    void sendDataTrackingEvent(protocol::data_tracking_event) override {}
    void setDataTrackingActive(bool) override {}
    void sendAccessibilityEvent(protocol::accessibility_event) override {}
    void setAccessibilityStatus(protocol::accessibility_status) override {}
    void sendMidiTemplateTransferEvent(protocol::midi_template_transfer_event) override {}
    void handleMidiTemplateTransferResponse(protocol::midi_template_transfer_event) override {}
    void addInstanceClient(client_odr_client_name, instance_info) override {}
    void removeInstanceClient(client_odr_client_name) override {}
    void sendPluginAction(client_odr_client_name, protocol::plugin_action) override {}
    void setDeviceOwnedInstanceClientState(client_odr_client_name,
                                           odr::pmx::instance::device_owned_instance_client_state_data) override
    {
    }
};

}  // namespace vq::odr::renderer::testing
