#pragma once

#include "device/focus/device_communicator.hpp"
#include "device/focus/focus_switcher.hpp"
#include "device/global_state/global_state_model.hpp"

#include <memory>

// Gives the key lights above the keys to the instance client that takes the
// keyboard's controls (the model's control target) and takes them away when
// there is none, so that the device falls back to its own key glow. The
// previous owner always lets go before the next one takes them. Event
// thread.
namespace vq::odr::renderer::pmx {

class global_keyglow_handler {
public:
    global_keyglow_handler(std::shared_ptr<global_state_model> model, std::shared_ptr<device_communicator> device,
                           const focus_switcher& focus);

    // After the focused client or the active instance changed.
    void update_focused_client();

    // The instance that holds the key lights.
    std::optional<client_odr_client_name> owner() const
    {
        return owned_ ? std::optional(owner_) : std::nullopt;
    }

private:
    void release_owner();

    std::shared_ptr<global_state_model> model_;
    std::shared_ptr<device_communicator> device_;
    const focus_switcher* focus_;
    client_odr_client_name owner_;
    bool owned_ = false;
};

}  // namespace vq::odr::renderer::pmx
