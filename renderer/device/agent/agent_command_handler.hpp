#pragma once

#include "app/core/abstract_parser_renderer_mediator.hpp"
#include "device/agent/agent_heartbeat_monitor.hpp"
#include "protocol/device/device.hpp"
#include "protocol/device/instance_commands.hpp"

#include <boost/asio/io_context.hpp>

#include <memory>
#include <string>
#include <string_view>

// The renderer's handling of the agent's commands: the device endpoint with
// the commands handed on to the parser mediator, which runs them on the
// threads that own their targets. Runs on the IntercoreIO thread, where the
// transport delivers the messages. The client, notification, asset and
// accessibility commands keep the endpoint's info line; the two update-
// property commands and the track-property command are only logged.
//
// A request is answered as soon as its operation returns, before its work
// has run on the thread it was handed to: the agent relies on that.
namespace vq::odr::renderer {

class AgentCommandHandler final : public protocol::pmx::device {
public:
    // The asset space that the device announces.
    static constexpr std::uint64_t total_asset_space = 104857600;

    // Supervises the heartbeat on the steady clock.
    AgentCommandHandler(boost::asio::io_context& intercoreLoop, std::shared_ptr<AbstractParserRendererMediator> mediator);
    // Supervises the heartbeat with the given deadline on the IntercoreIO loop.
    AgentCommandHandler(boost::asio::io_context& intercoreLoop, std::shared_ptr<AbstractParserRendererMediator> mediator,
                        std::unique_ptr<deadline_timer> heartbeatTimer);

    // The texts of the handshake reply (kept as copies); empty until set.
    // Before the link starts.
    void set_versions(std::string_view rendererVersion, std::string_view lumerosVersion,
                      std::string_view firmwareVersion, std::string_view modelName);
    // The coprocessor reported the USB host coming or going; a lost host
    // ends the agent's connection as a goodbye does. Event thread.
    void set_host_connected(bool connected) { mediator_->handleHostConnectionChanged(connected); }

    // Registers the handshake's names, then sets the clock from it (so that a
    // handshake that fails sets nothing), tells the mediator, replies and
    // starts supervising the heartbeat unless the handshake disabled that. A
    // clock text longer than 512 characters refuses the whole handshake
    // (std::length_error).
    void handshake(protocol::pmx::handshake record) override;
    // Keeps the registry: the ids of the last handshake stay valid. Also
    // called on other threads (a lost USB host): the heartbeat supervision is
    // then stopped on the IntercoreIO thread.
    void goodbye() override;
    // A heartbeat while nobody supervises asks the agent for a handshake.
    void agent_heartbeat() override;
    void show_global_notification(models::global_notification notification) override;
    void show_client_notification(client_odr_client_name client, models::client_notification notification) override;
    void add_instance(client_odr_client_name client, instance_info info) override;
    void remove_instance(client_odr_client_name client) override;
    void set_focus(client_odr_client_name client) override;
    void release_focus(client_odr_client_name client) override;
    // Go to the asset cache on this thread; dropped while there is none. An
    // asset larger than the announced space is refused.
    void assets_add(protocol::device_asset_id id, std::span<const std::byte, 32> checksum,
                    std::span<const std::byte> data) override;
    void assets_remove(protocol::device_asset_id id) override;
    void assets_reset() override;

    // The commands for one plug-in instance: each becomes a job that owns
    // its argument and runs on that instance's client on the Event thread.
    // mixer_model_update_track_property changes nothing and is logged; the
    // meter pairs are copied out of the message.
    VQ_PMX_INSTANCE_COMMANDS(VQ_PMX_OVERRIDE_COMMAND)

    void settings_get() override;
    void settings_set(odr::pmx::settings::settings_update update) override;
    void system_command(system::system_command command) override;
    void accessibility_set_status(protocol::accessibility_status status) override;
    void midi_template_transfer_response(protocol::midi_template_transfer_event event) override;

private:
    boost::asio::io_context& intercoreLoop_;
    std::shared_ptr<AbstractParserRendererMediator> mediator_;
    AgentHeartbeatMonitor heartbeatMonitor_;
    bool heartbeatValidationDisabled_ = false;
    std::string rendererVersion_;
    std::string lumerosVersion_;
    std::string firmwareVersion_;
    std::string modelName_;
};

}  // namespace vq::odr::renderer
