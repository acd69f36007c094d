#pragma once

#include "clients/settings/settings_page_view_state_model.hpp"
#include "clients/text_input/text_input_model.hpp"
#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/global_state/global_state_model.hpp"
#include "device/leds/led_hardware_controller.hpp"
#include "device/pmx_mk3/delegates/pmx_delegate_state_helper.hpp"
#include "models/settings/settings_model.hpp"

#include <memory>

namespace vq::odr::renderer::pmx_mk3 {

// The settings page: the screen buttons of the tab shown or of its open
// dialog, the text entry's lights while a text is being entered, the ring
// while it is active, and no page or preset steps.
class settings_client_delegate final : public abstract_settings_device_specific_delegate,
                                       public pmx_delegate_state_helper {
public:
    settings_client_delegate(std::shared_ptr<abstract_led_hardware_controller> leds,
                             std::shared_ptr<const button_states> buttons,
                             std::shared_ptr<const erp_touch_state> touches,
                             std::shared_ptr<const pmx::global_state_model> global,
                             std::shared_ptr<const odr::pmx::settings::settings_model> settings,
                             std::shared_ptr<const settings_page_view_state_model> view,
                             std::shared_ptr<const text_input_model> input);

    void refresh_leds() override;
    bool shift_held() const override { return pmx_delegate_state_helper::shift_held(); }
    void set_ring_active(bool active) override { ring_active_ = active; }

private:
    led_pairs screen_buttons() const;

    std::shared_ptr<abstract_led_hardware_controller> leds_;
    std::shared_ptr<const pmx::global_state_model> global_;
    std::shared_ptr<const odr::pmx::settings::settings_model> settings_;
    std::shared_ptr<const settings_page_view_state_model> view_;
    std::shared_ptr<const text_input_model> input_;
    bool ring_active_ = false;
};

}  // namespace vq::odr::renderer::pmx_mk3
