#pragma once

#include "app/core/abstract_application_io_mediator.hpp"
#include "app/core/abstract_device_display_controller.hpp"
#include "app/core/abstract_parser_renderer_mediator.hpp"
#include "board/firmware/abstract_firmware_controller.hpp"
#include "clients/text_input/joycoder_text_keyboard_controller.hpp"
#include "device/accessibility/accessibility_hub.hpp"
#include "device/accessibility/accessibility_settings_observer.hpp"
#include "device/client_manager/data_tracking_settings_observer.hpp"
#include "device/client_manager/global_state_observer.hpp"
#include "device/client_manager/instance_client.hpp"
#include "device/client_manager/midi_client_settings_observer.hpp"
#include "device/client_manager/midi_clients.hpp"
#include "device/client_manager/on_device_clients.hpp"
#include "device/data_tracking/data_tracking_hub.hpp"
#include "device/focus/device_communicator.hpp"
#include "device/focus/focus_switcher.hpp"
#include "device/global_state/global_keyglow_handler.hpp"
#include "device/global_state/global_pmx_state_client.hpp"
#include "device/global_state/pmx_joycoder_text_keyboard_model.hpp"
#include "display/keyboard_observer/joycoder_keyboard_observer.hpp"
#include "engines/mediator/embedded_midi_engine_controller.hpp"
#include "engines/models/global_play_assist_model.hpp"
#include "models/connection/notifications.hpp"
#include "models/template_transfer/midi_template_transfer.hpp"
#include "settings/device_settings.hpp"

#include <boost/asio/io_context.hpp>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// The owner of the clients: whether an agent and a USB host are connected,
// the focus switcher that the device hands its client actions to with the
// global state client as its filter, the on-device clients, which exist from
// its construction, the host's instance clients registered with it, who
// holds the key lights and the notifications waiting to be shown. It owns the
// on-screen keyboard the clients type names on. It owns the usage-data hub,
// hands its trackers to the device and the focus switcher and installs the
// agent's event sender while an agent is connected. Built on the main
// thread; Event thread afterwards.
namespace vq::odr::renderer {

class notification_client;
class standalone_midi_settings_observer;

class DeviceClientManager {
public:
    using instance_job = std::function<void(pmx::instance_client&)>;

    // The on-device clients, registered in this order before the focus
    // observer, with the notification client last. The manager makes each
    // one; a client given here takes the place of the manager's own (tests
    // give doubles of the pages whose delegates their factory does not make).
    struct on_device_clients {
        midi_routed_client<pmx::abstract_dawcontrol_client, abstract_dawcontrol_midi_client> dawcontrol;
        midi_routed_client<abstract_mcu_client, abstract_midi_input_client> mcu;
        midi_routed_client<device_client, abstract_midi_input_client> standaloneMidi;
        std::shared_ptr<abstract_midi_templates_client> midiTemplates;
        std::shared_ptr<device_client> settings;
        std::shared_ptr<device_client> playAssist;
        std::shared_ptr<device_client> tempo;
    };

    // Built on the main thread. Makes the clients, the on-screen keyboard and
    // the usage-data hub; installs the focus switcher as the device's client
    // action handler with the global state client as its filter; ties the
    // settings, the pedal calibrations and the engine settings to the
    // coprocessor, the usage data, the accessibility hub and the engines.
    // The focus observer is installed once the on-device clients are
    // registered, so that only the clients registered later count as
    // instances. The lights of the Mackie Control and global buttons are
    // refreshed by a job posted to the Event thread; the screen gets the
    // keyboard's cells.
    DeviceClientManager(boost::asio::io_context& eventLoop, std::shared_ptr<device_communicator> device,
                        std::shared_ptr<AbstractParserRendererMediator> parser,
                        std::shared_ptr<AbstractDeviceDisplayController> display,
                        std::shared_ptr<AbstractApplicationIOMediator> io,
                        std::shared_ptr<DeviceSettings> deviceSettings,
                        std::shared_ptr<models::device_plugin_chain_model> pluginChain,
                        std::shared_ptr<AbstractFirmwareController> firmware,
                        std::shared_ptr<accessibility_hub> accessibility,
                        std::shared_ptr<embedded_midi_engine_controller> engineController,
                        const on_device_clients& given = {});
    ~DeviceClientManager();

    DeviceClientManager(const DeviceClientManager&) = delete;
    DeviceClientManager& operator=(const DeviceClientManager&) = delete;

    // Every change of either connection goes to all clients. A connected
    // agent implies a connected host: when the host is not marked connected,
    // it is marked now (with a warning). A handshake and a lost agent remove
    // the instance clients.
    void handleAgentConnectionChanged(bool connected);
    // A change is passed on to the device and removes the instance clients;
    // a lost host moves the focus of the DAW control and Mackie Control
    // clients to the standalone MIDI client.
    void handleHostConnectionChanged(bool connected);

    // Records "Device Booted"; once at every start.
    void trackDeviceBooted();
    // The welcome page takes the focus until the first handshake; it never
    // counts as an instance.
    void showWelcome();
    data_tracking_hub& dataTrackingHub() { return *dataTrackingHub_; }

