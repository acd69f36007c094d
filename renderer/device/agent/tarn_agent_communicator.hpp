#pragma once

#include "app/core/abstract_parser_renderer_mediator.hpp"
#include "board/transport/endpoint_connection.hpp"
#include "device/agent/agent_command_handler.hpp"

#include <QObject>

#include <boost/asio/io_context.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>

// The renderer's link with the agent: the command handler (and with it the
// device endpoint) and the forwarders through which the application's
// notifications reach the agent. Each forwarder sends on the calling thread;
// the parser mediator calls them on the IntercoreIO thread.
namespace vq::odr::renderer {

class TarnAgentCommunicator : public QObject {
    Q_OBJECT

public:
    TarnAgentCommunicator(boost::asio::io_context& intercoreLoop,
                          std::shared_ptr<AbstractParserRendererMediator> mediator, QObject* parent = nullptr);
    ~TarnAgentCommunicator() override;

    TarnAgentCommunicator(const TarnAgentCommunicator&) = delete;
    TarnAgentCommunicator& operator=(const TarnAgentCommunicator&) = delete;

    AgentCommandHandler& commandHandler() { return *handler_; }
    // Binds the command handler to the link; nothing is read or sent before.
    virtual void initialize() = 0;
    // First thing at the application's destruction.
    virtual void deinitialize() = 0;

    void setActiveInstanceClient(std::optional<client_odr_client_name> client);
    void setFocus(client_odr_client_name client);
    void requestHandshake();
    void sendDeviceProperties(const protocol::device_properties& properties);
    void sendDeviceSetting(const odr::pmx::settings::settings_model_data& settings);
    void sendSystemCommandReplyWithLog(system::system_command command, std::span<const std::byte> log);
    void sendPluginAction(client_odr_client_name client, const protocol::plugin_action& action);
    void setDeviceOwnedInstanceClientState(client_odr_client_name client,
                                           const odr::pmx::instance::device_owned_instance_client_state_data& state);
    void sendAccessibilityEvent(const protocol::accessibility_event& event);
    void sendMidiTemplateTransferEvent(const protocol::midi_template_transfer_event& event);
    // True when the link took the whole dump.
    bool sendCrashdump(const system::crashdump& dump);
    void sendDataTrackingEvent(const protocol::data_tracking_event& event);
    void setDataTrackingActive(bool active);

protected:
    const std::shared_ptr<AgentCommandHandler>& sharedHandler() const { return handler_; }

private:
    std::shared_ptr<AgentCommandHandler> handler_;
};

// The link over the keyboard's host-data channel and shared buffers.
class TarnAgentCommunicatorUSB final : public TarnAgentCommunicator {
public:
    // The transport is created by initialize; the IntercoreIO loop must have
    // stopped before this object is destroyed.
    TarnAgentCommunicatorUSB(boost::asio::io_context& intercoreLoop,
                             std::shared_ptr<AbstractParserRendererMediator> mediator, QObject* parent = nullptr);
    ~TarnAgentCommunicatorUSB() override;

    // Connects the command handler to the host-data transport and starts it.
    void initialize() override;
    // The link ends only when the transport goes: nothing to do.
    void deinitialize() override {}

private:
    void initializeUSB();

    transport::endpoint_connection transport_;
};

}  // namespace vq::odr::renderer
