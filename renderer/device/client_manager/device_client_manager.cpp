#include "device/client_manager/device_client_manager.hpp"

#include "device/client_manager/on_device_focus_observer.hpp"
#include "device/global_state/client_names.hpp"

#include <spdlog/spdlog.h>

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace vq::odr::renderer {
namespace {

enum class midi_route : std::uint8_t { drop, standalone_midi, dawcontrol_then_mcu };

// Who receives a packet, by message type, status and group.
midi_route route_of(const midi::universal_packet& packet)
{
    using enum midi_route;
    const std::uint8_t status = packet.status();
    switch (packet.message_type()) {
    case midi::message_type_system: {
        // Bit n stands for status 0xF1 + n: 0xF4, 0xF5, 0xF7, 0xF9 and 0xFD
        // are not taken. The range is checked before the shift.
        constexpr std::uint16_t accepted = 0x6EA7;
        if (status < 0xF1 || ((accepted >> (status - 0xF1)) & 1U) == 0) {
            return drop;
        }
        break;
    }
    case midi::message_type_midi1_channel_voice:
        if (status < 0x80 || status > 0xEF) {
            return drop;
        }
        break;
    default:
        return drop;
    }
    static constexpr std::array<midi_route, 16> by_group{
        standalone_midi, dawcontrol_then_mcu, standalone_midi, drop, standalone_midi, drop, drop, drop,
        drop,            drop,                drop,            drop, drop,            drop, drop, drop};
    return by_group[packet.group()];
}

// Sends through the parser mediator, which drops what arrives without an
// agent.
class parser_instance_client_host_observer final : public pmx::instance_client_host_observer {
public:
    explicit parser_instance_client_host_observer(std::shared_ptr<AbstractParserRendererMediator> parser)
        : parser_(std::move(parser))
    {
    }

    void device_owned_state_changed(client_odr_client_name client,
                                    const odr::pmx::instance::device_owned_instance_client_state_data& state) override
    {
        parser_->setDeviceOwnedInstanceClientState(client, state);
    }

private:
    std::shared_ptr<AbstractParserRendererMediator> parser_;
};

}  // namespace

template <typename Client>
std::shared_ptr<Client> DeviceClientManager::onDeviceClient(client_odr_client_name name) const
{
    auto client = std::dynamic_pointer_cast<Client>(focusSwitcher_.find_client(name));
    if (!client) {
        spdlog::debug("DeviceClientManager: no {} client", name);
    }
    return client;
}

DeviceClientManager::DeviceClientManager(std::shared_ptr<device_communicator> device,
                                         std::shared_ptr<odr::pmx::settings::settings_model> settings,
                                         data_tracking_links dataTracking, focus_links focus,
                                         const on_device_clients& clients)
    : device_(std::move(device)),
      settings_(std::move(settings)),
      dataTrackingHub_(std::make_shared<data_tracking_hub>(std::move(dataTracking.folder),
                                                           std::move(dataTracking.main_thread),
                                                           dataTracking.event_thread)),
      globalStateClient_(std::make_shared<pmx::global_state_client>(
          device_->delegate_factory(), focusSwitcher_,
          pmx::global_state_client::clients{clients.mcu, clients.dawcontrol, clients.settings, clients.midiTemplates,
                                            clients.playAssist, clients.tempo},
          std::move(focus.playAssist), focus.accessibility,
          device_->delegate_factory().device_plugin_chain_model())),
      globalStateModel_(device_->delegate_factory().global_state()),
      keyglowHandler_(std::make_shared<pmx::global_keyglow_handler>(globalStateModel_, device_, focusSwitcher_)),
      globalStateObserver_(std::make_shared<global_state_observer>(global_state_observer::links{
          focus.firmware, clients.dawcontrol, std::move(focus.display), globalStateModel_, keyglowHandler_, device_,
          focus.parser})),
      dataTrackingSender_(std::move(dataTracking.sender)),
      focusObserver_(std::make_shared<OnDeviceFocusObserver>(focus.parser, globalStateModel_)),
      instanceHost_(std::make_shared<parser_instance_client_host_observer>(focus.parser)),
      midiClientSettingsObserver_(std::make_shared<midi_client_settings_observer>(std::move(focus.firmware))),
      dataTrackingSettingsObserver_(std::make_shared<data_tracking_settings_observer>(dataTrackingHub_)),
      accessibilitySettingsObserver_(std::make_shared<accessibility_settings_observer>(std::move(focus.accessibility)))
{
    device_->set_data_tracking_event_sender(dataTrackingHub_->make_data_tracker());
    globalStateModel_->add_observer(globalStateClient_);
    globalStateModel_->add_observer(globalStateObserver_);
    focusSwitcher_.set_device_communicator(device_);
    for (const std::shared_ptr<device_client>& client :
         {std::shared_ptr<device_client>(clients.dawcontrol), clients.mcu, clients.standaloneMidi, clients.midiTemplates,
          clients.settings, clients.playAssist, clients.tempo, clients.notification}) {
        if (client) {
            focusSwitcher_.register_device_client(client);
        }
    }
    focusSwitcher_.set_action_filter(globalStateClient_);
    focusSwitcher_.set_focus_observer(focusObserver_);
    focusSwitcher_.set_data_tracking_event_sender(dataTrackingHub_->make_data_tracker());
    settings_->add_observer(midiClientSettingsObserver_);
    settings_->add_observer(dataTrackingSettingsObserver_);
    settings_->add_observer(accessibilitySettingsObserver_);
    // The Mackie Control client's lights join here.
    dataTracking.event_thread([client = globalStateClient_] { client->refresh_leds(); });
}

DeviceClientManager::~DeviceClientManager()
{
    settings_->remove_observer(accessibilitySettingsObserver_);
    settings_->remove_observer(dataTrackingSettingsObserver_);
    settings_->remove_observer(midiClientSettingsObserver_);
    focusSwitcher_.set_focus_observer(nullptr);
    globalStateModel_->remove_observer(globalStateObserver_);
    globalStateModel_->remove_observer(globalStateClient_);
}

void DeviceClientManager::handleAgentConnectionChanged(bool connected)
{
    spdlog::trace("DeviceClientManager: agent connected {}", connected);
    if (connected) {
        removeAllInstanceClients();
        if (!hostConnected_) {
            spdlog::warn("handshake received, but host not connected. calling handleHostConnectionChanged manually");
            handleHostConnectionChanged(true);
        }
    }
    agentConnected_ = connected;
    broadcastConnectionState();
    if (connected) {
        // The hub records "Device connected" and hands over what it stored.
        dataTrackingHub_->set_event_sender(dataTrackingSender_);
    } else {
        removeAllInstanceClients();
        dataTrackingHub_->set_event_sender(nullptr);
    }
}

void DeviceClientManager::handleHostConnectionChanged(bool connected)
{
    spdlog::trace("DeviceClientManager: host connected {}", connected);
    if (connected == hostConnected_) {
        return;
    }
    if (connected) {
        removeAllInstanceClients();
    }
    hostConnected_ = connected;
    broadcastConnectionState();
    device_->set_usb_host_connected(connected);
    if (connected) {
        return;
    }
    removeAllInstanceClients();
    // Without a host there is no DAW to control.
    if (focusSwitcher_.is_focused(client_names().genericdaw) || focusSwitcher_.is_focused(client_names().mackiecontrol)) {
        if (const auto standalone = onDeviceClient<device_client>(client_names().standalone_midi)) {
            focusSwitcher_.focus_device_client(standalone, std::nullopt, true);
        }
    }
    dataTrackingHub_->set_event_sender(nullptr);
}

void DeviceClientManager::broadcastConnectionState()
{
    focusSwitcher_.handle(client_actions::focus_events_device_connection_state{hostConnected_, agentConnected_});
}

void DeviceClientManager::removeAllInstanceClients()
{
    // Copied: the map changes while the clients go.
    std::vector<std::shared_ptr<pmx::instance_client>> instances;
    instances.reserve(instanceClients_.size());
    for (const auto& [name, instance] : instanceClients_) {
        instances.push_back(instance);
    }
    for (const auto& instance : instances) {
        focusSwitcher_.unregister_device_client(instance);
        instanceClients_.erase(instance->name());
    }
    if (!focusSwitcher_.focused_client()) {
        focusFallbackClient();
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
    auto instance = std::make_shared<pmx::instance_client>(client, std::move(info), instanceHost_);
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
    globalStateClient_->focus_client(client, std::nullopt);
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
    auto fallback = focusSwitcher_.find_client(client_names().genericdaw);
    if (!fallback || !fallback->can_acquire_focus()) {
        fallback = onDeviceClient<device_client>(client_names().standalone_midi);
    }
    if (fallback) {
        focusSwitcher_.focus_device_client(fallback, std::nullopt, true);
    }
}

void DeviceClientManager::showGlobalNotification(models::global_notification notification)
{
    globalNotifications_.push_back(std::move(notification));
}

void DeviceClientManager::showClientNotification(client_odr_client_name client,
                                                 models::client_notification notification)
{
    // The notification page shows it for the client that handed it the focus.
    const bool shown = focusSwitcher_.is_focused(client) ||
                       (focusSwitcher_.is_focused(client_names().notification) && focusSwitcher_.is_last_active(client));
    if (!shown) {
        spdlog::info("{} client notification: '{}' ignored since client not focused", client,
                     notification.notification.title);
        return;
    }
    const auto found = instanceClients_.find(client);
    if (found == instanceClients_.end()) {
        spdlog::debug("DeviceClientManager: no notification client for {}", client);
        return;
    }
    found->second->notifications.push_back(std::move(notification));
}

void DeviceClientManager::handleMidiEvent(const midi::universal_packet& packet)
{
    switch (route_of(packet)) {
    case midi_route::drop:
        return;
    case midi_route::standalone_midi:
        if (const auto standalone = onDeviceClient<abstract_midi_input_client>(client_names().standalone_midi)) {
            standalone->handle_midi_input(packet);
        }
        return;
    case midi_route::dawcontrol_then_mcu: {
        const auto dawcontrol = onDeviceClient<device_client>(client_names().genericdaw);
        if (const auto parser = std::dynamic_pointer_cast<abstract_dawcontrol_midi_client>(dawcontrol)) {
            parser->handle_midi_input(packet);
        }
        // Without a DAW on the generic DAW protocol the DAW speaks Mackie Control.
        if (!dawcontrol || !dawcontrol->can_acquire_focus()) {
            if (const auto mcu = onDeviceClient<abstract_midi_input_client>(client_names().mackiecontrol)) {
                mcu->handle_midi_input(packet);
            }
        }
        return;
    }
    }
}

void DeviceClientManager::handleSysex7(std::uint8_t group, const midi::sysex7& message)
{
    if (group != 1) {
        return;
    }
    if (const auto dawcontrol = onDeviceClient<abstract_dawcontrol_midi_client>(client_names().genericdaw)) {
        dawcontrol->handle_sysex7(message);
    }
}

void DeviceClientManager::handleMidiTemplateTransferResponse(protocol::midi_template_transfer_event event)
{
    spdlog::trace("DeviceClientManager: MIDI template transfer response {}",
                  protocol::midi_template_transfer_command_name(event.command));
}

}  // namespace vq::odr::renderer
