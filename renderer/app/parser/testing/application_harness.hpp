#pragma once

#include "app/io/io_mediator.hpp"
#include "app/io/testing/inline_io_mediator_client.hpp"
#include "app/parser/concrete_parser_renderer_mediator.hpp"
#include "app/system_commands/system_command_handler.hpp"
#include "device/accessibility/accessibility_hub.hpp"
#include "device/agent/testing/unbound_agent_communicator.hpp"
#include "device/client_manager/device_client_manager.hpp"
#include "device/client_manager/testing/recording_firmware_controller.hpp"
#include "device/client_manager/testing/recording_midi_client.hpp"
#include "device/client_manager/testing/recording_on_device_clients.hpp"
#include "device/focus/testing/recording_client.hpp"
#include "display/observers/testing/recording_display_controller.hpp"
#include "display/queue/event_compressing_queue.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "protocol/testing/recording_message_sender.hpp"
#include "settings/tests/settings_file_fixture.hpp"
#include "viewmodels/device_info/device_info_model.hpp"
#include "vqcore/board_root.hpp"

#include <QCoreApplication>

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// The real parser mediator, agent link and system-command handler in an
// application whose Event and IntercoreIO loops run on the test's thread, as
// does the GUI thread's work queue; the agent link's transport is a loopback
// that records every frame the device sends. Messages go in as the agent
// sends them. The calls that reach the application's own reactions are
// recorded in `calls`.
namespace vq::odr::renderer::testing {

class application_harness {
public:
    struct firmware_controller {
        std::vector<bool> hostConnected;
        void setUSBHostConnected(bool connected) { hostConnected.push_back(connected); }
    };

    application_harness();
    ~application_harness();

    // The application's side, as the mediator uses it.
    boost::asio::io_context& eventLoop() { return eventLoop_; }
    boost::asio::io_context& intercoreLoop() { return intercoreLoop_; }
    vq::QEventCompressingQueue& mainThreadQueue() { return mainThreadQueue_; }
    TarnAgentCommunicator& agentCommunicator() { return agent_; }
    odr::pmx::settings::settings_model& settingsModel() { return settings; }
    // As the device application does: the whole map to the agent.
    void resendDeviceProperties() { mediator_->sendDeviceProperties(properties); }
    DeviceInfoModel& deviceInfo() { return deviceInfo_; }
    DeviceClientManager& clientManager() { return clientManager_; }
    accessibility_hub& accessibilityHub() { return accessibilityHub_; }
    asset_cache_access* assetCache() { return assets; }
    firmware_controller& firmwareController() { return firmware; }
    void showGlobalNotification(const models::global_notification& notification)
    {
        clientManager_.showGlobalNotification(notification);
    }
    void showClientNotification(client_odr_client_name client, models::client_notification notification)
    {
        clientManager_.showClientNotification(client, std::move(notification));
    }
    void handleHandshake() { calls.emplace_back("handleHandshake"); }
    void handleHostProtocolVersion(semver::version version)
    {
        calls.push_back("handleHostProtocolVersion " + version.to_string());
    }
    void handleGoodbye() { calls.emplace_back("handleGoodbye"); }
    void handleSystemCommand(system::system_command command) { systemCommands_.handle(command); }

    // The test's side.
    AbstractParserRendererMediator& parserMediator() { return *mediator_; }
    // Hands one message to the agent link, then runs every thread's work.
    void deliver(const models::testing::msgpack_literal& message);
    void handshake();
    // Runs the loops and the work queue until none has work left.
    void settle();
    // Settles until `count` frames were sent or the timeout passed.
    bool settleUntilSent(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The frames that the device sent, without their length words.
    std::vector<protocol::testing::bytes> sent() const { return sent_.payloads(); }
    // The method names of the sent notifications (all sent as text here
    // unless a handshake listed them).
    std::vector<std::string> sentMethods() const;
    void failNextSends(int count);

private:
    // The DAW control, standalone MIDI, MIDI templates, settings, tempo and
    // play-assist clients, whose delegates the test factory does not make.
    static DeviceClientManager::on_device_clients pages()
    {
        DeviceClientManager::on_device_clients clients;
        clients.dawcontrol = std::make_shared<testing::recording_dawcontrol_client>();
        clients.standaloneMidi = std::make_shared<testing::recording_midi_client>("standalone_midi");
        clients.midiTemplates = std::make_shared<testing::recording_midi_templates_client>();
        clients.settings = std::make_shared<recording_client>("settings");
        clients.tempo = std::make_shared<recording_client>("tempo_config");
        clients.playAssist = std::make_shared<recording_client>("play_assist");
        return clients;
    }

    // Before the settings, whose savers' timers need it.
    std::unique_ptr<QCoreApplication> qtApplication_;

public:
    // Files below the board root; the factory defaults without them.
    std::shared_ptr<DeviceSettings> deviceSettings =
        std::make_shared<DeviceSettings>(std::make_unique<factory_device_settings>());
    odr::pmx::settings::settings_model& settings = *deviceSettings->settings_model();
    protocol::device_properties properties;
    firmware_controller firmware;
    // The display's asset cache; none unless a test gives one.
    asset_cache_access* assets = nullptr;
    std::vector<std::string> calls;
    bool usageDataTracking = true;
    int selfTests = 0;

private:
    boost::asio::io_context eventLoop_;
    boost::asio::io_context intercoreLoop_;
    vq::QEventCompressingQueue mainThreadQueue_{std::chrono::milliseconds(0)};
    std::shared_ptr<ConcreteParserRendererMediator<application_harness>> mediator_;
    testing::unbound_agent_communicator agent_;
    DeviceInfoModel deviceInfo_{"v2.0.7", "1.3.0", "2.0.3", "K61", "12345"};
    DeviceClientManager clientManager_{
        eventLoop_,
        std::make_shared<recording_device_communicator>(),
        mediator_,
        std::make_shared<recording_display_controller>(),
        std::make_shared<IOMediator>(eventLoop_, std::make_shared<inline_io_mediator_client>()),
        deviceSettings,
        std::make_shared<models::device_plugin_chain_model>(),
        std::make_shared<recording_firmware_controller>(),
        std::make_shared<accessibility_hub>([](const protocol::accessibility_event&) {}),
        std::make_shared<embedded_midi_engine_controller>(),
        pages()};
    // Switched on, so that the agent's status stays; its events go nowhere.
    accessibility_hub accessibilityHub_{[](const protocol::accessibility_event&) {}};
    protocol::testing::sent_frames sent_;
    SystemCommandHandler systemCommands_;
};

}  // namespace vq::odr::renderer::testing
