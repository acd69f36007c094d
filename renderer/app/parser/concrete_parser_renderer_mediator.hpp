#pragma once

#include "app/core/abstract_parser_renderer_mediator.hpp"
#include "board/system/system_clock.hpp"
#include "models/settings/settings_model.hpp"

#include <boost/asio/dispatch.hpp>
#include <spdlog/spdlog.h>

#include <atomic>
#include <string>
#include <utility>

namespace vq::odr::renderer {

// The parser mediator of an application that offers:
// - the Event and IntercoreIO threads' loops (eventLoop, intercoreLoop) and
//   the GUI thread's work queue (mainThreadQueue);
// - the agent link (agentCommunicator) with its forwarders and command handler;
// - the display's asset cache (assetCache), null once it is gone;
// - on the Event thread: the settings model (settingsModel), the resending
//   of the device properties (resendDeviceProperties), the client manager
//   (clientManager), the accessibility hub (accessibilityHub), the firmware
//   controller (firmwareController) and the notifications
//   (showGlobalNotification, showClientNotification);
// - on the GUI thread: the device information shown on the screen
//   (deviceInfo), the reactions to an agent's arrival and departure
//   (handleHandshake, handleGoodbye), the check of the agent's protocol
//   version (handleHostProtocolVersion) and the system commands
//   (handleSystemCommand).
// The application outlives every job that refers to it.
template <class Application>
class ConcreteParserRendererMediator final : public AbstractParserRendererMediator {
public:
    explicit ConcreteParserRendererMediator(Application* application) : application_(application) {}

    asset_cache_access* assetCache() override { return application_->assetCache(); }

    void handleHandshake(semver::version hostProtocolVersion, std::string_view agentVersion) override
    {
        agentPresent_ = true;
        onEventThread([this] {
            application_->clientManager().handleAgentConnectionChanged(true);
            application_->resendDeviceProperties();
            if (agentPresent_) {
                sendOnIntercoreThread(application_->settingsModel().get_data());
            }
        });
        application_->mainThreadQueue().post([this, hostProtocolVersion, version = std::string(agentVersion)] {
            application_->deviceInfo().setAgentVersion(version);
            application_->handleHandshake();
            application_->handleHostProtocolVersion(hostProtocolVersion);
        });
    }

    void setSystemDate(std::string_view utcClock) override { vq::stm32mp1::set_system_date(utcClock); }

    void handleGoodbye() override
    {
        agentPresent_ = false;
        application_->mainThreadQueue().post([this] {
            application_->handleGoodbye();
            application_->deviceInfo().setAgentVersion("");
        });
        onEventThread([this] { application_->clientManager().handleAgentConnectionChanged(false); });
    }

    void showGlobalNotification(models::global_notification notification) override
    {
        onEventThread([this, notification = std::move(notification)]() mutable {
            application_->showGlobalNotification(std::move(notification));
        });
    }

    void showClientNotification(client_odr_client_name client, models::client_notification notification) override
    {
        onEventThread([this, client, notification = std::move(notification)]() mutable {
            application_->showClientNotification(client, std::move(notification));
        });
    }

    void updateInstanceClient(client_odr_client_name client, instance_client_job job) override
    {
        onEventThread([this, client, job = std::move(job)] {
            application_->clientManager().updateInstanceClient(client, job);
        });
    }

    // A lost host is the agent's goodbye; the command handler stops its
    // heartbeat supervision on its own thread.
    void handleHostConnectionChanged(bool connected) override
    {
        onEventThread([this, connected] {
            if (!connected) {
                application_->agentCommunicator().commandHandler().goodbye();
            }
            application_->firmwareController().setUSBHostConnected(connected);
            application_->clientManager().handleHostConnectionChanged(connected);
        });
    }

    void requestHandshake() override { application_->agentCommunicator().requestHandshake(); }

    void focusClient(client_odr_client_name client) override
    {
        onEventThread([this, client] { application_->clientManager().focusClient(client); });
    }

    void releaseClientFocus(client_odr_client_name client) override
    {
        onEventThread([this, client] { application_->clientManager().releaseClientFocus(client); });
    }

    bool agentPresent() const override { return agentPresent_; }

    void setActiveInstanceClient(std::optional<client_odr_client_name> client) override
    {
        sendWithAgent([client](auto& agent) { agent.setActiveInstanceClient(client); });
    }

    void setFocus(client_odr_client_name client) override
    {
        sendWithAgent([client](auto& agent) { agent.setFocus(client); });
    }

    void sendDeviceProperties(protocol::device_properties properties) override
    {
        sendWithAgent([properties = std::move(properties)](auto& agent) { agent.sendDeviceProperties(properties); });
    }

