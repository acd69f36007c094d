#pragma once

#include "app/application/application_io_client.hpp"
#include "app/application/concrete_device_display_controller.hpp"
#include "app/application/coprocessor_update_handover.hpp"
#include "app/application/display_asset_cache_access.hpp"
#include "app/application/pmx_mk3_renderer_application_base.hpp"
#include "app/application/startup_settings.hpp"
#include "app/core/abstract_parser_renderer_mediator.hpp"
#include "app/io/coprocessor_midi.hpp"
#include "app/io/din_overload_notice.hpp"
#include "app/io/io_mediator.hpp"
#include "app/startup/firmware_startup.hpp"
#include "app/system_commands/system_command_handler.hpp"
#include "board/firmware/pmx_mk3_firmware_controller.hpp"
#include "board/intercore/stm_intercore_io.hpp"
#include "board/leds/rate_limited_led_interface.hpp"
#include "board/selftest/self_tester.hpp"
#include "device/agent/tarn_agent_communicator.hpp"
#include "device/client_manager/device_client_manager.hpp"
#include "device/pmx_mk3/pmx_mk3.hpp"
#include "engines/din/din_midi_overload_monitor.hpp"
#include "engines/embedded/embedded_midi_engine.hpp"
#include "engines/models/global_play_assist_model.hpp"
#include "engines/queue/midi_event_queue.hpp"
#include "qml/accessible/display_accessible_mediator.hpp"
#include "qml/screen/display_renderer.hpp"
#include "settings/device_settings.hpp"

#include <atomic>
#include <future>
#include <memory>
#include <optional>

// The renderer's one application object: the Qt application of the process,
// owner of every long-lived part, wired in one constructor whose order is
// fixed (each part gets the parts built before it) and torn down in a fixed
// order after the event loop has ended.
//
// The parts that later areas of the renderer add (the plug-in chain model)
// join at the places marked in the constructor and destructor; the on-device
// clients join the client manager.
namespace vq::odr::renderer {

class RendererApplication final : public pmx_mk3::RendererApplicationBase {
public:
    // Builds everything and consumes the start-up future: on the normal path
    // it waits for the factory block and applies it before returning; on the
    // update path it shows the update screen and returns at once.
    RendererApplication(startup_future startup, int& argc, char** argv);
    // Stops the threads, then the coprocessor, then releases the parts.
    ~RendererApplication() override;

    RendererApplication(const RendererApplication&) = delete;
    RendererApplication& operator=(const RendererApplication&) = delete;

    DisplayRenderer& displayRenderer() { return displayRenderer_; }
    AbstractDeviceDisplayController& displayController() { return *displayController_; }
    IOMediator& ioMediator() { return *ioMediator_; }
    TarnAgentCommunicatorUSB& agentCommunicator() { return agentCommunicator_; }
    AbstractParserRendererMediator& parserMediator() { return *parserMediator_; }
    PMXMk3FirmwareController& firmwareController() { return *firmwareController_; }
    // GUI thread.
    DeviceInfoModel& deviceInfo() { return *displayRenderer_.deviceDisplayModel().deviceInformation(); }
    boost::asio::io_context& intercoreLoop() { return intercoreIO_.io_context(); }
    // The device's settings as loaded at start; Event thread only.
    odr::pmx::settings::settings_model& settingsModel() { return *settingsModel_; }
    // The holder of the persistent models.
    DeviceSettings& deviceSettings() { return *deviceSettings_; }
    // The settings of the keyboard's own play engines and whose engines the
    // play-assist pages show; Event thread only.
    models::fluxplay_engine_model& fluxplayEngineModel() { return *deviceSettings_->fluxplay_engine_model(); }
    models::global_play_assist_model& globalPlayAssistModel() { return *deviceSettings_->global_play_assist_model(); }
    embedded_midi_engine& midiEngine() { return *midiEngine_; }
    // The device application; Event thread.
    pmx_mk3::PMX_MK3& deviceApplication() { return *deviceApplication_; }
    // The whole device property map goes to the agent again. Event thread.
    void resendDeviceProperties() { deviceApplication_->resendDeviceProperties(); }
    // Event thread.
    DeviceClientManager& clientManager() override { return clientManager_; }
    // The display's asset cache for the host link: the display renderer's
    // image provider.
    asset_cache_access* assetCache() { return assetCache_.get(); }
    // Logged and queued for the client manager's notification client. Event
    // thread.
    void showGlobalNotification(const models::global_notification& notification) override;
    void showClientNotification(client_odr_client_name client, models::client_notification notification);
    // A system command of the agent. GUI thread.
    void handleSystemCommand(system::system_command command) { systemCommands_->handle(command); }

