#pragma once

#include "clients/settings/settings_tab_event_handler.hpp"
#include "clients/utilities/erp_delta_accumulator.hpp"

#include <functional>
#include <memory>

// The handlers of the settings page's General, Licence and Usage Data tabs.
// Event thread.
namespace vq::odr::renderer {

// Erases the settings and caches and reboots; false when the reboot failed.
using factory_reset_function = std::function<bool()>;

// The real one: deleteApplicationData, deleteCacheAndCrashdumps, then
// vq::system::reboot.
bool reset_and_reboot();

// Scrolls the device information with encoder 8; "Reset" asks for a factory
// reset and a second press performs it; Shift + "Experimental" switches the
// experimental features on behind a warning and off at once.
class settings_client_general_tab_event_handler final : public abstract_settings_client_tab_event_handler {
public:
    settings_client_general_tab_event_handler(std::shared_ptr<odr::pmx::settings::settings_model> settings,
                                              std::shared_ptr<AbstractDeviceDisplayController> display,
                                              std::shared_ptr<settings_page_view_state_model> view,
                                              std::shared_ptr<abstract_settings_device_specific_delegate> delegate,
                                              factory_reset_function reset = reset_and_reboot);

    void handle(const client_actions::erp_event& event) override;
    void handle_display_button(const client_actions::display_button& event) override;
    void handle_shift(bool pressed) override;

private:
    void confirm();
    void refresh_leds();

    erp_delta_accumulator scroll_ = erp_delta_accumulator::fine(-1, 1);
    factory_reset_function reset_;
};

// Encoder 1 moves one licence per event; encoder 8 scrolls the text.
class settings_client_license_tab_event_handler final : public abstract_settings_client_tab_event_handler {
public:
    explicit settings_client_license_tab_event_handler(std::shared_ptr<AbstractDeviceDisplayController> display);

    void handle(const client_actions::erp_event& event) override;

private:
    erp_delta_accumulator selector_ = erp_delta_accumulator::coarse(-1, 1);
    erp_delta_accumulator scroll_ = erp_delta_accumulator::fine(-1, 1);
};

// Encoder 1 switches the usage-data tracking.
class settings_client_usage_data_tab_event_handler final : public abstract_settings_client_tab_event_handler {
public:
    explicit settings_client_usage_data_tab_event_handler(std::shared_ptr<odr::pmx::settings::settings_model> settings);

    void handle(const client_actions::erp_event& event) override;
    void handle_touch(const client_actions::erp_touch_event& event) override;

private:
    erp_delta_accumulator switch_ = erp_delta_accumulator::coarse(0, 1);
};

}  // namespace vq::odr::renderer
