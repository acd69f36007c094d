#pragma once

#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/leds/led_hardware_controller.hpp"
#include "device/pmx_mk3/delegates/pmx_delegate_state_helper.hpp"
#include "engines/models/fluxplay_engine_model.hpp"
#include "engines/models/global_play_assist_model.hpp"

#include <memory>

namespace vq::odr::renderer::pmx_mk3 {

// The page of the on-device scale engine and arpeggiator: the two engine
// buttons in the engine's colour, the arpeggiator's options and shortcuts,
// and the steps between its sub-pages.
class play_assist_pmx_mk3_delegate final : public abstract_play_assist_device_specific_delegate,
                                           public pmx_delegate_state_helper {
public:
    play_assist_pmx_mk3_delegate(std::shared_ptr<abstract_led_hardware_controller> leds,
                                 std::shared_ptr<const button_states> buttons,
                                 std::shared_ptr<const erp_touch_state> touches,
                                 std::shared_ptr<const models::fluxplay_engine_model> engine,
                                 std::shared_ptr<const models::global_play_assist_model> global);

    void refresh_leds() override;
    bool shift_held() const override { return pmx_delegate_state_helper::shift_held(); }

private:
    std::shared_ptr<abstract_led_hardware_controller> leds_;
    std::shared_ptr<const models::fluxplay_engine_model> engine_;
    std::shared_ptr<const models::global_play_assist_model> global_;
};

}  // namespace vq::odr::renderer::pmx_mk3
