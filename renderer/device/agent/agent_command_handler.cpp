#include "device/agent/agent_command_handler.hpp"

#include "board/system/system_clock.hpp"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <utility>

namespace vq::odr::renderer {

AgentCommandHandler::AgentCommandHandler(boost::asio::io_context& intercoreLoop,
                                         std::shared_ptr<AbstractParserRendererMediator> mediator,
                                         std::chrono::steady_clock::duration heartbeatTimeout)
    : mediator_(std::move(mediator)),
      heartbeatMonitor_(
          intercoreLoop, [this] { mediator_->handleGoodbye(); }, heartbeatTimeout)
{
}

void AgentCommandHandler::setDeviceInfo(std::string_view rendererVersion, std::string_view lumerosVersion,
                                        std::string_view firmwareVersion, std::string_view modelName)
{
    rendererVersion_ = rendererVersion;
    lumerosVersion_ = lumerosVersion;
    firmwareVersion_ = firmwareVersion;
    modelName_ = modelName;
}

void AgentCommandHandler::handshake(protocol::pmx::handshake record)
{
    if (record.utc_clock.size() > vq::stm32mp1::max_system_date_text) {
        throw std::length_error("n > max_size()");
    }
    register_handshake_symbols(record.symbol_registry);
    mediator_->setSystemDate(record.utc_clock);
    mediator_->handleHandshake(record.host_protocol_version, record.agent_version);
    // The asset cache's holdings join the reply once the cache exists.
    handshake_reply({.device_protocol_version = device_protocol_version,
                     .total_asset_space = total_asset_space,
                     .assets = {},
                     .os_version = lumerosVersion_,
                     .firmware_version = firmwareVersion_,
                     .renderer_version = rendererVersion_,
                     .hw_model = modelName_});
    heartbeatValidationDisabled_ = record.disable_heartbeat_validation;
    if (heartbeatValidationDisabled_) {
        heartbeatMonitor_.disarm();
    } else {
        heartbeatMonitor_.arm();
    }
}

void AgentCommandHandler::goodbye()
{
    mediator_->handleGoodbye();
    if (!heartbeatValidationDisabled_) {
        heartbeatMonitor_.disarm();
    }
}

void AgentCommandHandler::agent_heartbeat()
{
    if (heartbeatValidationDisabled_) {
        return;
    }
    if (!heartbeatMonitor_.armed()) {
        spdlog::info("AgentHeartbeatMonitor::handleHeartbeatReply: unexpected heartbeat. Asking for handshake");
        mediator_->requestHandshake();
    }
    heartbeatMonitor_.arm();
}

void AgentCommandHandler::settings_get()
{
    mediator_->handleSettingsGet();
}

void AgentCommandHandler::settings_set(odr::pmx::settings::settings_update update)
{
    mediator_->handleSettingsSet(std::move(update));
}

}  // namespace vq::odr::renderer
