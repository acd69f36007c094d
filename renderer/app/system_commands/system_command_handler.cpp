#include "app/system_commands/system_command_handler.hpp"

#include "app/startup/renderer_version.hpp"
#include "app/system_commands/crashdump_upload.hpp"
#include "app/system_commands/log_reply.hpp"
#include "base/system/system.hpp"
#include "board/bootenv/dfu_reboot.hpp"
#include "board/crash/crashdump_metadata.hpp"
#include "board/crash/crashdumps.hpp"
#include "board/files/application_data_paths.hpp"
#include "board/journal/journal.hpp"
#include "board/system/serial_console.hpp"

#include <QCoreApplication>

#include <boost/asio/dispatch.hpp>
#include <spdlog/spdlog.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace vq::odr::renderer {
namespace {

std::string_view nameOf(system::system_command command)
{
    try {
        return system::system_command_name(command);
    } catch (const std::out_of_range&) {
        return "unknown";
    }
}

}  // namespace

SystemCommandHandler::SystemCommandHandler(AbstractParserRendererMediator& mediator, TarnAgentCommunicator& agent,
                                           boost::asio::io_context& eventLoop, boost::asio::io_context& intercoreLoop,
                                           std::function<bool()> usageDataTrackingEnabled,
                                           std::function<void()> startSelfTest)
    : mediator_(mediator),
      agent_(agent),
      eventLoop_(eventLoop),
      intercoreLoop_(intercoreLoop),
      usageDataTrackingEnabled_(std::move(usageDataTrackingEnabled)),
      startSelfTest_(std::move(startSelfTest))
{
    background_.setMaxThreadCount(1);
}

SystemCommandHandler::~SystemCommandHandler()
{
    background_.clear();
    background_.waitForDone();
}

void SystemCommandHandler::handle(system::system_command command)
{
    using enum system::system_command;
    switch (command) {
    case restart_renderer:
        if (handshakeCompleted(command)) {
            QCoreApplication::quit();
        }
        break;
    case reboot:
        if (handshakeCompleted(command)) {
            vq::system::reboot();
        }
        break;
    case set_log_level_default:
        setLogLevelDefault();
        break;
    case set_log_level_trace:
        setLogLevelTrace();
        break;
    case request_application_log:
        replyWithJournal(command, true);
        break;
    case request_system_log:
        replyWithJournal(command, false);
        break;
    case request_crashdumps:
        sendCrashdumps();
        break;
    case self_test:
        startSelfTest_();
        break;
    case enable_serial_console:
        if (handshakeCompleted(command)) {
            // systemctl may take up to its time limit for each console.
            background_.start([] { vq::stm32mp1::enable_serial_console(); });
        }
        break;
    case reboot_for_dfu:
        if (handshakeCompleted(command)) {
            vq::stm32mp1::reboot_into_dfu();
        }
        break;
    default:
        spdlog::warn("system command not implemented: {}", nameOf(command));
    }
}

bool SystemCommandHandler::handshakeCompleted(system::system_command command) const
{
    if (mediator_.agentPresent()) {
        return true;
    }
    spdlog::warn("SystemCommandHandler::handle: {} refused, no agent has handshaked", nameOf(command));
    return false;
}

void SystemCommandHandler::replyWithJournal(system::system_command command, bool userJournal)
{
    if (!handshakeCompleted(command)) {
        return;
    }
    background_.start([this, command, userJournal] {
        std::vector<std::byte> reply;
        try {
            const std::vector<char> journal = readJournal(true, userJournal);
            reply = prepare_log_reply(std::string_view(journal.data(), journal.size()));
        } catch (const std::exception& error) {
            // The agent gets the failure in place of a log that would look empty.
            spdlog::error("SystemCommandHandler: {} failed: {}", nameOf(command), error.what());
            reply = prepare_log_reply(std::string("error: ") + error.what());
        }
        try {
            mediator_.sendSystemCommandReplyWithLog(command, std::move(reply));
        } catch (const std::exception& error) {
            spdlog::error("SystemCommandHandler: {} not answered: {}", nameOf(command), error.what());
        }
    });
}

void SystemCommandHandler::sendCrashdumps()
{
    boost::asio::dispatch(eventLoop_, [this] {
        if (!usageDataTrackingEnabled_()) {
            return;
        }
        auto dumps = vq::stm32mp1::collect_all_crashdumps(vq::stm32mp1::crashlogs_path().c_str());
        if (dumps.empty()) {
            return;
        }
        auto metadata = vq::stm32mp1::make_crashdump_metadata("vq-tarn", renderer_version);
        boost::asio::dispatch(intercoreLoop_, [this, dumps = std::move(dumps), metadata = std::move(metadata)] {
            uploadCrashdumps(agent_, mediator_, dumps, metadata);
        });
    });
}

}  // namespace vq::odr::renderer
