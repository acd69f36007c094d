/*
 * Builds the device's clients, connects them to the settings and engine models, the data tracking
 * hub and the focus switcher, and keeps them in step with the host and agent connections. Calls
 * name a client, which is looked up in the focus switcher; instance clients are also held in
 * instanceClients_, which tells them from the built-in ones. Losing a connection removes the
 * instances and, where needed, moves the focus to a built-in client. MIDI input does not follow
 * the focus: message type, status and group choose its receiver. No lock guards the shared state,
 * so calls must not overlap.
 */
#include "device/client_manager/device_client_manager.hpp"

#include "board/files/application_data_paths.hpp"
#include "clients/midi_templates/midi_templates_client.hpp"
#include "clients/play_assist/play_assist_client.hpp"
#include "clients/settings/settings_client.hpp"
#include "clients/tempo/tempo_config_client.hpp"
#include "clients/welcome/welcome_client.hpp"
#include "dawcontrol/generic_daw/genericdaw_client.hpp"
#include "dawcontrol/mackie_control/mcu_client.hpp"
#include "device/client_manager/data_tracking_sender.hpp"
#include "device/client_manager/experimental_features_settings_observer.hpp"
#include "device/client_manager/keybed_direct_output_observer.hpp"
#include "device/client_manager/main_thread_dispatcher.hpp"
#include "device/client_manager/on_device_focus_observer.hpp"
#include "device/client_manager/parser_instance_client_host_observer.hpp"
#include "device/client_manager/pedal_calibration_observer.hpp"
#include "device/client_manager/standalone_midi_settings_observer.hpp"
#include "device/global_state/client_names.hpp"
#include "settings/notifications/notification_client.hpp"

#include <boost/asio/post.hpp>
#include <spdlog/spdlog.h>

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace vq::odr::renderer {
namespace {

// The UMP group that the DAW control and Mackie Control clients speak on.
constexpr std::uint8_t daw_group = 1;

// Where a packet goes. In dawcontrol_then_mcu the second receiver is conditional: handleMidiEvent
// passes the packet on to it only while the DAW control client cannot acquire focus.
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
        // 0xF8 gives bit 7, which is set, so it passes; 0xF9 gives bit 8, which is clear, so it is
        // dropped. A status below 0xF1 would make the shift count negative, which is undefined.
        // The highest status, 0xFF, gives bit 14 and stays inside the mask.
        if (status < 0xF1 || ((accepted >> (status - 0xF1)) & 1U) == 0) {
            return drop;
        }
        break;
    }
    case midi::message_type_midi1_channel_voice:
        // Channel voice statuses run from 0x80 to 0xEF with the channel in the low four bits, so
        // this range takes every channel.
        if (status < 0x80 || status > 0xEF) {
            return drop;
        }
        break;
    default:
        return drop;
    }
    // Indexed by group, counted from 0: groups 0, 2 and 4 go to standalone MIDI, group 1 to the
    // DAW clients, and the rest are dropped. The 16 entries cover every value of a four-bit group;
    // the lookup itself checks no bounds.
    static constexpr std::array<midi_route, 16> by_group{
        standalone_midi, dawcontrol_then_mcu, standalone_midi, drop, standalone_midi, drop, drop, drop,
        drop,            drop,                drop,            drop, drop,            drop, drop, drop};
    return by_group[packet.group()];
}

}  // namespace

