#pragma once

#include "app/core/abstract_parser_renderer_mediator.hpp"
#include "device/focus/abstract_focus_observer.hpp"
#include "device/focus/device_client.hpp"
#include "device/global_state/client_names.hpp"
#include "device/global_state/global_state_model.hpp"

#include <memory>
#include <utility>

// Keeps the global state model's instance names and focused client in step
// with the focus switcher and tells the agent every focus change
// ("set_focus"). Installed after the on-device clients are registered, so
// only clients registered later count as instances; "welcome" never does.
// Event thread.
namespace vq::odr::renderer {

class OnDeviceFocusObserver final : public abstract_focus_observer {
public:
    OnDeviceFocusObserver(std::shared_ptr<AbstractParserRendererMediator> mediator,
                          std::shared_ptr<pmx::global_state_model> model)
        : mediator_(std::move(mediator)), model_(std::move(model))
    {
    }

    void client_registered(client_odr_client_name name) override
    {
        if (name != client_names().welcome) {
            model_->add_instance_name(name);
        }
    }
    void client_unregistered(client_odr_client_name name) override { model_->remove_instance_name(name); }
    void focus_changed(const std::shared_ptr<device_client>& client) override
    {
        model_->set_focused_client(client->name());
        mediator_->setFocus(client->name());
    }

private:
    std::shared_ptr<AbstractParserRendererMediator> mediator_;
    std::shared_ptr<pmx::global_state_model> model_;
};

}  // namespace vq::odr::renderer
