#pragma once

#include "app/core/abstract_device_display_controller.hpp"
#include "clients/text_input/joycoder_text_keyboard_model.hpp"

#include <memory>
#include <utility>

// The on-screen keyboard's focus to the screen: each move posts one GUI-thread
// job that moves the keyboard view's focus and gives the text input page the
// focused character for the screen reader. Typed characters are the text
// entry's business. The client manager creates it with the keyboard.
namespace vq::odr::renderer {

class DeviceDisplayJoycoderKeyboardObserver final : public joycoder_text_keyboard_observer {
public:
    DeviceDisplayJoycoderKeyboardObserver(std::shared_ptr<AbstractDeviceDisplayController> display,
                                          std::shared_ptr<joycoder_text_keyboard_model> keyboard)
        : display_(std::move(display)), keyboard_(std::move(keyboard))
    {
    }

    void character_entered(char32_t /*character*/) override {}
    void focus_changed() override;

private:
    std::shared_ptr<AbstractDeviceDisplayController> display_;
    std::shared_ptr<joycoder_text_keyboard_model> keyboard_;
};

// Fills the screen's keyboard view with the keyboard's cells; the focus stays.
void showKeyboardCells(AbstractDeviceDisplayController& display, const joycoder_text_keyboard_model& keyboard);

}  // namespace vq::odr::renderer
