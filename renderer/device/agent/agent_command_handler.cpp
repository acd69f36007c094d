#include "device/agent/agent_command_handler.hpp"

#include "board/system/system_clock.hpp"
#include "device/agent/host_protocol_version_check.hpp"

#include <boost/asio/dispatch.hpp>
#include <spdlog/spdlog.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace vq::odr::renderer {

AgentCommandHandler::AgentCommandHandler(boost::asio::io_context& intercoreLoop,
                                         std::shared_ptr<AbstractParserRendererMediator> mediator)
    : AgentCommandHandler(intercoreLoop, std::move(mediator), std::make_unique<steady_deadline_timer>(intercoreLoop))
{
}

AgentCommandHandler::AgentCommandHandler(boost::asio::io_context& intercoreLoop,
                                         std::shared_ptr<AbstractParserRendererMediator> mediator,
                                         std::unique_ptr<deadline_timer> heartbeatTimer)
    : intercoreLoop_(intercoreLoop),
      mediator_(std::move(mediator)),
      heartbeatMonitor_(std::move(heartbeatTimer), [this] { mediator_->handleGoodbye(); })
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
    auto* const cache = mediator_->assetCache();
    handshake_reply({.device_protocol_version = pmx_mk3::device_protocol_version,
                     .total_asset_space = total_asset_space,
                     .assets = cache ? cache->assets() : std::vector<protocol::pmx::handshake_asset>{},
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
    boost::asio::dispatch(intercoreLoop_, [this] {
        if (!heartbeatValidationDisabled_) {
            heartbeatMonitor_.disarm();
        }
    });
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

void AgentCommandHandler::show_global_notification(models::global_notification notification)
{
    device::show_global_notification(notification);
    mediator_->showGlobalNotification(std::move(notification));
}

void AgentCommandHandler::show_client_notification(client_odr_client_name client,
                                                   models::client_notification notification)
{
    device::show_client_notification(client, notification);
    mediator_->showClientNotification(client, std::move(notification));
}

void AgentCommandHandler::add_instance(client_odr_client_name client, instance_info info)
{
    device::add_instance(client, info);
    mediator_->addInstanceClient(client, std::move(info));
}

void AgentCommandHandler::remove_instance(client_odr_client_name client)
{
    device::remove_instance(client);
    mediator_->removeInstanceClient(client);
}

void AgentCommandHandler::set_focus(client_odr_client_name client)
{
    device::set_focus(client);
    mediator_->focusClient(client);
}

void AgentCommandHandler::release_focus(client_odr_client_name client)
{
    device::release_focus(client);
    mediator_->releaseClientFocus(client);
}

void AgentCommandHandler::assets_add(protocol::device_asset_id id, std::span<const std::byte, 32> checksum,
                                     std::span<const std::byte> data)
{
    device::assets_add(id, checksum, data);
    if (auto* const cache = mediator_->assetCache()) {
        cache->add(id, checksum, data);
    }
}

void AgentCommandHandler::assets_remove(protocol::device_asset_id id)
{
    device::assets_remove(id);
    if (auto* const cache = mediator_->assetCache()) {
        cache->remove(id);
    }
}

void AgentCommandHandler::assets_reset()
{
    device::assets_reset();
    if (auto* const cache = mediator_->assetCache()) {
        cache->reset();
    }
}

void AgentCommandHandler::settings_get()
{
    mediator_->handleSettingsGet();
}

void AgentCommandHandler::settings_set(odr::pmx::settings::settings_update update)
{
    mediator_->handleSettingsSet(std::move(update));
}

void AgentCommandHandler::system_command(system::system_command command)
{
    mediator_->handleSystemCommand(command);
}

void AgentCommandHandler::accessibility_set_status(protocol::accessibility_status status)
{
    device::accessibility_set_status(status);
    mediator_->setAccessibilityStatus(status);
}

void AgentCommandHandler::midi_template_transfer_response(protocol::midi_template_transfer_event event)
{
    device::midi_template_transfer_response(event);
    mediator_->handleMidiTemplateTransferResponse(std::move(event));
}

}  // namespace vq::odr::renderer
