#include "app/application/renderer_application.hpp"

#include "app/application/application_io_client.hpp"
#include "app/parser/concrete_parser_renderer_mediator.hpp"
#include "app/startup/crash_folder.hpp"
#include "app/startup/device_info.hpp"
#include "base/thread/manual_reset_event.hpp"
#include "board/files/application_data_paths.hpp"
#include "board/model/hardware_model.hpp"
#include "board/info/midi_function_data_provider.hpp"
#include "board/system/remoteproc.hpp"
#include "device/pmx_mk3/device_specific_settings.hpp"
#include "device/pmx_mk3/fluxplay_engine_adaptor.hpp"
#include "device/pmx_mk3/global_play_assist_adaptor.hpp"
#include "display/observers/browser_observer.hpp"
#include "display/observers/device_plugin_chain_observer.hpp"
#include "display/observers/mixer_observers.hpp"
#include "display/observers/parameter_page_observer.hpp"
#include "display/observers/plugin_chain_observer.hpp"
#include "display/instance_observer/instance_state_observer.hpp"
#include "display/standalone_midi_observer/standalone_midi_observer.hpp"
#include "display/settings_observers/midi_template_observers.hpp"
#include "display/settings_observers/settings_observers.hpp"
#include "display/text_input_observer/text_input_observer.hpp"
#include "qml/accessible/display_accessible_mediator.hpp"

#include <QEvent>
#include <QMetaObject>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

