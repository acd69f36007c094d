#pragma once

#include "device/actions/client_action.hpp"
#include "device/focus/device_client.hpp"
#include "device/focus/focus_switcher.hpp"
#include "device/global_state/focus_clients.hpp"
#include "device/global_state/global_state_model.hpp"

#include <memory>

namespace vq::odr::renderer {
class abstract_global_state_device_specific_delegate;
}

// The joycoder's secondary focus: settings, MIDI templates or tempo while
// that page is focused, else the DAW control client while a DAW is there,
// else Mackie Control, whatever page holds the main focus. Held by the
// global state client, which routes the joycoder's actions through it. A
// client that has not joined is skipped. Event thread.
namespace vq::odr::renderer::pmx {

class global_joycoder_handler {
public:
    global_joycoder_handler(std::shared_ptr<global_state_model> model, global_clients clients,
                            std::shared_ptr<abstract_global_state_device_specific_delegate> delegate);

    // The old owner hears of the release and the ring is reset before the
    // new owner hears of the acquisition.
    void update_joycoder_secondary_focus();
    // One of the joycoder's seven kinds of action; always consumed.
    bool route(const client_action& action, const focus_switcher& focus);

    const std::shared_ptr<device_client>& owner() const { return owner_; }

private:
    std::shared_ptr<device_client> target() const;

    std::shared_ptr<global_state_model> model_;
    global_clients clients_;
    std::shared_ptr<abstract_global_state_device_specific_delegate> delegate_;
    std::shared_ptr<device_client> owner_;
};

// Whether the action is one of the joycoder's.
bool is_joycoder_action(client_action_kind kind);

}  // namespace vq::odr::renderer::pmx
