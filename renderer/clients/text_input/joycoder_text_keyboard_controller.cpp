#include "clients/text_input/joycoder_text_keyboard_controller.hpp"

#include <variant>

namespace vq::odr::renderer {

bool joycoder_text_keyboard_controller::handle_event(const client_action& action)
{
    const auto pressed = [](const auto& button, auto move) {
        if (button.pressed) {
            move();
        }
        return button.pressed;
    };
    joycoder_text_keyboard_model& model = *model_;
    if (const auto* up = std::get_if<client_actions::joycoder_up_event>(&action)) {
        return pressed(*up, [&model] { model.move_focus_up(); });
    }
    if (const auto* down = std::get_if<client_actions::joycoder_down_event>(&action)) {
        return pressed(*down, [&model] { model.move_focus_down(); });
    }
    if (const auto* left = std::get_if<client_actions::joycoder_left_event>(&action)) {
        return pressed(*left, [&model] { model.move_focus_left(); });
    }
    if (const auto* right = std::get_if<client_actions::joycoder_right_event>(&action)) {
        return pressed(*right, [&model] { model.move_focus_right(); });
    }
    if (const auto* push = std::get_if<client_actions::joycoder_push_event>(&action)) {
        return pressed(*push, [&model] { model.enter_character(model.focused_character()); });
    }
    if (const auto* turn = std::get_if<client_actions::joycoder_encoder_event>(&action)) {
        if (turn->delta > 0) {
            model.move_focus_right();
        } else {
            model.move_focus_left();
        }
        return true;
    }
    return false;
}

}  // namespace vq::odr::renderer
