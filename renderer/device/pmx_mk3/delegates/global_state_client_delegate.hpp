#pragma once

#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/global_state/global_state_model.hpp"
#include "device/leds/led_hardware_controller.hpp"
#include "device/pmx_mk3/delegates/pmx_delegate_state_helper.hpp"

#include <memory>

namespace vq::odr::renderer::pmx_mk3 {

// The global buttons (DAW, Fixed Velocity, MIDI, Shift, Play Assist,
// Plugin, Browser, Metro) as the focus and the DAW control flags of the
// global state model leave them.
class global_state_client_delegate final : public abstract_global_state_device_specific_delegate,
                                           public pmx_delegate_state_helper {
public:
    global_state_client_delegate(std::shared_ptr<abstract_led_hardware_controller> leds,
                                 std::shared_ptr<const button_states> buttons,
                                 std::shared_ptr<const erp_touch_state> touches,
                                 std::shared_ptr<const pmx::global_state_model> state);

    void refresh_leds() override;
    void set_ring_available() override;
    bool shift_held() const override { return pmx_delegate_state_helper::shift_held(); }
    std::uint32_t touched_encoders() const override { return pmx_delegate_state_helper::touched_encoders(); }
    std::uint8_t held_screen_buttons() const override { return pmx_delegate_state_helper::held_screen_buttons(); }

private:
    std::shared_ptr<abstract_led_hardware_controller> leds_;
    std::shared_ptr<const pmx::global_state_model> state_;
};

}  // namespace vq::odr::renderer::pmx_mk3
