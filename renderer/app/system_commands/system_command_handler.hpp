#pragma once

#include "app/core/abstract_parser_renderer_mediator.hpp"
#include "device/agent/tarn_agent_communicator.hpp"
#include "models/connection/system_command.hpp"

#include <QThreadPool>

#include <boost/asio/io_context.hpp>

#include <functional>

// The maintenance tasks that the agent asks for with "system_command":
// restart and reboot, the log level, the journals, the crash dumps, the
// factory self test, the serial console and the reboot into DFU mode.
namespace vq::odr::renderer {

class SystemCommandHandler {
public:
    // `usageDataTrackingEnabled` runs on the Event thread, where the settings
    // live; `startSelfTest` on the GUI thread.
    SystemCommandHandler(AbstractParserRendererMediator& mediator, TarnAgentCommunicator& agent,
                         boost::asio::io_context& eventLoop, boost::asio::io_context& intercoreLoop,
                         std::function<bool()> usageDataTrackingEnabled, std::function<void()> startSelfTest);
    // Drops the background jobs that have not started and waits for the one
    // in progress (bounded by its programs' time limits).
    ~SystemCommandHandler();

    SystemCommandHandler(const SystemCommandHandler&) = delete;
    SystemCommandHandler& operator=(const SystemCommandHandler&) = delete;

    // Runs one command; returns at once except for the commands that end the
    // program: the programs of the journal captures and of the serial console
    // run in the background, one job at a time in the order of the commands.
    // The serial console, the reboot into DFU mode and the journals are
    // refused while no agent has handshaked. GUI thread.
    void handle(system::system_command command);

private:
    bool handshakeCompleted(system::system_command command) const;
    // Captures the journal on a thread of its own and replies with it.
    void replyWithJournal(system::system_command command, bool userJournal);
    void sendCrashdumps();

    AbstractParserRendererMediator& mediator_;
    TarnAgentCommunicator& agent_;
    boost::asio::io_context& eventLoop_;
    boost::asio::io_context& intercoreLoop_;
    const std::function<bool()> usageDataTrackingEnabled_;
    const std::function<void()> startSelfTest_;
    // Journal captures and console starts, one at a time, off the GUI thread.
    QThreadPool background_;
};

}  // namespace vq::odr::renderer
