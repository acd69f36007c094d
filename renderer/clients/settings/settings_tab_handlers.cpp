/*
 * Handles the controls of the General, Licence and Usage Data tabs. The General tab runs two
 * dialogs through flags in the shared view state, and the meaning of buttons 7 and 8 follows from
 * which flag is set. Scrolling and licence changes are posted to the screen's model, while
 * switches go to the settings model with a notification. Accumulators used for relative movement
 * are put back to 0 after a step; the usage-data switch instead keeps its position and is loaded
 * on touch.
 */
#include "clients/settings/settings_tab_handlers.hpp"

#include "base/system/system.hpp"
#include "qml/screen/device_display_model.hpp"
#include "settings/application_data_deletion.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer {
namespace {

constexpr std::uint8_t first_encoder = 1;
constexpr std::uint8_t last_encoder = 8;
constexpr std::uint8_t experimental_button = 6;
constexpr std::uint8_t cancel_button = 7;
// The same button opens the reset dialog and confirms whichever dialog is open.
constexpr std::uint8_t confirm_button = 8;

}  // namespace

// The deletion comes first, so when false comes back the data has been deleted already; confirm
// relies on that when it puts the defaults into the model.
bool reset_and_reboot()
{
    deleteApplicationData();
    deleteCacheAndCrashdumps();
    return vq::system::reboot();
}

settings_client_general_tab_event_handler::settings_client_general_tab_event_handler(
    std::shared_ptr<odr::pmx::settings::settings_model> settings, std::shared_ptr<AbstractDeviceDisplayController> display,
    std::shared_ptr<settings_page_view_state_model> view,
    std::shared_ptr<abstract_settings_device_specific_delegate> delegate, factory_reset_function reset)
    : abstract_settings_client_tab_event_handler(std::move(settings), std::move(display), std::move(view),
                                                 std::move(delegate)),
      reset_(std::move(reset))
{
}

// Scrolling stops while the reset dialog is open.
void settings_client_general_tab_event_handler::handle(const client_actions::erp_event& event)
{
    if (event.encoder != last_encoder || view_->reset_dialog_open) {
        return;
    }
    if (const auto index = scroll_.accumulate(event.delta)) {
        const auto amount = static_cast<float>(*index);
        display_->updateDeviceModel(
            [amount](DeviceDisplayModel& model) { model.settings()->generalSettingsModel()->requestScroll(amount); });
        // The index serves only as a direction, -1 or 1. Left at 1, a further turn the same way
        // would meet the end of the range and yield nothing.
        scroll_.index = 0;
    }
}

void settings_client_general_tab_event_handler::handle_display_button(const client_actions::display_button& event)
{
    if (!event.pressed) {
        refresh_leds();
        return;
    }
    settings_page_view_state_model& view = *view_;
    switch (event.button) {
    case experimental_button: {
        // Needs Shift and no open dialog, so the two dialogs are never open together.
        if (view.reset_dialog_open || view.experimental_dialog_open || !delegate_->shift_held()) {
            return;
        }
        auto& data = settings_->data();
        // Switching off needs no warning and leaves the view state untouched; switching on only
        // opens the dialog, and the setting changes in confirm.
        if (data.experimental_features_enabled) {
            data.experimental_features_enabled = false;
            settings_->notify_model_changed();
        } else {
            view.experimental_dialog_open = true;
            update_view_state_model();
        }
        refresh_leds();
        return;
    }
    case cancel_button:
        if (view.reset_dialog_open) {
            view.reset_dialog_open = false;
        } else if (view.experimental_dialog_open) {
            view.experimental_dialog_open = false;
        } else {
            // With no dialog open there is nothing to cancel, and neither screen nor LEDs are
            // updated.
            return;
        }
        break;
    case confirm_button:
        confirm();
        break;
    default:
        return;
    }
    update_view_state_model();
    refresh_leds();
}

