#pragma once

#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/leds/led_hardware_controller.hpp"
#include "device/pmx_mk3/delegates/pmx_delegate_state_helper.hpp"

#include <memory>

namespace vq::odr::renderer::pmx_mk3 {

// The tempo page: the ring available, only the eighth screen button, and no
// page or preset steps.
class tempo_config_client_device_delegate final : public abstract_tempo_config_device_specific_delegate,
                                                  public pmx_delegate_state_helper {
public:
    tempo_config_client_device_delegate(std::shared_ptr<abstract_led_hardware_controller> leds,
                                        std::shared_ptr<const button_states> buttons,
                                        std::shared_ptr<const erp_touch_state> touches);

    void refresh_leds() override;
    bool shift_held() const override { return pmx_delegate_state_helper::shift_held(); }

private:
    std::shared_ptr<abstract_led_hardware_controller> leds_;
};

}  // namespace vq::odr::renderer::pmx_mk3