    // A record whose active template is not among its templates is refused:
    // the device's parts rely on the active template.
    void handleSettingsSet(odr::pmx::settings::settings_update update) override
    {
        onEventThread([this, update = std::move(update)] {
            auto& model = application_->settingsModel();
            odr::pmx::settings::settings_model_data settings = model.get_data();
            update.apply_to(settings);
            // The observers rely on a valid record: an active template that
            // exists and templates with pages.
            if (!settings.is_valid()) {
                spdlog::error("settings_set: invalid settings (active MIDI template \"{}\" missing or a template "
                              "without pages); the settings are kept",
                              settings.active_midi_template);
                return;
            }
            model.data() = std::move(settings);
            model.notify_model_changed();
        });
    }

    void handleSettingsGet() override
    {
        onEventThread([this] {
            if (agentPresent_) {
                sendOnIntercoreThread(application_->settingsModel().get_data());
            }
        });
    }

    void sendDeviceSetting(odr::pmx::settings::settings_model_data settings) override
    {
        if (agentPresent_) {
            sendOnIntercoreThread(std::move(settings));
        }
    }

    void handleSystemCommand(system::system_command command) override
    {
        application_->mainThreadQueue().post([this, command] { application_->handleSystemCommand(command); });
    }

    void sendSystemCommandReplyWithLog(system::system_command command, std::vector<std::byte> log) override
    {
        sendWithAgent([command, log = std::move(log)](auto& agent) { agent.sendSystemCommandReplyWithLog(command, log); });
    }

    void sendDataTrackingEvent(protocol::data_tracking_event event) override
    {
        sendWithAgent([event = std::move(event)](auto& agent) { agent.sendDataTrackingEvent(event); });
    }

    void setDataTrackingActive(bool active) override
    {
        sendWithAgent([active](auto& agent) { agent.setDataTrackingActive(active); });
    }

    void sendAccessibilityEvent(protocol::accessibility_event event) override
    {
        send([event = std::move(event)](auto& agent) { agent.sendAccessibilityEvent(event); });
    }

    void setAccessibilityStatus(protocol::accessibility_status status) override
    {
        onEventThread([this, status] { application_->accessibilityHub().set_status(status); });
    }

    void sendMidiTemplateTransferEvent(protocol::midi_template_transfer_event event) override
    {
        send([event = std::move(event)](auto& agent) { agent.sendMidiTemplateTransferEvent(event); });
    }

    void handleMidiTemplateTransferResponse(protocol::midi_template_transfer_event event) override
    {
        onEventThread([this, event = std::move(event)]() mutable {
            application_->clientManager().handleMidiTemplateTransferResponse(std::move(event));
        });
    }

    void addInstanceClient(client_odr_client_name client, instance_info info) override
    {
        onEventThread([this, client, info = std::move(info)]() mutable {
            application_->clientManager().addInstanceClient(client, std::move(info));
        });
    }

    void removeInstanceClient(client_odr_client_name client) override
    {
        onEventThread([this, client] { application_->clientManager().removeInstanceClient(client); });
    }

    void sendPluginAction(client_odr_client_name client, protocol::plugin_action action) override
    {
        sendWithAgent([client, action = std::move(action)](auto& agent) { agent.sendPluginAction(client, action); });
    }

    void setDeviceOwnedInstanceClientState(client_odr_client_name client,
                                           odr::pmx::instance::device_owned_instance_client_state_data state) override
    {
        sendWithAgent([client, state = std::move(state)](auto& agent) {
            agent.setDeviceOwnedInstanceClientState(client, state);
        });
    }

private:
    template <class Job>
    void onEventThread(Job job)
    {
        boost::asio::dispatch(application_->eventLoop(), std::move(job));
    }

    // Runs `forward` with the agent link on the IntercoreIO thread.
    template <class Forward>
    void send(Forward forward)
    {
        boost::asio::dispatch(application_->intercoreLoop(), [this, forward = std::move(forward)]() mutable {
            forward(application_->agentCommunicator());
        });
    }

    template <class Forward>
    void sendWithAgent(Forward forward)
    {
        if (agentPresent_) {
            send(std::move(forward));
        }
    }

    // A deep copy: the Event thread keeps its record.
    void sendOnIntercoreThread(odr::pmx::settings::settings_model_data settings)
    {
        send([settings = std::move(settings)](auto& agent) { agent.sendDeviceSetting(settings); });
    }

    Application* const application_;
    // Written on the IntercoreIO thread, read on every thread.
    std::atomic<bool> agentPresent_{false};
};

}  // namespace vq::odr::renderer
