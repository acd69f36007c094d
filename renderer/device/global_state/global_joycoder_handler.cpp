/*
 * Picks the client that owns the joycoder beside the main focus and sends the joycoder's actions
 * on. The owner follows from the model's focused client name and its DAW availability, and stays
 * in owner_ until update_joycoder_secondary_focus runs again, so that call has to follow a change
 * of either input before route sees the next action. A focused instance that wants the joycoder
 * takes pushes and encoder turns ahead of the DAW side without ever becoming the owner.
 */
#include "device/global_state/global_joycoder_handler.hpp"

#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/global_state/client_names.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer::pmx {

bool is_joycoder_action(client_action_kind kind)
{
    using enum client_action_kind;
    switch (kind) {
    case joycoder_push_event: case joycoder_up_event: case joycoder_down_event: case joycoder_left_event:
    case joycoder_right_event: case joycoder_encoder_event: case joycoder_touch_event:
        return true;
    default:
        return false;
    }
}

global_joycoder_handler::global_joycoder_handler(std::shared_ptr<global_state_model> model, global_clients clients,
                                                 std::shared_ptr<abstract_global_state_device_specific_delegate> delegate)
    : model_(std::move(model)), clients_(std::move(clients)), delegate_(std::move(delegate))
{
}

std::shared_ptr<device_client> global_joycoder_handler::target() const
{
    const auto focused = model_->focused_client_name();
    const auto& names = client_names();
    // A focused page whose client is null gives null here; it does not fall through to the DAW or
    // Mackie Control client.
    if (focused == names.settings) {
        return clients_.settings;
    }
    if (focused == names.midi_templates) {
        return clients_.midi_templates;
    }
    if (focused == names.tempo_config) {
        return clients_.tempo;
    }
    if (model_->genericdaw_available()) {
        return clients_.dawcontrol;
    }
    return clients_.mcu;
}

void global_joycoder_handler::update_joycoder_secondary_focus()
{
    const auto next = target();
    // Compares pointers, so repeated calls with an unchanged target, null included, send no second
    // release or acquisition.
    if (next == owner_) {
        return;
    }
    spdlog::debug("global_joycoder_handler::update_joycoder_secondary_focus: {}",
                  next ? next->name() : client_odr_client_name());
    const vq::symbol joycoder("joycoder");
    if (owner_) {
        owner_->handle_unfocused_action(client_actions::focus_events_secondary_focus_released{joycoder});
        delegate_->set_ring_available();
    }
    owner_ = next;
    if (owner_) {
        owner_->handle_unfocused_action(client_actions::focus_events_secondary_focus_acquired{joycoder});
    }
}

bool global_joycoder_handler::route(const client_action& action, const focus_switcher& focus)
{
    using enum client_action_kind;
    const auto& names = client_names();
    // These pages own the joycoder only while they are focused, so they get all seven kinds, touch
    // included, as an ordinary client action. Their answer is dropped because the action counts as
    // consumed either way.
    if (owner_ && (owner_->name() == names.settings || owner_->name() == names.midi_templates ||
                   owner_->name() == names.tempo_config)) {
        owner_->handle_client_action(action, true);
        return true;
    }
    const auto kind = static_cast<client_action_kind>(action.index());
    if (kind == joycoder_touch_event) {
        return true;
    }
    if (kind == joycoder_push_event || kind == joycoder_encoder_event) {
        if (model_->focused_client_is_instance()) {
            // The cast is null when no client is focused or it is no instance client; the action
            // then goes on to the DAW side below.
            const auto instance = std::dynamic_pointer_cast<abstract_instance_client>(focus.focused_client());
            if (instance && instance->wants_joycoder()) {
                instance->handle_unfocused_action(action);
                return true;
            }
        }
    }
    const std::shared_ptr<device_client> daw =
        model_->genericdaw_available() ? std::shared_ptr<device_client>(clients_.dawcontrol) : clients_.mcu;
    if (daw) {
        daw->handle_unfocused_action(action);
    } else {
        spdlog::debug("global_joycoder_handler: no DAW client for {}", action);
    }
    return true;
}

}  // namespace vq::odr::renderer::pmx
