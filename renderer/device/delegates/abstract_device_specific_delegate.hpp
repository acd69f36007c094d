#pragma once

#include <boost/container/static_vector.hpp>

#include <cstdint>
#include <optional>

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

// The touched encoders (1 to 8), the one touched last first.
using touched_encoder_list = boost::container::static_vector<std::uint8_t, 8>;

class abstract_global_state_device_specific_delegate : public abstract_device_specific_delegate_base {
public:
    // Every ring segment dim white.
    virtual void set_ring_available() = 0;
    virtual bool shift_held() const = 0;
    // Bit n - 1 for encoder n.
    virtual std::uint32_t touched_encoders() const = 0;
    // Bit k for screen button k + 1.
    virtual std::uint8_t held_screen_buttons() const = 0;
};

class abstract_notification_device_specific_delegate : public abstract_device_specific_delegate_base {};

class abstract_mcu_device_specific_delegate : public abstract_device_specific_delegate_base {
public:
    virtual void set_ring_active(bool active) = 0;
};

class abstract_genericdaw_device_specific_delegate : public abstract_device_specific_delegate_base {
public:
    virtual bool shift_held() const = 0;
    // 0 volume, 1 pan, 2 the plug-in's parameters.
    virtual void set_page_state(std::uint8_t state) = 0;
    virtual bool loop_held() const = 0;
    virtual void set_page_leds(bool on) = 0;
    virtual void set_ring_leds(bool on) = 0;
    virtual void set_shift_leds_suppressed(bool suppressed) = 0;
};

class abstract_play_assist_device_specific_delegate : public abstract_device_specific_delegate_base {
public:
    virtual bool shift_held() const = 0;
};

class abstract_standalone_midi_device_specific_delegate : public abstract_device_specific_delegate_base {
public:
    // From now on the screen buttons show the template page's buttons.
    virtual void enable_page_leds() = 0;
};

class abstract_settings_device_specific_delegate : public abstract_device_specific_delegate_base {
public:
    virtual bool shift_held() const = 0;
    virtual void set_ring_active(bool active) = 0;
};

class abstract_midi_templates_device_specific_delegate : public abstract_device_specific_delegate_base {
public:
    virtual bool shift_held() const = 0;
    virtual void set_ring_active(bool active) = 0;
    // Remembers the editor's tab and template page as they are now.
    virtual void take_editor_state() = 0;
};

class abstract_instance_device_specific_delegate : public abstract_device_specific_delegate_base {
public:
    // 0 browser, 1 mixer, 2 parameter page, 3 Fluxplay page, else none.
    virtual void set_led_page(int page) = 0;
    virtual bool shift_held() const = 0;
    virtual std::uint32_t touched_encoders() const = 0;
    virtual touched_encoder_list touch_order() const = 0;
    virtual std::optional<std::uint8_t> last_touched_encoder() const = 0;
    virtual void set_page_leds(bool on) = 0;
    virtual void set_transport_leds(bool on) = 0;
};

}  // namespace vq::odr::renderer