// Button 8 takes one of three steps: perform the reset, switch the experimental features on, or,
// with no dialog open, ask for the reset. The open dialogs are tested first, so the first press
// can never reset.
void settings_client_general_tab_event_handler::confirm()
{
    settings_page_view_state_model& view = *view_;
    if (view.reset_dialog_open) {
        if (!reset_()) {
            // The device goes on without its settings files: it shows and
            // uses what a start without them would.
            spdlog::error("Factory reset: the reboot failed; the device defaults are in effect");
            settings_->data() = odr::pmx::settings::make_default_settings_model_data();
            settings_->notify_model_changed();
        }
        // Closed whether or not the reset worked, so a failed one has to be asked for again.
        view.reset_dialog_open = false;
    } else if (view.experimental_dialog_open) {
        settings_->data().experimental_features_enabled = true;
        settings_->notify_model_changed();
        view.experimental_dialog_open = false;
    } else {
        view.reset_dialog_open = true;
    }
}

// The argument is not needed: the button handler asks the delegate for Shift when button 6 is
// pressed.
void settings_client_general_tab_event_handler::handle_shift(bool)
{
    refresh_leds();
}

void settings_client_general_tab_event_handler::refresh_leds()
{
    if (delegate_) {
        delegate_->refresh_leds();
    }
}

// Only the display is set; settings_, view_ and delegate_ are empty in this handler.
settings_client_license_tab_event_handler::settings_client_license_tab_event_handler(
    std::shared_ptr<AbstractDeviceDisplayController> display)
    : abstract_settings_client_tab_event_handler(nullptr, std::move(display), nullptr, nullptr)
{
}

void settings_client_license_tab_event_handler::handle(const client_actions::erp_event& event)
{
    if (event.encoder == first_encoder) {
        if (const auto index = selector_.accumulate(event.delta)) {
            // From 0 a step can only reach 1 or -1. A fast turn worth several steps ends at the
            // same limit, so it still moves a single licence.
            const bool forward = *index > 0;
            display_->updateDeviceModel([forward](DeviceDisplayModel& model) {
                LicenseModel& licenses = *model.settings()->licenseModel();
                if (forward) {
                    licenses.nextLicense();
                } else {
                    licenses.previousLicense();
                }
            });
            selector_.index = 0;
        }
    } else if (event.encoder == last_encoder) {
        if (const auto index = scroll_.accumulate(event.delta)) {
            const auto amount = static_cast<float>(*index);
            display_->updateDeviceModel(
                [amount](DeviceDisplayModel& model) { model.settings()->licenseModel()->scrollBy(amount); });
            scroll_.index = 0;
        }
    }
}

// Works on the settings alone; display_, view_ and delegate_ are empty.
settings_client_usage_data_tab_event_handler::settings_client_usage_data_tab_event_handler(
    std::shared_ptr<odr::pmx::settings::settings_model> settings)
    : abstract_settings_client_tab_event_handler(std::move(settings), nullptr, nullptr, nullptr)
{
}

void settings_client_usage_data_tab_event_handler::handle(const client_actions::erp_event& event)
{
    if (event.encoder != first_encoder) {
        return;
    }
    if (const auto index = switch_.accumulate(event.delta)) {
        // The range is 0 to 1, so one step up switches tracking on and one step down switches it
        // off; turning further the same way changes nothing.
        settings_->data().usage_data_tracking_enabled = *index != 0;
        settings_->notify_usage_data_tracking_changed();
    }
}

void settings_client_usage_data_tab_event_handler::handle_touch(const client_actions::erp_touch_event& event)
{
    if (event.encoder == first_encoder && event.touched) {
        switch_.index = settings_->get_data().usage_data_tracking_enabled ? 1 : 0;
        // Drops the part of a step left from an earlier turn, so it cannot add to the next one.
        switch_.remainder = 0.0F;
    }
}

}  // namespace vq::odr::renderer
