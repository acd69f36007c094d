#pragma once

#include "app/parser/abstract_parser_renderer_mediator.hpp"
#include "device/agent/agent_heartbeat_monitor.hpp"
#include "protocol/device/device.hpp"

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

// The renderer's handling of the agent's commands: the device endpoint with
// the commands handed on to the parser mediator, which runs them on the
// threads that own their targets. Runs on the IntercoreIO thread, where the
// transport delivers the messages. The commands that no part of the renderer
// takes yet keep the endpoint's logging defaults.
namespace vq::odr::renderer {

class AgentCommandHandler final : public protocol::pmx::device {
public:
    // The protocol version and the asset space that the device announces.
    static constexpr semver::version device_protocol_version{2, 4, 0, semver::prerelease::none, 0};
    static constexpr std::uint64_t total_asset_space = 104857600;

    AgentCommandHandler(boost::asio::io_context& intercoreLoop, std::shared_ptr<AbstractParserRendererMediator> mediator,
                        std::chrono::steady_clock::duration heartbeatTimeout = AgentHeartbeatMonitor::default_timeout);

    // The texts of the handshake reply; empty until set. Before the link starts.
    void setDeviceInfo(std::string_view rendererVersion, std::string_view lumerosVersion,
                       std::string_view firmwareVersion, std::string_view modelName);

    // Registers the handshake's names, then sets the clock from it (so that a
    // handshake that fails sets nothing), tells the mediator, replies and
    // starts supervising the heartbeat unless the handshake disabled that. A
    // clock text longer than 512 characters refuses the whole handshake
    // (std::length_error).
    void handshake(protocol::pmx::handshake record) override;
    // Keeps the registry: the ids of the last handshake stay valid.
    void goodbye() override;
    // A heartbeat while nobody supervises asks the agent for a handshake.
    void agent_heartbeat() override;
    void settings_get() override;
    void settings_set(odr::pmx::settings::settings_update update) override;

private:
    std::shared_ptr<AbstractParserRendererMediator> mediator_;
    AgentHeartbeatMonitor heartbeatMonitor_;
    bool heartbeatValidationDisabled_ = false;
    std::string rendererVersion_;
    std::string lumerosVersion_;
    std::string firmwareVersion_;
    std::string modelName_;
};

}  // namespace vq::odr::renderer
