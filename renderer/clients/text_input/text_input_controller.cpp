/*
 * Translates presses of the screen buttons into edits of the running entry, or into its end, and
 * reports whether the event was taken.
 */
#include "clients/text_input/text_input_controller.hpp"

#include <variant>

namespace vq::odr::renderer {

bool text_input_controller::handle_event(const client_action& action)
{
    const auto* button = std::get_if<client_actions::display_button>(&action);
    if (!model_->is_active() || button == nullptr) {
        return false;
    }
    if (!button->pressed) {
        return true;
    }
    switch (button->button) {
    case 1:
        // Goes through the keyboard, so its observers hear the space like any typed character; the
        // entry appends it as one of them.
        keyboard_->enter_character(U' ');
        break;
    case 2:
        // An empty text has nothing to lose, so no change is told.
        if (!model_->text().empty()) {
            model_->erase_last_character();
        }
        break;
    case 3:
        if (!model_->text().empty()) {
            model_->clear();
        }
        break;
    case 7:
        model_->cancel();
        break;
    case 8:
        model_->commit();
        break;
    default:
        break;
    }
    return true;
}

}  // namespace vq::odr::renderer