    void dispatchOnEventThread(std::function<void()> job) override;
    // True when "/vq/first_handshake_handled" does not exist; asked once, then kept.
    bool isFirstBoot() override;
    // On a first boot: keeps false as the answer and creates the marker file.
    void setFirstBootedFlag() override;
    void showWelcome() override;

    // Whether the MIDI engines' output also goes to the DIN port. Read by the
    // MIDI thread for every packet.
    void setMIDIOutputToDIN(bool enabled);
    // The device application's engine-output hook.
    void setEngineOutputToDevice(bool toDevice) override { setMIDIOutputToDIN(toDevice); }
    bool midiOutputToDIN() const { return dinMirror_.test(std::memory_order_relaxed); }

    // A control frame other than a self-test reply, on the Event thread: the
    // host connection is handled here, every other command is handed to the
    // GUI thread.
    void handleIntercoreCommand(std::span<const std::byte> frame);

private:
    std::shared_ptr<vq::midi_support::abstract_midi_sender> makeMidiThreadMidiSender();
    void connectMIDIQueues();
    void syncCoproUpdate(std::future<void> update);
    void finishCoproUpdate(std::future<vq::stm32mp1::factory_data> factoryData, bool updateFailed);
    // The main screen's notification page tells that the last firmware
    // update failed, until another page is shown. GUI thread.
    void showFirmwareUpdateFailed();
    void handleFactoryDataFuture(std::future<vq::stm32mp1::factory_data> factoryData);
    void setAgentDeviceInfo();

    // Taken from the loaded settings before the start-up uses them.
    startup_settings settings_;
    DisplayRenderer displayRenderer_;
    std::unique_ptr<DisplayAssetCacheAccess> assetCache_;
    std::shared_ptr<application_io_client> ioClient_;
    std::shared_ptr<IOMediator> ioMediator_;
    // What the screen shows, for the screen reader: the device application
    // observes it.
    std::shared_ptr<DisplayAccessibleMediator> accessibleDisplay_;
    std::shared_ptr<AbstractParserRendererMediator> parserMediator_;
    std::shared_ptr<ConcreteDeviceDisplayController<RendererApplication>> displayController_;
    std::shared_ptr<PMXMk3FirmwareController> firmwareController_;
    STMIntercoreIO intercoreIO_;
    coprocessor_midi_link midiLink_;
    TarnAgentCommunicatorUSB agentCommunicator_;
    std::shared_ptr<vq::stm32mp1::pmx_mk3::rate_limited_led_interface> ledInterface_;
    std::shared_ptr<DeviceSettings> deviceSettings_;
    std::shared_ptr<odr::pmx::settings::settings_model> settingsModel_;
    // Joins here: the plug-in chain model.
    std::shared_ptr<pmx_mk3::PMX_MK3> deviceApplication_;
    std::shared_ptr<embedded_midi_engine> midiEngine_;
    DeviceClientManager clientManager_;
    SelfTester selfTester_;
    std::optional<bool> firstBoot_;
    // MIDI received from the coprocessor, for the Event thread.
    midi_event_queue eventMIDIQueue_;
    // MIDI from the Event thread's parts, for the coprocessor.
    midi_event_queue midiOutputQueue_;
    std::atomic_flag dinMirror_;
    din_midi_overload_monitor dinMonitor_;
    din_overload_notice dinOverloadNotice_;
    std::shared_ptr<coprocessor_update_handover> coproUpdateHandover_;
    // Last: goes first, once a journal capture in progress has replied.
    std::unique_ptr<SystemCommandHandler> systemCommands_;
};

}  // namespace vq::odr::renderer