namespace vq::odr::renderer {
namespace {

// The DIN output: its UMP group, its rate in messages per second and the
// packets counted between two tests.
constexpr std::uint8_t din_output_group = midi_thread_midi_sender::din_group;
constexpr std::uint32_t din_output_rate = 1000;
constexpr std::uint32_t din_output_test_interval = 1000;

// Its events go to the agent link's thread, copied.
std::shared_ptr<accessibility_hub> makeAccessibilityHub(RendererApplication* application)
{
    return std::make_shared<accessibility_hub>([application](const protocol::accessibility_event& event) {
        application->parserMediator().sendAccessibilityEvent(event);
    });
}

// What the device application drives without making it: the screen's
// observers that it moves between the models of the page shown (only the
// page shown has them); and the firmware controller, with which it makes its
// key-glow engine.
pmx_mk3::PMX_MK3::parts makeDeviceParts(std::shared_ptr<AbstractDeviceDisplayController> display,
                                         std::shared_ptr<AbstractFirmwareController> firmware)
{
    pmx_mk3::PMX_MK3::parts parts;
    parts.displayObservers.mixer = std::make_shared<DeviceDisplayMixerModelObserver>(display);
    parts.displayObservers.mixer_limited = std::make_shared<DeviceDisplayMixerModelLimitedObserver>(display);
    parts.displayObservers.parameter = std::make_shared<DeviceDisplayParameterModelObserver>(display);
    parts.displayObservers.fluxplay = std::make_shared<DeviceDisplayFluxplayModelObserver>(display);
    parts.displayObservers.browser = std::make_shared<DeviceDisplayBrowserDataObserver>(display);
    auto settings = std::make_shared<DeviceDisplaySettingsModelObserver>(display);
    parts.displayObservers.settings = {settings, settings};
    parts.displayObservers.midi_template_browser = std::make_shared<DeviceDisplayMidiTemplateBrowserObserver>(display);
    parts.displayObservers.midi_template_editor = std::make_shared<DeviceDisplayMidiTemplateEditorObserver>(display);
    parts.displayObservers.fluxplay_engine = std::make_shared<DeviceDisplayFluxplayEngineModelObserver>(display);
    parts.displayObservers.instance_client_state = std::make_shared<DeviceDisplayInstanceClientStateObserver>(display);
    parts.displayObservers.midi_parameter = std::make_shared<DeviceDisplayMIDIParameterModelObserver>(display);
    parts.displayObservers.text_input = std::make_shared<DeviceDisplayTextInputObserver>(display);
    parts.displayObservers.device_plugin_chain = std::make_shared<DeviceDisplayDevicePluginChainObserver>(display);
    parts.displayObservers.plugin_chain = std::make_shared<DeviceDisplayPluginChainModelObserver>(std::move(display));
    parts.firmwareController = std::move(firmware);
    return parts;
}

// The screen as the screen reader sees it; its observers hear of it on the
// Event thread.
pmx_mk3::PMX_MK3::parts withAccessibleDisplay(pmx_mk3::PMX_MK3::parts parts,
                                              std::shared_ptr<AbstractDisplayAccessibleMediator> accessibleDisplay)
{
    parts.accessibleDisplay = std::move(accessibleDisplay);
    return parts;
}

}  // namespace

// The accessibility hub comes first, before the bases.
RendererApplication::RendererApplication(startup_future startup, int& argc, char** argv)
    : pmx_mk3::RendererApplicationBase(makeAccessibilityHub(this), argc, argv),
      displayRenderer_(makeDeviceInfoModel()),
      assetCache_(std::make_unique<DisplayAssetCacheAccess>(*displayRenderer_.assetCache())),
      ioClient_(std::make_shared<application_io_client>(*this)),
      ioMediator_(std::make_shared<IOMediator>(eventLoop(), ioClient_)),
      accessibleDisplay_(
          std::make_shared<DisplayAccessibleMediator>(ioMediator_, &displayRenderer_.deviceDisplayModel())),
      parserMediator_(std::make_shared<ConcreteParserRendererMediator<RendererApplication>>(this)),
      displayController_(std::make_shared<ConcreteDeviceDisplayController<RendererApplication>>(this)),
      firmwareController_(std::make_shared<PMXMk3FirmwareController>(ioMediator_, nullptr)),
      intercoreIO_(ioMediator_, firmwareController_, eventLoop()),
      midiLink_(intercoreIO_),
      agentCommunicator_(intercoreIO_.io_context(), parserMediator_),
      ledInterface_(std::make_shared<vq::stm32mp1::pmx_mk3::rate_limited_led_interface>(
          eventLoop(), ioMediator_, false, vq::stm32mp1::number_of_keys())),
      deviceSettings_(std::make_shared<DeviceSettings>(std::make_unique<pmx_mk3::DeviceSpecificSettings>())),
      settingsModel_(deviceSettings_->settings_model()),
      deviceApplication_(std::make_shared<pmx_mk3::PMX_MK3>(
          displayController_, ledInterface_, parserMediator_, settingsModel_,
          std::make_shared<pmx_mk3::fluxplay_engine_adaptor>(deviceSettings_->fluxplay_engine_model()),
          std::make_shared<pmx_mk3::global_play_assist_adaptor>(deviceSettings_->global_play_assist_model()),
          sharedAccessibilityHub(), [this](bool toDevice) { setEngineOutputToDevice(toDevice); },
          withAccessibleDisplay(makeDeviceParts(displayController_, firmwareController_), accessibleDisplay_))),
      midiEngine_(std::make_shared<embedded_midi_engine>(intercoreIO_.midi_context(), eventLoop(),
                                                         makeMidiThreadMidiSender(),
                                                         std::make_shared<pmx_mk3::MIDIFunctionDataProvider>())),
      clientManager_(eventLoop(), deviceApplication_, parserMediator_, displayController_, ioMediator_, deviceSettings_,
                     deviceApplication_->delegate_factory().device_plugin_chain_model(), firmwareController_,
                     sharedAccessibilityHub(), midiEngine_->controller()),
      selfTester_(ioMediator_),
      eventMIDIQueue_(eventLoop()),
      midiOutputQueue_(intercoreIO_.midi_context()),
      dinMonitor_(
          eventLoop(), din_output_group, [this] { dinOverloadNotice_.signal(); },
          [this] { midiEngine_->reset_arpeggiator(); }, din_output_rate, din_output_test_interval),
      dinOverloadNotice_([this](const models::global_notification& notification) {
          showGlobalNotification(notification);
      }),
      coproUpdateHandover_(std::make_shared<coprocessor_update_handover>(
          *this, [this](std::future<vq::stm32mp1::factory_data> factoryData, bool updateFailed) {
              finishCoproUpdate(std::move(factoryData), updateFailed);
          })),
      systemCommands_(std::make_unique<SystemCommandHandler>(
          *parserMediator_, agentCommunicator_, eventLoop(), intercoreIO_.io_context(),
          [this] { return settingsModel_->get_data().usage_data_tracking_enabled; }, [this] { selfTester_.start(); }))
{
    settings_ = {settingsModel_->get_data().usb_midi_2_enabled,
                 settingsModel_->get_data().usage_data_tracking_enabled};
    ioMediator_->setIntercoreIO(&intercoreIO_);
    ioMediator_->setSelfTester(&selfTester_);
    connectMIDIQueues();
    firmwareController_->setLedHardwareController(deviceApplication_->ledHardwareController());
    midiEngine_->controller()->set_active_note_observer(deviceApplication_->keyglowEngine());
    if (auto* factoryData = std::get_if<0>(&startup)) {
        handleFactoryDataFuture(std::move(*factoryData));
    } else {
        syncCoproUpdate(std::move(std::get<1>(startup)));
    }
    // From here on the hub belongs to the Event thread.
    dispatchOnEventThread([hub = sharedAccessibilityHub()] { hub->record_owning_thread(); });
}

RendererApplication::~RendererApplication()
{
    agentCommunicator_.deinitialize();
    // A finish of the updates that is still queued waits here until its
    // coprocessor start has happened, so that the stop below comes last.
    coproUpdateHandover_->detach();
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);

