#pragma once

#include "clients/text_input/joycoder_text_keyboard_model.hpp"
#include "clients/text_input/text_input_model.hpp"
#include "device/actions/client_action.hpp"

#include <memory>
#include <utility>

// The screen buttons of a running text entry: 1 a space, 2 erase the last
// character, 3 clear, 7 cancel, 8 save; 4 to 6 do nothing. Event thread.
namespace vq::odr::renderer {

class text_input_controller {
public:
    text_input_controller(std::shared_ptr<text_input_model> model,
                          std::shared_ptr<joycoder_text_keyboard_model> keyboard)
        : model_(std::move(model)), keyboard_(std::move(keyboard))
    {
    }

    // While an entry runs every screen button is taken (only a press acts);
    // nothing else is, and nothing at all without an entry.
    bool handle_event(const client_action& action);

private:
    std::shared_ptr<text_input_model> model_;
    std::shared_ptr<joycoder_text_keyboard_model> keyboard_;
};

}  // namespace vq::odr::renderer
