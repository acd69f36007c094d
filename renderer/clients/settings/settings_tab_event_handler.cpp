/*
 * Holds what the tabs share: the references they work on and the way the page's view state reaches
 * the screen as one packed number.
 */
#include "clients/settings/settings_tab_event_handler.hpp"

#include "qml/screen/device_display_model.hpp"

#include <utility>

namespace vq::odr::renderer {

std::uint32_t pack_settings_view_state(const settings_page_view_state_model& view)
{
    // The General tab, 3, with the reset dialog open packs to 3 + 65536 = 65539.
    return static_cast<std::uint32_t>(view.tab) | (view.restart_dialog_open ? 1U << 8U : 0U) |
           (view.reset_dialog_open ? 1U << 16U : 0U) | (view.experimental_dialog_open ? 1U << 24U : 0U);
}

abstract_settings_client_tab_event_handler::abstract_settings_client_tab_event_handler(
    std::shared_ptr<odr::pmx::settings::settings_model> settings, std::shared_ptr<AbstractDeviceDisplayController> display,
    std::shared_ptr<settings_page_view_state_model> view,
    std::shared_ptr<abstract_settings_device_specific_delegate> delegate)
    : settings_(std::move(settings)), display_(std::move(display)), view_(std::move(view)),
      delegate_(std::move(delegate))
{
}

void abstract_settings_client_tab_event_handler::update_view_state_model()
{
    // A tab built without a display or view state posts nothing.
    if (!display_ || !view_) {
        return;
    }
    // Packed before posting, so the job carries a copy and never reads view_ from the GUI thread.
    const std::uint32_t packed = pack_settings_view_state(*view_);
    display_->updateDeviceModel([packed](DeviceDisplayModel& model) { model.settings()->setViewState(packed); });
}

}  // namespace vq::odr::renderer
