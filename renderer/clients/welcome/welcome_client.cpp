/*
 * Shows the welcome page whenever the client takes the focus: the device's delegate refreshes the
 * LEDs, then the display model switches page. Both helpers are secured at construction, so the
 * focus handling uses them without a check.
 */
#include "clients/welcome/welcome_client.hpp"

#include "app/core/abstract_device_display_controller.hpp"
#include "qml/screen/device_display_model.hpp"

#include <stdexcept>

namespace vq::odr::renderer {

// The factory gets display_ because the parameter has been moved from by then, which relies on
// display_ being declared before delegate_.
welcome_client::welcome_client(std::shared_ptr<AbstractDeviceDisplayController> display,
                               pmx::pmx_device_specific_delegate_factory& factory)
    : odr_client(client_name(), factory), display_(std::move(display)), delegate_(factory.create_welcome_delegate(display_))
{
    // Covers a null display as well as a factory that returned no delegate.
    if (!display_ || !delegate_) {
        throw std::invalid_argument("welcome_client: needs a display controller and a delegate");
    }
}

welcome_client::~welcome_client() = default;

client_odr_client_name welcome_client::client_name()
{
    static const client_odr_client_name name(vq::symbol("welcome"));
    return name;
}

void welcome_client::handle_client_action(const client_action& /*action*/, bool /*focused*/) {}

void welcome_client::focus_acquired()
{
    delegate_->refresh_leds();
    display_->updateDeviceModel([](DeviceDisplayModel& model) { model.setActivePage(welcome_page); });
}

}  // namespace vq::odr::renderer
