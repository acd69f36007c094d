#pragma once

#include "base/system/system.hpp"
#include "clients/settings/settings_hardware_tab.hpp"
#include "clients/settings/settings_keybed_tab.hpp"
#include "clients/settings/settings_page_view_state_model.hpp"
#include "clients/settings/settings_tab_handlers.hpp"
#include "clients/text_input/joycoder_text_keyboard_controller.hpp"
#include "clients/text_input/text_input_controller.hpp"
#include "clients/text_input/text_input_model.hpp"
#include "device/focus/device_client.hpp"

#include <memory>

namespace vq::odr::renderer {

// The client of the settings page: screen buttons 1 and 2 move between the
// tabs, the Settings button leaves the page, and every other action goes to
// the handler of the tab shown. The tabs change the settings model in place
// and notify it; its observers store the settings and update the device and
// the screen. The page keeps the focus while the reboot dialog is open.
// While a text entry runs, the on-screen keyboard and the entry's screen
// buttons take the actions first; the entry is shown on the text input page
// and ends when the page loses the focus. Event thread.
class settings_client final : public odr_client {
public:
    settings_client(std::shared_ptr<AbstractDeviceDisplayController> display,
                    std::shared_ptr<odr::pmx::settings::settings_model> settings,
                    std::shared_ptr<models::fluxplay_engine_model> engines,
                    std::shared_ptr<joycoder_text_keyboard_model> keyboard,
                    std::shared_ptr<joycoder_text_keyboard_controller> keyboard_controller,
                    pmx::pmx_device_specific_delegate_factory& factory,
                    factory_reset_function reset = reset_and_reboot,
                    settings_client_hardware_tab_event_handler::reboot_function reboot = vq::system::reboot);
    ~settings_client() override;

    // "settings".
    static client_odr_client_name client_name();

    void handle_client_action(const client_action& action, bool focused) override;
    bool handle_unfocused_action(const client_action& action) override;
    bool can_acquire_focus() const override { return true; }
    bool can_release_focus() const override { return !view_->restart_dialog_open; }
    void focus_acquired() override;
    void focus_released() override;

    const settings_page_view_state_model& view_state() const { return *view_; }
    // The page's text entry: an entry begun on it is typed on the on-screen
    // keyboard.
    text_input_model& text_input() { return *textInput_; }
    void switch_tab(settings_tab tab);

private:
    class settings_text_input_observer;

    // Screen buttons 1 and 2: true when the action was one of them.
    bool handle_tab_navigation(const client_action& action);
    abstract_settings_client_tab_event_handler* current_tab();

    std::shared_ptr<odr::pmx::settings::settings_model> settings_;
    // No tab starts a text entry; the delegate lights the page from it.
    std::shared_ptr<text_input_model> textInput_;
    text_input_controller textInputController_;
    std::shared_ptr<joycoder_text_keyboard_controller> keyboard_;
    std::shared_ptr<AbstractDeviceDisplayController> display_;
    std::shared_ptr<settings_page_view_state_model> view_ = std::make_shared<settings_page_view_state_model>();
    std::shared_ptr<abstract_settings_device_specific_delegate> delegate_;
    std::shared_ptr<settings_text_input_observer> textInputObserver_;
    settings_client_hardware_tab_event_handler hardware_;
    settings_client_keybed_tab_event_handler keybed_;
    settings_client_general_tab_event_handler general_;
    settings_client_license_tab_event_handler license_;
    settings_client_usage_data_tab_event_handler usageData_;
    bool joycoderSecondaryFocus_ = false;
};

}  // namespace vq::odr::renderer