// Most arguments are moved into members, so the body must use device_, display_ and the like: the
// parameters of those names are empty by then. firmware and pluginChain are still parameters in
// the body. The hub's job poster keeps a reference to eventLoop, which therefore has to outlive
// the hub and whoever shares it.
DeviceClientManager::DeviceClientManager(boost::asio::io_context& eventLoop, std::shared_ptr<device_communicator> device,
                                         std::shared_ptr<AbstractParserRendererMediator> parser,
                                         std::shared_ptr<AbstractDeviceDisplayController> display,
                                         std::shared_ptr<AbstractApplicationIOMediator> io,
                                         std::shared_ptr<DeviceSettings> deviceSettings,
                                         std::shared_ptr<models::device_plugin_chain_model> pluginChain,
                                         std::shared_ptr<AbstractFirmwareController> firmware,
                                         std::shared_ptr<accessibility_hub> accessibility,
                                         std::shared_ptr<embedded_midi_engine_controller> engineController,
                                         const on_device_clients& given)
    : io_(std::move(io)),
      parser_(std::move(parser)),
      deviceSettings_(std::move(deviceSettings)),
      display_(std::move(display)),
      device_(std::move(device)),
      settings_(deviceSettings_->settings_model()),
      dataTrackingHub_(std::make_shared<data_tracking_hub>(
          vq::stm32mp1::datatracking_path(), std::make_shared<main_thread_dispatcher>(io_),
          [&eventLoop](std::function<void()> job) { boost::asio::post(eventLoop, std::move(job)); })),
      joycoderKeyboard_(std::make_shared<pmx::joycoder_text_keyboard_model>()),
      joycoderKeyboardController_(std::make_shared<joycoder_text_keyboard_controller>(joycoderKeyboard_)),
      joycoderKeyboardObserver_(std::make_shared<DeviceDisplayJoycoderKeyboardObserver>(display_, joycoderKeyboard_)),
      clients_(given),
      accessibility_(std::move(accessibility)),
      engineController_(std::move(engineController))
{
    pmx::pmx_device_specific_delegate_factory& factory = device_->delegate_factory();
    // A client handed in through the given set is kept, and only an empty slot is filled with a
    // client built here. The same rule holds for the slots below.
    if (!clients_.settings) {
        clients_.settings = std::make_shared<settings_client>(display_, settings_, deviceSettings_->fluxplay_engine_model(),
                                                              joycoderKeyboard_, joycoderKeyboardController_, factory);
    }
    if (!clients_.tempo) {
        clients_.tempo = std::make_shared<pmx::tempo_config_client>(deviceSettings_->global_play_assist_model(), factory,
                                                                    accessibility_, eventLoop);
    }
    if (!clients_.playAssist) {
        clients_.playAssist = std::make_shared<play_assist_client>(deviceSettings_->fluxplay_engine_model(),
                                                                   deviceSettings_->global_play_assist_model(),
                                                                   dataTrackingHub_->make_data_tracker(), factory);
    }
    // One object fills both sides of the slot: client is used for focus and registration, midi for
    // input. pluginChain is copied here because the global state client further down takes it over
    // by move.
    if (!clients_.dawcontrol.client) {
        clients_.dawcontrol = std::make_shared<genericdaw_client>(
            accessibility_, deviceSettings_->fluxplay_engine_model(), pluginChain, dataTrackingHub_->make_data_tracker(),
            io_, factory, eventLoop, true, daw_group);
    }
    // The settings observer exists only for a client built here. With a given client
    // standaloneMidiSettingsObserver_ stays null, which is why it is tested before it is
    // registered.
    if (!clients_.standaloneMidi.client) {
        auto standalone = std::make_shared<pmx::standalone_midi_client>(firmware, settings_, accessibility_, factory);
        standaloneMidiSettingsObserver_ = std::make_shared<standalone_midi_settings_observer>(standalone);
        clients_.standaloneMidi = std::move(standalone);
    }
    if (!clients_.mcu.client) {
        clients_.mcu = std::make_shared<mcu_client>(io_, factory, daw_group);
    }
    // Has no slot in the given set, so it is built here in every case.
    notifications_ = std::make_shared<notification_client>(factory);
    if (!clients_.midiTemplates) {
        clients_.midiTemplates = std::make_shared<midi_templates_client>(
            midi_templates_client::links{display_, parser_, firmware, settings_, joycoderKeyboard_,
                                         joycoderKeyboardController_, dataTrackingHub_->make_data_tracker(),
                                         accessibility_},
            factory);
    }
    // Comes after all slots are filled, because it takes the client pointers as they are now; a
    // slot filled later would reach it as null. It also uses up pluginChain, which must not be
    // read after this.
    globalStateClient_ = std::make_shared<pmx::global_state_client>(
        factory, focusSwitcher_,
        pmx::global_state_client::clients{clients_.mcu.client, clients_.dawcontrol.client, clients_.settings,
                                          clients_.midiTemplates, clients_.playAssist, clients_.tempo},
        deviceSettings_->global_play_assist_model(), accessibility_, std::move(pluginChain));
    // Fetched before the keyglow handler and the global state observer, which both take it; the
    // observer takes the handler as well, so these three steps keep their order.
    globalStateModel_ = factory.global_state();
    keyglowHandler_ = std::make_shared<pmx::global_keyglow_handler>(globalStateModel_, device_, focusSwitcher_);
    const auto engines = deviceSettings_->fluxplay_engine_model();
    globalStateObserver_ = std::make_shared<global_state_observer>(global_state_observer::links{
        firmware, clients_.dawcontrol.client, display_, globalStateModel_, keyglowHandler_, device_, parser_,
        clients_.mcu.client});
    // Only made here. The hub receives it when the agent connects and loses it again when the
    // agent or the host goes.
    dataTrackingSender_ = std::make_shared<data_tracking_sender>(parser_);
    midiClientSettingsObserver_ = std::make_shared<midi_client_settings_observer>(firmware);
    dataTrackingSettingsObserver_ = std::make_shared<data_tracking_settings_observer>(dataTrackingHub_);
    accessibilitySettingsObserver_ = std::make_shared<accessibility_settings_observer>(accessibility_);
    experimentalFeaturesObserver_ = std::make_shared<experimental_features_settings_observer>(engines);
    engineObserver_ = std::make_shared<keybed_direct_output_observer>(firmware);
    instanceHost_ = std::make_shared<parser_instance_client_host_observer>(parser_);

    device_->set_data_tracking_event_sender(dataTrackingHub_->make_data_tracker());
    globalStateModel_->add_observer(globalStateClient_);
    globalStateModel_->add_observer(globalStateObserver_);
    focusSwitcher_.set_device_communicator(device_);
    // The list needs one element type, so the pointers to derived clients are converted by hand.
    // The global state client is not among them: it serves the switcher as action filter instead.
    for (const std::shared_ptr<device_client>& client :
         {std::shared_ptr<device_client>(clients_.dawcontrol.client), std::shared_ptr<device_client>(clients_.mcu.client),
          clients_.standaloneMidi.client, std::shared_ptr<device_client>(clients_.midiTemplates), clients_.settings,
          clients_.playAssist, clients_.tempo, std::shared_ptr<device_client>(notifications_)}) {
        focusSwitcher_.register_device_client(client);
    }
    focusSwitcher_.set_action_filter(globalStateClient_);
    // Only the clients registered from here on count as instances.
    focusObserver_ = std::make_shared<OnDeviceFocusObserver>(parser_, globalStateModel_);
    focusSwitcher_.set_focus_observer(focusObserver_);
    focusSwitcher_.set_data_tracking_event_sender(dataTrackingHub_->make_data_tracker());
    settings_->add_observer(midiClientSettingsObserver_);
    if (standaloneMidiSettingsObserver_) {
        settings_->add_observer(standaloneMidiSettingsObserver_);
        // Gives the client the settings as they stand now, so that it need not wait for the first
        // change.
        standaloneMidiSettingsObserver_->model_changed(settings_->get_data());
    }
    settings_->add_observer(dataTrackingSettingsObserver_);
    settings_->add_observer(accessibilitySettingsObserver_);
    settings_->add_observer(experimentalFeaturesObserver_);
    // This model takes a single observer by set_observer, so the destructor clears it with null
    // where the other models have theirs removed by pointer.
    deviceSettings_->pedal_calibration_model()->set_observer(std::make_shared<pedal_calibration_observer>(firmware));
    engines->add_observer(engineObserver_);
    engines->add_observer(engineController_);
    joycoderKeyboard_->add_observer(joycoderKeyboardObserver_);
    // The job holds its own shared pointers instead of this object, so it stays valid even if the
    // manager is gone when it runs.
    io_->dispatchOnEventThread([mcu = clients_.mcu.client, global = globalStateClient_] {
        mcu->refresh_leds();
        global->refresh_leds();
    });
    // Draws the keyboard's present state once; the observer added above serves the changes that
    // follow.
    showKeyboardCells(*display_, *joycoderKeyboard_);
}

