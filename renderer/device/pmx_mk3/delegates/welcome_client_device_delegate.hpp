/*
 * Declares the welcome page's delegate, which joins the page's refresh interface with the helper
 * that answers questions about held buttons and touched encoders.
 */
#pragma once

#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/leds/led_hardware_controller.hpp"
#include "device/pmx_mk3/delegates/pmx_delegate_state_helper.hpp"

#include <memory>

namespace vq::odr::renderer::pmx_mk3 {

// The welcome page turns the whole ring off and touches no other LED.
class welcome_client_device_delegate final : public abstract_welcome_device_specific_delegate,
                                             public pmx_delegate_state_helper {
public:
    welcome_client_device_delegate(std::shared_ptr<abstract_led_hardware_controller> leds,
                                   std::shared_ptr<const button_states> buttons,
                                   std::shared_ptr<const erp_touch_state> touches);

    // Sends the same lights whatever is held or touched.
    void refresh_leds() override;

private:
    // Shared, so the controller lives at least as long as the delegate.
    std::shared_ptr<abstract_led_hardware_controller> leds_;
};

}  // namespace vq::odr::renderer::pmx_mk3