    firmwareController_->setLedHardwareController(nullptr);
    intercoreIO_.stopIOThread();
    intercoreIO_.stopMIDIThread();
    stopEventThread();
    vq::stm32mp1::stop_coprocessor();
    spdlog::info("RendererApplication: coprocessor stopped");
    ioMediator_->setMIDIQueues(nullptr, nullptr);
    ioMediator_->setSelfTester(nullptr);
    ioMediator_->setIntercoreIO(nullptr);
    // The screen ends while every part it shows is still there; of the calls
    // queued for the GUI thread, the application's own (a control frame the
    // IO thread handed over before it stopped) run no more.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    displayRenderer_.endScreen();
}

std::shared_ptr<vq::midi_support::abstract_midi_sender> RendererApplication::makeMidiThreadMidiSender()
{
    // The DIN monitor is built after the engine that owns this sender; the
    // sender first uses it once the MIDI thread runs.
    return std::make_shared<midi_thread_midi_sender>(midiLink_, dinMonitor_, dinMirror_);
}

void RendererApplication::connectMIDIQueues()
{
    // MIDI for the Event thread's clients, through the client manager, which
    // the queue does not outlive.
    class event_queue_consumer final : public abstract_midi_handler {
    public:
        explicit event_queue_consumer(DeviceClientManager& clients) : clients_(clients) {}

        void handle_universal_packet(const midi::universal_packet& packet) override
        {
            clients_.handleMidiEvent(packet);
        }
        void handle_sysex7(std::uint8_t group, midi::sysex7&& message) override
        {
            clients_.handleSysex7(group, message);
        }

    private:
        DeviceClientManager& clients_;
    };
    eventMIDIQueue_.set_consumer(std::make_shared<event_queue_consumer>(clientManager_));
    midiOutputQueue_.set_consumer(std::make_shared<midi_output_queue_consumer>(midiLink_));
    // The MIDI thread fills the event-side queue and drains the output queue:
    // while it waits for room it keeps draining, so that the Event thread,
    // waiting for room in the output queue, never waits for it in turn.
    eventMIDIQueue_.set_backoff_relief([this] { midiOutputQueue_.drain(); });
    ioMediator_->setMIDIQueues(&eventMIDIQueue_, &midiOutputQueue_);
}

void RendererApplication::setAgentDeviceInfo()
{
    const DeviceInfoModel& info = *displayRenderer_.deviceDisplayModel().deviceInformation();
    agentCommunicator_.commandHandler().set_versions(info.softwareVersion().toStdString(),
                                                     info.osVersion().toStdString(),
                                                     info.firmwareVersion().toStdString(),
                                                     info.hardwareModel().toStdString());
}

void RendererApplication::handleIntercoreCommand(std::span<const std::byte> frame)
{
    auto copy = renderer::handleIntercoreCommand(frame, *ioClient_);
    if (!copy) {
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, frame = std::move(*copy)] { runIntercoreCommand(std::span(frame.data(), frame.size()), *ioClient_); },
        Qt::AutoConnection);
}

void RendererApplication::dispatchOnEventThread(std::function<void()> job)
{
    boost::asio::dispatch(eventLoop(), std::move(job));
}

bool RendererApplication::isFirstBoot()
{
    if (!firstBoot_) {
        std::error_code error;
        const auto status = std::filesystem::status(vq::stm32mp1::first_handshake_flag_path(), error);
        firstBoot_ = error || !std::filesystem::exists(status);
    }
    return *firstBoot_;
}

