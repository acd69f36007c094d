#pragma once

#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/leds/led_hardware_controller.hpp"

#include <memory>

namespace vq::odr::renderer {
class AbstractDeviceDisplayController;
}

// Where every client gets what depends on this keyboard's hardware. The
// device application owns the factory and hands it out; the client delegates
// join it with their clients. Each delegate made belongs to its caller.
// Event thread.
namespace vq::odr::renderer::pmx {

class pmx_device_specific_delegate_factory {
public:
    virtual ~pmx_device_specific_delegate_factory() = default;

    // The LED hardware controller, which every client keeps a share of.
    virtual std::shared_ptr<abstract_led_hardware_controller> led_hardware_controller() const = 0;
    // The display controller is the welcome client's; the delegate needs none.
    virtual std::unique_ptr<abstract_welcome_device_specific_delegate> create_welcome_delegate(
        const std::shared_ptr<AbstractDeviceDisplayController>& display) = 0;
    virtual std::unique_ptr<abstract_tempo_config_device_specific_delegate> create_tempo_delegate() = 0;
};

}  // namespace vq::odr::renderer::pmx
