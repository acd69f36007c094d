#pragma once

#include "device/delegates/pmx_device_specific_delegate_factory.hpp"
#include "device/leds/led_hardware_controller.hpp"
#include "device/pmx_mk3/button_states.hpp"
#include "device/pmx_mk3/delegates/tempo_config_client_device_delegate.hpp"
#include "device/pmx_mk3/delegates/welcome_client_device_delegate.hpp"
#include "device/pmx_mk3/erp_touch_state.hpp"

#include <memory>
#include <utility>

namespace vq::odr::renderer::pmx_mk3 {

// This keyboard's delegate factory: the delegates it makes share the held
// buttons, the touched encoders and the LED hardware controller.
class controller_factory final : public pmx::pmx_device_specific_delegate_factory {
public:
    controller_factory(std::shared_ptr<const button_states> buttons,
                       std::shared_ptr<pmx_mk3::led_hardware_controller> leds,
                       std::shared_ptr<const erp_touch_state> touches)
        : buttons_(std::move(buttons)), leds_(std::move(leds)), touches_(std::move(touches))
    {
    }

    std::shared_ptr<abstract_led_hardware_controller> led_hardware_controller() const override { return leds_; }
    std::unique_ptr<abstract_welcome_device_specific_delegate> create_welcome_delegate(
        const std::shared_ptr<AbstractDeviceDisplayController>& /*display*/) override
    {
        return std::make_unique<welcome_client_device_delegate>(leds_, buttons_, touches_);
    }
    std::unique_ptr<abstract_tempo_config_device_specific_delegate> create_tempo_delegate() override
    {
        return std::make_unique<tempo_config_client_device_delegate>(leds_, buttons_, touches_);
    }

    const std::shared_ptr<const button_states>& buttons() const { return buttons_; }
    const std::shared_ptr<const erp_touch_state>& touches() const { return touches_; }

private:
    std::shared_ptr<const button_states> buttons_;
    std::shared_ptr<pmx_mk3::led_hardware_controller> leds_;
    std::shared_ptr<const erp_touch_state> touches_;
};

}  // namespace vq::odr::renderer::pmx_mk3
