#include "device/client_manager/device_client_manager.hpp"

#include <spdlog/spdlog.h>

#include <exception>

#include <utility>

namespace vq::odr::renderer {

DeviceClientManager::DeviceClientManager(std::shared_ptr<device_communicator> device,
                                         std::shared_ptr<odr::pmx::settings::settings_model> settings,
                                         data_tracking_links dataTracking)
    : device_(std::move(device)),
      settings_(std::move(settings)),
      dataTrackingHub_(std::make_shared<data_tracking_hub>(std::move(dataTracking.folder),
                                                           std::move(dataTracking.main_thread),
                                                           std::move(dataTracking.event_thread))),
      dataTrackingSender_(std::move(dataTracking.sender)),
      dataTrackingSettingsObserver_(std::make_shared<data_tracking_settings_observer>(dataTrackingHub_))
{
    device_->set_data_tracking_event_sender(dataTrackingHub_->make_data_tracker());
    focusSwitcher_.set_device_communicator(device_);
    focusSwitcher_.set_data_tracking_event_sender(dataTrackingHub_->make_data_tracker());
    settings_->add_observer(dataTrackingSettingsObserver_);
}

DeviceClientManager::~DeviceClientManager()
{
    settings_->remove_observer(dataTrackingSettingsObserver_);
}

void DeviceClientManager::handleAgentConnectionChanged(bool connected)
{
    spdlog::trace("DeviceClientManager: agent connected {}", connected);
    if (connected && !hostConnected_) {
        spdlog::warn("handshake received, but host not connected. calling handleHostConnectionChanged manually");
        handleHostConnectionChanged(true);
    }
    agentConnected_ = connected;
    // The hub records "Device connected" and hands over what it stored.
    dataTrackingHub_->set_event_sender(connected ? dataTrackingSender_ : nullptr);
}

void DeviceClientManager::handleHostConnectionChanged(bool connected)
{
    spdlog::trace("DeviceClientManager: host connected {}", connected);
    if (connected == hostConnected_) {
        return;
    }
    hostConnected_ = connected;
    device_->set_usb_host_connected(connected);
    if (!connected) {
        dataTrackingHub_->set_event_sender(nullptr);
    }
}

void DeviceClientManager::trackDeviceBooted()
{
    dataTrackingHub_->make_data_tracker()->record_event("Device Booted", protocol::property_value{});
}

void DeviceClientManager::addInstanceClient(client_odr_client_name client, instance_info info)
{
    if (focusSwitcher_.find_client(client)) {
        spdlog::error("DeviceClientManager: instance already present {}", client);
        return;
    }
    auto instance = std::make_shared<pmx::instance_client>(client, std::move(info));
    instanceClients_.emplace(client, instance);
    focusSwitcher_.register_device_client(instance);
}

void DeviceClientManager::removeInstanceClient(client_odr_client_name client)
{
    const auto registered = focusSwitcher_.find_client(client);
    if (!registered) {
        spdlog::warn("DeviceClientManager::removeInstanceClient: client not registered ({})", client);
        return;
    }
    const bool wasFocused = focusSwitcher_.is_focused(client);
    focusSwitcher_.unregister_device_client(registered);
    instanceClients_.erase(client);
    if (wasFocused) {
        focusSwitcher_.focus_last_active_client();
    }
}

void DeviceClientManager::updateInstanceClient(client_odr_client_name client, const instance_job& job)
{
    if (!focusSwitcher_.find_client(client)) {
        spdlog::error("updateInstanceClient: not registered ({})", client);
        return;
    }
    const auto found = instanceClients_.find(client);
    if (found == instanceClients_.end()) {
        spdlog::error("updateInstanceClient: client not an instance client ({})", client);
        return;
    }
    // Kept alive through the job, which may have the client removed.
    const auto instance = found->second;
    // The job comes from the agent's command: whatever it throws stays here.
    try {
        job(*instance);
    } catch (const std::exception& error) {
        spdlog::error("updateInstanceClient: update of {} failed: {}", client, error.what());
    } catch (...) {
        spdlog::error("updateInstanceClient: update of {} failed", client);
    }
}

void DeviceClientManager::focusClient(client_odr_client_name client)
{
    spdlog::info("DeviceClientManager::focusClient: {}", client);
    focusSwitcher_.focus_registered_client(client, std::nullopt);
}

void DeviceClientManager::releaseClientFocus(client_odr_client_name client)
{
    if (!focusSwitcher_.is_focused(client)) {
        return;
    }
    for (const auto& candidate : focusSwitcher_.activity_list()) {
        if (candidate->name() != client && instanceClients_.contains(candidate->name())) {
            // Focusing takes the client out of the list under the loop.
            const auto next = candidate;
            focusSwitcher_.focus_device_client(next, std::nullopt, true);
            return;
        }
    }
    focusFallbackClient();
}

std::optional<client_odr_client_name> DeviceClientManager::focusedClient() const
{
    if (const auto& focused = focusSwitcher_.focused_client()) {
        return focused->name();
    }
    return std::nullopt;
}

void DeviceClientManager::focusFallbackClient()
{
    static const client_odr_client_name genericdaw{vq::symbol("genericdaw")};
    static const client_odr_client_name standaloneMidi{vq::symbol("standalone_midi")};
    auto fallback = focusSwitcher_.find_client(genericdaw);
    if (!fallback || !fallback->can_acquire_focus()) {
        fallback = focusSwitcher_.find_client(standaloneMidi);
    }
    if (!fallback) {
        spdlog::debug("DeviceClientManager: no client to fall back to");
        return;
    }
    focusSwitcher_.focus_device_client(fallback, std::nullopt, true);
}

void DeviceClientManager::showGlobalNotification(models::global_notification notification)
{
    globalNotifications_.push_back(std::move(notification));
}

void DeviceClientManager::showClientNotification(client_odr_client_name client,
                                                 models::client_notification notification)
{
    const auto found = instanceClients_.find(client);
    if (found == instanceClients_.end()) {
        spdlog::error("showClientNotification: not registered ({})", client);
        return;
    }
    found->second->notifications.push_back(std::move(notification));
}

void DeviceClientManager::handleMidiTemplateTransferResponse(protocol::midi_template_transfer_event event)
{
    spdlog::trace("DeviceClientManager: MIDI template transfer response {}",
                  protocol::midi_template_transfer_command_name(event.command));
}

}  // namespace vq::odr::renderer