    focus_switcher& focusSwitcher() { return focusSwitcher_; }
    pmx::global_state_client& globalStateClient() { return *globalStateClient_; }
    pmx::global_state_model& globalStateModel() { return *globalStateModel_; }
    const pmx::global_keyglow_handler& keyglowHandler() const { return *keyglowHandler_; }
    // The on-screen keyboard that the clients' text entries type on.
    const std::shared_ptr<pmx::joycoder_text_keyboard_model>& joycoderKeyboard() const { return joycoderKeyboard_; }
    const std::shared_ptr<joycoder_text_keyboard_controller>& joycoderKeyboardController() const
    {
        return joycoderKeyboardController_;
    }

    bool agentConnected() const { return agentConnected_; }
    bool hostConnected() const { return hostConnected_; }

    // A name already registered is logged and the first client kept. The new
    // client does not get the focus.
    void addInstanceClient(client_odr_client_name client, instance_info info);
    // The focus of a removed focused client goes to the last active client
    // that can take it.
    void removeInstanceClient(client_odr_client_name client);
    // Runs the job on the named instance client; an unknown name is logged.
    void updateInstanceClient(client_odr_client_name client, const instance_job& job);
    const std::map<client_odr_client_name, std::shared_ptr<pmx::instance_client>>& instanceClients() const
    {
        return instanceClients_;
    }

    // Through the global state client: "daw" and "instance" are requests.
    void focusClient(client_odr_client_name client);
    // Only the focused client gives the focus back: it goes to the least
    // recently active other instance client, else to the fallback client.
    void releaseClientFocus(client_odr_client_name client);
    std::optional<client_odr_client_name> focusedClient() const;

    // For the notification client, which shows it.
    void showGlobalNotification(models::global_notification notification);
    // The notification client's queue, the one shown first.
    const std::deque<models::global_notification>& globalNotifications() const;
    // For the notification client, as a notification that holds no focus,
    // while its instance client holds the focus or handed it to the
    // notification page; otherwise logged as ignored.
    void showClientNotification(client_odr_client_name client, models::client_notification notification);

    // A packet of the Event thread's MIDI queue goes to the client its group
    // names: groups 0, 2 and 4 to the standalone MIDI client, group 1 to the
    // DAW control client and, while no DAW speaks the generic DAW protocol,
    // on to Mackie Control. Other message types, statuses and groups are
    // dropped silently.
    void handleMidiEvent(const midi::universal_packet& packet);
    // Group 1 goes to the DAW control client; other groups are ignored.
    void handleSysex7(std::uint8_t group, const midi::sysex7& message);

    // The host's answer to a MIDI template transfer, for the MIDI templates
    // client.
    void handleMidiTemplateTransferResponse(protocol::midi_template_transfer_event event);

private:
    // The DAW control client while it can take the focus, else the standalone
    // MIDI client.
    void focusFallbackClient();
    void broadcastConnectionState();
    // Then, when nobody holds the focus, the fallback client takes it.
    void removeAllInstanceClients();
    std::shared_ptr<AbstractApplicationIOMediator> io_;
    std::shared_ptr<AbstractParserRendererMediator> parser_;
    std::shared_ptr<DeviceSettings> deviceSettings_;
    std::shared_ptr<AbstractDeviceDisplayController> display_;
    focus_switcher focusSwitcher_;
    std::shared_ptr<device_communicator> device_;
    std::shared_ptr<odr::pmx::settings::settings_model> settings_;
    std::shared_ptr<data_tracking_hub> dataTrackingHub_;
    std::shared_ptr<pmx::joycoder_text_keyboard_model> joycoderKeyboard_;
    std::shared_ptr<joycoder_text_keyboard_controller> joycoderKeyboardController_;
    std::shared_ptr<DeviceDisplayJoycoderKeyboardObserver> joycoderKeyboardObserver_;
    // Every slot filled.
    on_device_clients clients_;
    std::shared_ptr<notification_client> notifications_;
    std::shared_ptr<pmx::global_state_client> globalStateClient_;
    std::shared_ptr<pmx::global_state_model> globalStateModel_;
    std::shared_ptr<pmx::global_keyglow_handler> keyglowHandler_;
    std::shared_ptr<global_state_observer> globalStateObserver_;
    std::shared_ptr<accessibility_hub> accessibility_;
    std::shared_ptr<abstract_data_tracking_event_sender> dataTrackingSender_;
    std::shared_ptr<abstract_focus_observer> focusObserver_;
    std::shared_ptr<pmx::instance_client_host_observer> instanceHost_;
    std::shared_ptr<midi_client_settings_observer> midiClientSettingsObserver_;
    // While the manager made the standalone MIDI client itself.
    std::shared_ptr<standalone_midi_settings_observer> standaloneMidiSettingsObserver_;
    std::shared_ptr<data_tracking_settings_observer> dataTrackingSettingsObserver_;
    std::shared_ptr<accessibility_settings_observer> accessibilitySettingsObserver_;
    std::shared_ptr<odr::pmx::settings::settings_model::observer> experimentalFeaturesObserver_;
    std::shared_ptr<models::fluxplay_engine_model::observer> engineObserver_;
    std::shared_ptr<pedal_calibration_model::observer> pedalCalibrationObserver_;
    std::shared_ptr<embedded_midi_engine_controller> engineController_;
    bool agentConnected_ = false;
    bool hostConnected_ = false;
    std::map<client_odr_client_name, std::shared_ptr<pmx::instance_client>> instanceClients_;
};

}  // namespace vq::odr::renderer