// The models came in as shared pointers and may outlive this object, so each observer registered
// on them in the constructor is taken off again. Otherwise a later change would still reach
// firmware, display or hub through an observer whose manager is gone.
DeviceClientManager::~DeviceClientManager()
{
    settings_->remove_observer(experimentalFeaturesObserver_);
    settings_->remove_observer(accessibilitySettingsObserver_);
    settings_->remove_observer(dataTrackingSettingsObserver_);
    settings_->remove_observer(midiClientSettingsObserver_);
    settings_->remove_observer(standaloneMidiSettingsObserver_);
    deviceSettings_->pedal_calibration_model()->set_observer(nullptr);
    const auto engines = deviceSettings_->fluxplay_engine_model();
    engines->remove_observer(engineController_);
    engines->remove_observer(engineObserver_);
    // From here on focus changes are no longer reported, including those that occur while the
    // members are torn down.
    focusSwitcher_.set_focus_observer(nullptr);
    globalStateModel_->remove_observer(globalStateObserver_);
    globalStateModel_->remove_observer(globalStateClient_);
    joycoderKeyboard_->remove_observer(joycoderKeyboardObserver_.get());
}

// A repeated "connected" is not ignored: it counts as a new session and clears the instances of
// the last one. When the agent comes first, with both flags false, clients see two states: host
// alone from the nested call, then host and agent.
void DeviceClientManager::handleAgentConnectionChanged(bool connected)
{
    spdlog::trace("DeviceClientManager: agent connected {}", connected);
    if (connected) {
        removeAllInstanceClients();
        if (!hostConnected_) {
            spdlog::warn("handshake received, but host not connected. calling handleHostConnectionChanged manually");
            // Must come before agentConnected_ is set, so that the host is already known as
            // connected when the agent is announced.
            handleHostConnectionChanged(true);
        }
    }
    agentConnected_ = connected;
    clients_.midiTemplates->set_agent_connected(connected);
    broadcastConnectionState();
    if (connected) {
        // The hub records "Device connected" and hands over what it stored.
        dataTrackingHub_->set_event_sender(dataTrackingSender_);
    } else {
        // Runs after the broadcast, so the instances still hear of the lost connection before they
        // are unregistered.
        removeAllInstanceClients();
        dataTrackingHub_->set_event_sender(nullptr);
    }
}

