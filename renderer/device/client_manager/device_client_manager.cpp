#include "device/client_manager/device_client_manager.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer {

DeviceClientManager::DeviceClientManager(std::shared_ptr<device_communicator> device) : device_(std::move(device))
{
    focusSwitcher_.set_device_communicator(device_);
}

void DeviceClientManager::handleAgentConnectionChanged(bool connected)
{
    agentConnected_ = connected;
    if (connected && !hostConnected_) {
        spdlog::warn("handshake received, but host not connected. calling handleHostConnectionChanged manually");
        handleHostConnectionChanged(true);
    }
}

void DeviceClientManager::handleHostConnectionChanged(bool connected)
{
    spdlog::trace("DeviceClientManager: host connected {}", connected);
    if (connected == hostConnected_) {
        return;
    }
    hostConnected_ = connected;
    device_->set_usb_host_connected(connected);
}

void DeviceClientManager::addInstanceClient(client_odr_client_name client, instance_info info)
{
    auto& entry = instanceClients_[client];
    entry.name = client;
    entry.info = std::move(info);
}

void DeviceClientManager::removeInstanceClient(client_odr_client_name client)
{
    if (instanceClients_.erase(client) == 0) {
        spdlog::error("removeInstanceClient: not registered ({})", client);
        return;
    }
    if (focused_ == client) {
        focused_.reset();
    }
}

void DeviceClientManager::updateInstanceClient(client_odr_client_name client, const instance_job& job)
{
    const auto found = instanceClients_.find(client);
    if (found == instanceClients_.end()) {
        spdlog::error("updateInstanceClient: not registered ({})", client);
        return;
    }
    job(found->second);
}

void DeviceClientManager::focusClient(client_odr_client_name client)
{
    focused_ = client;
}

void DeviceClientManager::releaseClientFocus(client_odr_client_name client)
{
    if (focused_ == client) {
        focused_.reset();
    }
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
    found->second.notifications.push_back(std::move(notification));
}

void DeviceClientManager::handleMidiTemplateTransferResponse(protocol::midi_template_transfer_event event)
{
    spdlog::trace("DeviceClientManager: MIDI template transfer response {}",
                  protocol::midi_template_transfer_command_name(event.command));
}

}  // namespace vq::odr::renderer
