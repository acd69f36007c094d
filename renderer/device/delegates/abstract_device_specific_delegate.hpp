#pragma once

// What a client asks of its delegate, whatever the keyboard: every delegate
// lights its client's page, and each client's own delegate interface adds
// what that client needs of the hardware. Event thread.
namespace vq::odr::renderer {

class abstract_device_specific_delegate_base {
public:
    virtual ~abstract_device_specific_delegate_base() = default;
    // Sends the complete light set of the client's page.
    virtual void refresh_leds() = 0;
};

class abstract_welcome_device_specific_delegate : public abstract_device_specific_delegate_base {};

class abstract_tempo_config_device_specific_delegate : public abstract_device_specific_delegate_base {
public:
    virtual bool shift_held() const = 0;
};

}  // namespace vq::odr::renderer