// Acts on a change only, so the call made on the agent's behalf and the host's own later report do
// not clear the instances twice. agentConnected_ is left as it is. A returning host does not give
// the hub its event sender back; that takes the next agent connection.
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
        focusSwitcher_.focus_device_client(clients_.standaloneMidi.client, std::nullopt, true);
    }
    // Stops delivery to the agent even if no agent disconnect is reported along with the lost
    // host.
    dataTrackingHub_->set_event_sender(nullptr);
}

void DeviceClientManager::broadcastConnectionState()
{
    focusSwitcher_.handle(client_actions::focus_events_device_connection_state{hostConnected_, agentConnected_});
}

// Empties both the map and the switcher of instance clients and leaves the built-in ones alone.
// With no instances it can still act: if nothing has the focus, the fallback client gets it.
void DeviceClientManager::removeAllInstanceClients()
{
    // Copied: the map changes while the clients go.
    std::vector<std::shared_ptr<pmx::instance_client>> instances;
    instances.reserve(instanceClients_.size());
    for (const auto& [name, instance] : instanceClients_) {
        instances.push_back(instance);
    }
    // The copied pointers keep each client alive past its erase, so name() can still be read after
    // it has left the switcher.
    for (const auto& instance : instances) {
        focusSwitcher_.unregister_device_client(instance);
        instanceClients_.erase(instance->name());
    }
    // Once, after the loop, so the focus does not pass through instances that are about to go. A
    // built-in client that has the focus keeps it.
    if (!focusSwitcher_.focused_client()) {
        focusFallbackClient();
    }
}

// Registers before focusing, as for the other clients. The manager keeps no pointer of its own to
// the welcome client.
void DeviceClientManager::showWelcome()
{
    auto welcome = std::make_shared<welcome_client>(display_, device_->delegate_factory());
    focusSwitcher_.register_device_client(welcome);
    focusSwitcher_.focus_device_client(welcome, std::nullopt, true);
}

void DeviceClientManager::trackDeviceBooted()
{
    dataTrackingHub_->make_data_tracker()->record_event("Device Booted", protocol::property_value{});
}

