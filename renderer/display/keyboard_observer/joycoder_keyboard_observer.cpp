/*
 * Feeds the screen's keyboard in two ways: the cells as one whole list, and focus moves that touch
 * both the keyboard view and the text input page.
 */
#include "display/keyboard_observer/joycoder_keyboard_observer.hpp"

#include "qml/screen/device_display_model.hpp"

namespace vq::odr::renderer {

void DeviceDisplayJoycoderKeyboardObserver::focus_changed()
{
    // Index and character are read together before the job is posted, so a later move can't mix
    // into it.
    display_->updateDeviceModel([index = static_cast<int>(keyboard_->focus_index()),
                                 character = keyboard_->focused_character()](DeviceDisplayModel& model) {
        model.keyboard()->setFocus(index);
        model.textInput()->setFocusedCharacter(character);
    });
}

void showKeyboardCells(AbstractDeviceDisplayController& display, const joycoder_text_keyboard_model& keyboard)
{
    // The job is mutable so that it can move its own copy of the cells out; it can deliver them
    // only once.
    display.updateDeviceModel(
        [cells = keyboard.cells(), columns = static_cast<int>(keyboard.columns())](DeviceDisplayModel& model) mutable {
            model.keyboard()->setKeys(std::move(cells), columns);
        });
}

}  // namespace vq::odr::renderer