void RendererApplication::setFirstBootedFlag()
{
    if (!isFirstBoot()) {
        return;
    }
    firstBoot_ = false;
    std::ofstream marker(vq::stm32mp1::first_handshake_flag_path(), std::ios::out | std::ios::trunc);
    marker << '\n';
    marker.close();
    if (!marker) {
        spdlog::error("RendererApplication::setFirstBootedFlag: cannot write {}", vq::stm32mp1::first_handshake_flag_path());
    }
}

void RendererApplication::showWelcome()
{
    clientManager_.showWelcome();
}

void RendererApplication::showGlobalNotification(const models::global_notification& notification)
{
    RendererApplicationBase::showGlobalNotification(notification);
    clientManager_.showGlobalNotification(notification);
}

void RendererApplication::showClientNotification(client_odr_client_name client,
                                                 models::client_notification notification)
{
    clientManager_.showClientNotification(client, std::move(notification));
}

void RendererApplication::setMIDIOutputToDIN(bool enabled)
{
    if (enabled) {
        dinMirror_.test_and_set(std::memory_order_relaxed);
    } else {
        dinMirror_.clear(std::memory_order_relaxed);
    }
}

void RendererApplication::syncCoproUpdate(std::future<void> update)
{
    coproUpdateHandover_->waitDetached(std::move(update));
    displayRenderer_.loadCoprocessorUpdateQml();
}

void RendererApplication::finishCoproUpdate(std::future<vq::stm32mp1::factory_data> factoryData, bool updateFailed)
{
    handleFactoryDataFuture(std::move(factoryData));
    if (updateFailed) {
        showFirmwareUpdateFailed();
    }
}

void RendererApplication::showFirmwareUpdateFailed()
{
    models::global_notification notice;
    notice.notification.level = models::notification_level::error;
    notice.notification.title = "The firmware update failed.";
    notice.notification.description = "It is tried again at the next start.";
    // On the Event thread behind the start's focus job (the welcome page on a
    // first boot, else the standalone MIDI client), so that the page change
    // of that client reaches the screen first and the notice's comes last.
    dispatchOnEventThread([this, notice] {
        displayController_->updateDeviceModel([notice](DeviceDisplayModel& model) {
            model.notifications()->showNotification(notice);
            model.setActivePage(Pages::notification);
        });
        // And to the notification client, which holds the focus until Skip, so
        // that the client focused at an ordinary start cannot take the page.
        showGlobalNotification(notice);
    });
}

void RendererApplication::handleFactoryDataFuture(std::future<vq::stm32mp1::factory_data> factoryData)
{
    setAgentDeviceInfo();
    displayRenderer_.reloadQml();
    intercoreIO_.openChannels();
    const vq::stm32mp1::factory_data block = factoryData.get();
    spdlog::info("handleFactoryDataFuture: factory data received");

    auto ready = std::make_shared<manual_reset_event>();
    intercoreIO_.start(block, ready, settings_.usbMidi2Enabled);
    // The host link is up before the MIDI thread may start.
    agentCommunicator_.initialize();
    ready->set();
    spdlog::info("handleFactoryDataFuture: coprocessor link started");
    // Through the IntercoreIO loop, whose start-up job runs first: the LEDs
    // start on the Event thread after the coprocessor's start-up reports.
    boost::asio::post(intercoreIO_.io_context(), [this] {
        boost::asio::post(eventLoop(), [this] { deviceApplication_->startLedOutput(); });
    });
    eventMIDIQueue_.start();
    midiOutputQueue_.start();
    // The start-up job: the loaded settings are announced again, which
    // switches usage-data tracking on or off, then "Device Booted" is
    // recorded, the stored pedal ranges go to the coprocessor and the engines
    // start from the whole engine model. Here the first boot is detected.
    boost::asio::post(eventLoop(), [this] {
        settingsModel_->notify_model_changed();
        clientManager_.trackDeviceBooted();
        deviceSettings_->pedal_calibration_model()->notify_calibrations_changed();
        fluxplayEngineModel().notify_model_changed();
    });
    detectAndHandleFirstBoot();
    tidyCrashFolder(settings_.usageDataTrackingEnabled);
}

}  // namespace vq::odr::renderer
