#include "device/pmx_mk3/delegates/pmx_delegate_state_helper.hpp"

#include <algorithm>
#include <array>

namespace vq::odr::renderer::pmx_mk3 {

namespace {

// The buttons of screen buttons 1 to 8.
constexpr std::array<std::uint32_t, 8> screen_button_ids{20, 21, 22, 23, 16, 17, 18, 19};

}  // namespace

pmx_delegate_state_helper::pmx_delegate_state_helper(std::shared_ptr<const button_states> buttons,
                                                     std::shared_ptr<const erp_touch_state> touches)
    : buttons_(std::move(buttons)), touches_(std::move(touches))
{
}

bool pmx_delegate_state_helper::shift_held() const
{
    return buttons_->is_shift_pressed();
}

bool pmx_delegate_state_helper::loop_held() const
{
    return buttons_->is_pressed(loop_button);
}

std::uint32_t pmx_delegate_state_helper::touched_encoders() const
{
    return touches_->touched;
}

pmx_delegate_state_helper::encoder_list pmx_delegate_state_helper::touch_order() const
{
    encoder_list encoders;
    for (std::uint8_t i = 0; i < erp_touch_state::encoder_count; ++i) {
        if ((touches_->touched & (1U << i)) != 0) {
            encoders.push_back(static_cast<std::uint8_t>(i + 1));
        }
    }
    std::stable_sort(encoders.begin(), encoders.end(), [this](std::uint8_t a, std::uint8_t b) {
        return touches_->order[a - 1] > touches_->order[b - 1];
    });
    return encoders;
}

std::optional<std::uint8_t> pmx_delegate_state_helper::last_touched_encoder() const
{
    const encoder_list encoders = touch_order();
    if (encoders.empty()) {
        return std::nullopt;
    }
    return encoders.front();
}

std::uint8_t pmx_delegate_state_helper::held_screen_buttons() const
{
    std::uint8_t mask = 0;
    for (std::size_t k = 0; k < screen_button_ids.size(); ++k) {
        if (buttons_->is_pressed(screen_button_ids[k])) {
            mask = static_cast<std::uint8_t>(mask | (1U << k));
        }
    }
    return mask;
}

}  // namespace vq::odr::renderer::pmx_mk3
