#pragma once

#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/pmx_mk3/button_states.hpp"
#include "device/pmx_mk3/erp_touch_state.hpp"

#include <cstdint>
#include <memory>
#include <optional>

namespace vq::odr::renderer::pmx_mk3 {

// What the delegates read of the keyboard's held buttons and touched
// encoders. Event thread.
class pmx_delegate_state_helper {
public:
    using encoder_list = touched_encoder_list;

    static constexpr std::uint32_t loop_button = 11;

    pmx_delegate_state_helper(std::shared_ptr<const button_states> buttons,
                              std::shared_ptr<const erp_touch_state> touches);

    bool shift_held() const;
    bool loop_held() const;
    // Bit n - 1 for encoder n.
    std::uint32_t touched_encoders() const;
    // The touched encoders (1 to 8), the one touched last first.
    encoder_list touch_order() const;
    std::optional<std::uint8_t> last_touched_encoder() const;
    // Bit k for screen button k + 1.
    std::uint8_t held_screen_buttons() const;

protected:
    const button_states& buttons() const { return *buttons_; }

private:
    std::shared_ptr<const button_states> buttons_;
    std::shared_ptr<const erp_touch_state> touches_;
};

}  // namespace vq::odr::renderer::pmx_mk3