void DeviceClientManager::addInstanceClient(client_odr_client_name client, instance_info info)
{
    // Searches all registered clients, so an instance can take neither the name of another
    // instance nor that of a built-in client.
    if (focusSwitcher_.find_client(client)) {
        spdlog::error("DeviceClientManager: instance already present {}", client);
        return;
    }
    auto instance = std::make_shared<pmx::instance_client>(
        client, std::move(info), device_->delegate_factory(),
        pmx::instance_client_links{instanceHost_, globalStateModel_, deviceSettings_->global_play_assist_model(),
                                   settings_, dataTrackingHub_->make_data_tracker(), accessibility_});
    // Map and switcher hold the same instances: what is entered in both here must leave both on
    // removal. updateInstanceClient and releaseClientFocus rely on that.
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
    // Read before unregistering, since afterwards the switcher no longer knows the client as
    // focused. Removing an unfocused client leaves the focus where it is.
    const bool wasFocused = focusSwitcher_.is_focused(client);
    focusSwitcher_.unregister_device_client(registered);
    instanceClients_.erase(client);
    if (wasFocused) {
        focusSwitcher_.focus_last_active_client();
    }
}

// Two lookups tell the failures apart: a name the switcher does not know, and a built-in client,
// which is registered but has no entry in the map. The job runs in neither case.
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

// Goes through the global state client instead of the switcher, unlike the other focus changes
// made here.
void DeviceClientManager::focusClient(client_odr_client_name client)
{
    spdlog::info("DeviceClientManager::focusClient: {}", client);
    globalStateClient_->focus_client(client, std::nullopt);
}

// Gives the focus to the first other instance client in the activity list, passing over built-in
// ones. With A, settings and B in the list, releasing A focuses B; without B the fallback client
// gets it. A client that does not have the focus has nothing to release.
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

// Chooses DAW control while it can acquire focus and standalone MIDI otherwise. The explicit
// conversion gives both branches of the conditional the same pointer type.
void DeviceClientManager::focusFallbackClient()
{
    const std::shared_ptr<device_client> fallback = clients_.dawcontrol.client->can_acquire_focus()
                                                        ? std::shared_ptr<device_client>(clients_.dawcontrol.client)
                                                        : clients_.standaloneMidi.client;
    focusSwitcher_.focus_device_client(fallback, std::nullopt, true);
}

void DeviceClientManager::showGlobalNotification(models::global_notification notification)
{
    notifications_->add_notification(std::move(notification));
}

// Returns a reference to the live records, so a caller that needs them past the next change has to
// copy them.
const std::deque<models::global_notification>& DeviceClientManager::globalNotifications() const
{
    return notifications_->model().records();
}

// With A focused, a first notification is shown; once the notification page has the focus, A is
// the last active client and its next one is shown too. One from B is only logged. An accepted
// notification is queued as focus_releasable, whereas showGlobalNotification keeps the blocking
// state it is given.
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
    notifications_->add_notification({models::blocking_state::focus_releasable, std::move(notification.notification)});
}

void DeviceClientManager::handleMidiEvent(const midi::universal_packet& packet)
{
    switch (route_of(packet)) {
    case midi_route::drop:
        return;
    case midi_route::standalone_midi:
        clients_.standaloneMidi.midi->handle_midi_input(packet);
        return;
    case midi_route::dawcontrol_then_mcu:
        clients_.dawcontrol.midi->handle_midi_input(packet);
        // Without a DAW on the generic DAW protocol the DAW speaks Mackie Control.
        if (!clients_.dawcontrol.client->can_acquire_focus()) {
            clients_.mcu.midi->handle_midi_input(packet);
        }
        return;
    }
}

void DeviceClientManager::handleSysex7(std::uint8_t group, const midi::sysex7& message)
{
    // Group 1 is the group the DAW clients speak on. Unlike the packets in handleMidiEvent, these
    // messages go to the DAW control client alone, whatever its focus state.
    if (group != 1) {
        return;
    }
    clients_.dawcontrol.midi->handle_sysex7(message);
}

void DeviceClientManager::handleMidiTemplateTransferResponse(protocol::midi_template_transfer_event event)
{
    clients_.midiTemplates->handle_midi_template_transfer_response(event);
}

}  // namespace vq::odr::renderer
