/*
 * Owns the agent command handler and passes the application's notifications to it, one handler
 * call for each forwarder, with no queue or thread change in between. The USB variant adds the
 * transport: its initialize joins handler and transport in both directions, outgoing through the
 * message sender and incoming through the listener, and then starts the traffic.
 */
#include "device/agent/tarn_agent_communicator.hpp"

#include <utility>

namespace vq::odr::renderer {

// The handler is created here and never replaced, so the reference from commandHandler() holds as
// long as this object lives.
TarnAgentCommunicator::TarnAgentCommunicator(boost::asio::io_context& intercoreLoop,
                                             std::shared_ptr<AbstractParserRendererMediator> mediator, QObject* parent)
    : QObject(parent), handler_(std::make_shared<AgentCommandHandler>(intercoreLoop, std::move(mediator)))
{
}

TarnAgentCommunicator::~TarnAgentCommunicator() = default;

void TarnAgentCommunicator::setActiveInstanceClient(std::optional<client_odr_client_name> client)
{
    handler_->set_active_instance_client(client);
}

void TarnAgentCommunicator::setFocus(client_odr_client_name client)
{
    handler_->send_set_focus(client);
}

void TarnAgentCommunicator::requestHandshake()
{
    handler_->agent_heartbeat_request_handshake();
}

void TarnAgentCommunicator::sendDeviceProperties(const protocol::device_properties& properties)
{
    handler_->device_properties(properties);
}

void TarnAgentCommunicator::sendDeviceSetting(const odr::pmx::settings::settings_model_data& settings)
{
    handler_->device_setting(settings);
}

void TarnAgentCommunicator::sendSystemCommandReplyWithLog(system::system_command command,
                                                          std::span<const std::byte> log)
{
    // The log is handed on as a view without a copy, so its bytes must stay valid at least until
    // this call returns.
    handler_->system_command_reply_with_log(command, log);
}

void TarnAgentCommunicator::sendPluginAction(client_odr_client_name client, const protocol::plugin_action& action)
{
    handler_->plugin_action(client, action);
}

void TarnAgentCommunicator::setDeviceOwnedInstanceClientState(
    client_odr_client_name client, const odr::pmx::instance::device_owned_instance_client_state_data& state)
{
    handler_->client_instance_set_device_owned_instance_client_state(client, state);
}

void TarnAgentCommunicator::sendAccessibilityEvent(const protocol::accessibility_event& event)
{
    handler_->accessibility_event(event);
}

void TarnAgentCommunicator::sendMidiTemplateTransferEvent(const protocol::midi_template_transfer_event& event)
{
    handler_->midi_template_transfer_event(event);
}

bool TarnAgentCommunicator::sendCrashdump(const system::crashdump& dump)
{
    // The one forwarder with a result: the caller learns here whether the dump went out whole.
    return handler_->crashdump(dump);
}

void TarnAgentCommunicator::sendDataTrackingEvent(const protocol::data_tracking_event& event)
{
    handler_->data_tracking_event(event);
}

void TarnAgentCommunicator::setDataTrackingActive(bool active)
{
    handler_->data_tracking_active(active);
}

// The base is built first, so the handler exists before the transport. Construction connects
// nothing; that waits for initialize.
TarnAgentCommunicatorUSB::TarnAgentCommunicatorUSB(boost::asio::io_context& intercoreLoop,
                                                   std::shared_ptr<AbstractParserRendererMediator> mediator,
                                                   QObject* parent)
    : TarnAgentCommunicator(intercoreLoop, std::move(mediator), parent), transport_(intercoreLoop)
{
}

// The transport goes first: it lets go of the handler as its listener.
TarnAgentCommunicatorUSB::~TarnAgentCommunicatorUSB() = default;

void TarnAgentCommunicatorUSB::initialize()
{
    initializeUSB();
}

void TarnAgentCommunicatorUSB::initializeUSB()
{
    // The order matters: the endpoints come before the sender made from the transport, and the
    // handler has both its sender and its place as listener before the start, so a message that
    // arrives at once finds a handler able to reply.
    transport_.create_endpoints();
    commandHandler().set_message_sender(transport_.make_message_sender());
    transport_.set_message_listener(sharedHandler());
    transport_.start();
}

}  // namespace vq::odr::renderer
