#pragma once

#include "clients/text_input/joycoder_text_keyboard_model.hpp"
#include "device/actions/client_action.hpp"

#include <memory>
#include <utility>

// Drives the on-screen keyboard with the joycoder: a press of a direction
// moves the focus one cell, a turn one cell right (left for no or negative
// steps) whatever its step count, a push types the focused character. Event
// thread.
namespace vq::odr::renderer {

class joycoder_text_keyboard_controller {
public:
    explicit joycoder_text_keyboard_controller(std::shared_ptr<joycoder_text_keyboard_model> model)
        : model_(std::move(model))
    {
    }

    // Whether the action was the keyboard's: presses and turns are, releases
    // and every other action are not.
    bool handle_event(const client_action& action);

private:
    std::shared_ptr<joycoder_text_keyboard_model> model_;
};

}  // namespace vq::odr::renderer
