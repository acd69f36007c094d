/*
 * Keeps at most one instance in charge of the key lights by comparing the model's control target
 * with the stored owner, releasing the old one and only then handing over to the new one. Without
 * a target the device is sent an empty key-glow model. owner_ has a meaning only while owned_ is
 * true.
 */
#include "device/global_state/global_keyglow_handler.hpp"

#include "device/global_state/focus_clients.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer::pmx {

namespace {

std::shared_ptr<abstract_instance_client> find_instance(const focus_switcher& focus, client_odr_client_name name)
{
    return std::dynamic_pointer_cast<abstract_instance_client>(focus.find_client(name));
}

}  // namespace

global_keyglow_handler::global_keyglow_handler(std::shared_ptr<global_state_model> model,
                                               std::shared_ptr<device_communicator> device, const focus_switcher& focus)
    : model_(std::move(model)), device_(std::move(device)), focus_(&focus)
{
}

void global_keyglow_handler::release_owner()
{
    if (!owned_) {
        return;
    }
    // The old owner may no longer be found by the focus switcher; then there is nobody to tell and
    // only the flag is cleared.
    if (const auto previous = find_instance(*focus_, owner_)) {
        previous->set_keyglow_owner(false);
    }
    owned_ = false;
}

void global_keyglow_handler::update_focused_client()
{
    const auto target = model_->control_target();
    if (!target) {
        release_owner();
        device_->handle_action(actions::device_actions::set_odr_model{vq::symbol("keyglow"), {}});
        return;
    }
    if (owned_ && owner_ == *target) {
        return;
    }
    release_owner();
    const auto instance = find_instance(*focus_, *target);
    if (!instance) {
        spdlog::error("global_keyglow_handler::update_focused_client: Could not get instance client pointer");
        return;
    }
    // The instance hands its key-glow model to the device itself.
    instance->set_keyglow_owner(true);
    // Recorded only after the handover, so a target that was not found leaves no owner and the
    // next call tries again.
    owner_ = *target;
    owned_ = true;
}

}  // namespace vq::odr::renderer::pmx
