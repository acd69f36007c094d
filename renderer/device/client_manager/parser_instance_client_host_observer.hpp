#pragma once

#include "app/core/abstract_parser_renderer_mediator.hpp"
#include "device/client_manager/instance_client_host_observer.hpp"

#include <memory>
#include <span>
#include <utility>

// Sends through the parser mediator, which drops what arrives without an
// agent.
namespace vq::odr::renderer {

class parser_instance_client_host_observer final : public pmx::instance_client_host_observer {
public:
    explicit parser_instance_client_host_observer(std::shared_ptr<AbstractParserRendererMediator> parser)
        : parser_(std::move(parser))
    {
    }

    void plugin_action(client_odr_client_name client, const protocol::plugin_action& action, bool /*focused*/) override
    {
        parser_->sendPluginAction(client, action);
    }
    void plugin_actions(client_odr_client_name client, std::span<const protocol::plugin_action> actions,
                        bool /*focused*/) override
    {
        for (const auto& action : actions) {
            parser_->sendPluginAction(client, action);
        }
    }
    void device_owned_state_changed(client_odr_client_name client,
                                    const odr::pmx::instance::device_owned_instance_client_state_data& state) override
    {
        parser_->setDeviceOwnedInstanceClientState(client, state);
    }

private:
    std::shared_ptr<AbstractParserRendererMediator> parser_;
};

}  // namespace vq::odr::renderer
