#pragma once

#include "device/leds/led_hardware_controller.hpp"

#include <memory>

// Where every client gets what depends on this keyboard's hardware. The
// device application owns the factory and hands it out; the client delegates
// join it with their clients. Event thread.
namespace vq::odr::renderer::pmx {

class pmx_device_specific_delegate_factory {
public:
    virtual ~pmx_device_specific_delegate_factory() = default;

    // The LED hardware controller, which every client keeps a share of.
    virtual std::shared_ptr<abstract_led_hardware_controller> led_hardware_controller() const = 0;
};

}  // namespace vq::odr::renderer::pmx
