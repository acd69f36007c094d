#pragma once

#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/leds/led_hardware_controller.hpp"
#include "device/pmx_mk3/delegates/pmx_delegate_state_helper.hpp"
#include "settings/daw_control/mcu_state_model.hpp"

#include <memory>

namespace vq::odr::renderer::pmx_mk3 {

// Mackie Control: Play, Stop, Record and Loop while active or held (all off
// with Shift), the other transport and edit lights off, and the ring by the
// direction held while the ring is active.
class mcu_client_delegate final : public abstract_mcu_device_specific_delegate, public pmx_delegate_state_helper {
public:
    mcu_client_delegate(std::shared_ptr<abstract_led_hardware_controller> leds,
                        std::shared_ptr<const button_states> buttons, std::shared_ptr<const erp_touch_state> touches,
                        std::shared_ptr<const mcu_state_model> state);

    void refresh_leds() override;
    void set_ring_active(bool active) override { ring_active_ = active; }

private:
    std::shared_ptr<abstract_led_hardware_controller> leds_;
    std::shared_ptr<const mcu_state_model> state_;
    bool ring_active_ = false;
};

}  // namespace vq::odr::renderer::pmx_mk3
