#pragma once

#include "device/client_manager/data_tracking_settings_observer.hpp"
#include "device/client_manager/instance_client.hpp"
#include "device/client_manager/midi_clients.hpp"
#include "device/data_tracking/data_tracking_hub.hpp"
#include "device/focus/device_communicator.hpp"
#include "device/focus/focus_switcher.hpp"
#include "models/connection/notifications.hpp"
#include "models/template_transfer/midi_template_transfer.hpp"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// The client manager as far as the agent link and the device need it:
// whether an agent and a USB host are connected, the focus switcher that the
// device hands its client actions to, the host's instance clients registered
// with it and the notifications waiting to be shown. The on-device clients
// join with their subsystem; until then a step that needs one finds it
// registered under its name or logs at debug level and drops. It owns the
// usage-data hub, hands its trackers to the device and the focus switcher
// and installs the agent's event sender while an agent is connected. Event
// thread.
namespace vq::odr::renderer {

class DeviceClientManager {
public:
    using instance_job = std::function<void(pmx::instance_client&)>;

    // Where the usage data go: the dispatcher of the main thread, which does
    // the store's file work, the queue of the Event thread, through which the
    // stored events go to the agent one file a job, the sender to the agent
    // and the store's folder.
    struct data_tracking_links {
        std::shared_ptr<abstract_dispatcher> main_thread;
        data_tracking_hub::job_poster event_thread;
        std::shared_ptr<abstract_data_tracking_event_sender> sender;
        std::filesystem::path folder;
    };

    // Installs the focus switcher as the device's client action handler and
    // follows the usage-data setting of `settings`. The focus observer (none
    // is allowed) is installed once the on-device clients are registered, so
    // that only the clients registered later count as instances.
    DeviceClientManager(std::shared_ptr<device_communicator> device,
                        std::shared_ptr<odr::pmx::settings::settings_model> settings, data_tracking_links dataTracking,
                        std::shared_ptr<abstract_focus_observer> focusObserver);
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
    data_tracking_hub& dataTrackingHub() { return *dataTrackingHub_; }

    focus_switcher& focusSwitcher() { return focusSwitcher_; }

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

    void focusClient(client_odr_client_name client);
    // Only the focused client gives the focus back: it goes to the least
    // recently active other instance client, else to the fallback client.
    void releaseClientFocus(client_odr_client_name client);
    std::optional<client_odr_client_name> focusedClient() const;

    // Queued for the notification client, in arrival order.
    void showGlobalNotification(models::global_notification notification);
    const std::deque<models::global_notification>& globalNotifications() const { return globalNotifications_; }
    // Kept for an instance client that holds the focus or handed it to the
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

    // The host's answer to a MIDI template transfer; only logged until the
    // MIDI templates client joins.
    void handleMidiTemplateTransferResponse(protocol::midi_template_transfer_event event);

private:
    // The DAW control client while it can take the focus, else the standalone
    // MIDI client.
    void focusFallbackClient();
    void broadcastConnectionState();
    // Then, when nobody holds the focus, the fallback client takes it.
    void removeAllInstanceClients();
    // The registered on-device client of that name as `Client`; null while
    // it has not joined.
    template <typename Client>
    std::shared_ptr<Client> onDeviceClient(client_odr_client_name name) const;

    focus_switcher focusSwitcher_;
    std::shared_ptr<device_communicator> device_;
    std::shared_ptr<odr::pmx::settings::settings_model> settings_;
    std::shared_ptr<data_tracking_hub> dataTrackingHub_;
    std::shared_ptr<abstract_data_tracking_event_sender> dataTrackingSender_;
    std::shared_ptr<data_tracking_settings_observer> dataTrackingSettingsObserver_;
    bool agentConnected_ = false;
    bool hostConnected_ = false;
    std::map<client_odr_client_name, std::shared_ptr<pmx::instance_client>> instanceClients_;
    std::deque<models::global_notification> globalNotifications_;
};

}  // namespace vq::odr::renderer
