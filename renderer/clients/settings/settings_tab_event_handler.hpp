#pragma once

#include "app/core/abstract_device_display_controller.hpp"
#include "clients/settings/settings_page_view_state_model.hpp"
#include "device/actions/client_action.hpp"
#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "models/settings/settings_model.hpp"

#include <cstdint>
#include <memory>

// The settings page's tabs each handle the controls the settings client
// passes on while the tab is shown. Event thread; the screen is reached only
// through jobs posted to the GUI thread.
namespace vq::odr::renderer {

// The view state as the settings page model takes it: byte 0 the tab, byte 1
// the reboot dialog, byte 2 the factory-reset dialog, byte 3 the
// experimental-features dialog.
std::uint32_t pack_settings_view_state(const settings_page_view_state_model& view);

class abstract_settings_client_tab_event_handler {
public:
    // Any reference may be empty when the tab does not need it.
    abstract_settings_client_tab_event_handler(std::shared_ptr<odr::pmx::settings::settings_model> settings,
                                               std::shared_ptr<AbstractDeviceDisplayController> display,
                                               std::shared_ptr<settings_page_view_state_model> view,
                                               std::shared_ptr<abstract_settings_device_specific_delegate> delegate);
    virtual ~abstract_settings_client_tab_event_handler() = default;
    abstract_settings_client_tab_event_handler(const abstract_settings_client_tab_event_handler&) = delete;
    abstract_settings_client_tab_event_handler& operator=(const abstract_settings_client_tab_event_handler&) = delete;

    virtual void handle(const client_actions::erp_event&) {}
    virtual void handle_touch(const client_actions::erp_touch_event&) {}
    virtual void handle_display_button(const client_actions::display_button&) {}
    virtual void handle_joycoder_left(bool) {}
    virtual void handle_joycoder_right(bool) {}
    virtual void handle_midi_button(bool) {}
    virtual void handle_shift(bool) {}

protected:
    // Hands the packed view state to the settings page model.
    void update_view_state_model();

    const std::shared_ptr<odr::pmx::settings::settings_model> settings_;
    const std::shared_ptr<AbstractDeviceDisplayController> display_;
    const std::shared_ptr<settings_page_view_state_model> view_;
    const std::shared_ptr<abstract_settings_device_specific_delegate> delegate_;
};

}  // namespace vq::odr::renderer
