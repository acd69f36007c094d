#pragma once

#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/leds/led_hardware_controller.hpp"
#include "device/pmx_mk3/delegates/pmx_delegate_state_helper.hpp"
#include "settings/notifications/notification_model.hpp"

#include <memory>

namespace vq::odr::renderer::pmx_mk3 {

// The notification dialog: only its eighth screen button, or all eight
// while the notification shown asks for a restart; the ring off.
class notification_client_delegate final : public abstract_notification_device_specific_delegate,
                                           public pmx_delegate_state_helper {
public:
    notification_client_delegate(std::shared_ptr<abstract_led_hardware_controller> leds,
                                 std::shared_ptr<const button_states> buttons,
                                 std::shared_ptr<const erp_touch_state> touches,
                                 std::shared_ptr<const notification_model> queue);

    void refresh_leds() override;

private:
    std::shared_ptr<abstract_led_hardware_controller> leds_;
    std::shared_ptr<const notification_model> queue_;
};

}  // namespace vq::odr::renderer::pmx_mk3
