#pragma once

#include "board/leds/led_interface.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vq::odr::renderer {

// One LED to set: its index on the keyboard and its value (colour code × 4 + brightness).
struct led_entry {
    std::uint8_t index;
    std::uint8_t value;
};

// How the device application sets the keyboard's LEDs.
class abstract_led_hardware_controller {
public:
    virtual ~abstract_led_hardware_controller() = default;
    // Sets the LEDs in list order, then sends the LED output once.
    virtual void update_leds(std::span<const led_entry> leds) = 0;
};

}  // namespace vq::odr::renderer

namespace vq::odr::renderer::pmx_mk3 {

// The keyboard's LED hardware controller. It keeps the values of the control
// groups' LEDs (26 to 41), so that a new colour can re-colour them, and of the
// key lights (76 on), which show only while key lights are on.
class led_hardware_controller : public abstract_led_hardware_controller {
public:
    static constexpr std::uint8_t first_group_led = 26;
    static constexpr std::uint8_t group_led_count = 16;

    explicit led_hardware_controller(std::shared_ptr<vq::stm32mp1::pmx_mk3::led_interface> leds);

    void update_leds(std::span<const led_entry> leds) override;

    // Re-colours the lit control-group LEDs (value 4 or more) in `color_code`,
    // keeping their brightness, and sends them.
    void set_mode(std::uint8_t color_code);
    // On: the kept key values are shown again; off: every key light goes dark.
    void set_key_lights_enabled(bool enabled);

private:
    bool is_group_led(std::uint8_t index) const;
    bool is_key_led(std::uint32_t index) const;

    std::shared_ptr<vq::stm32mp1::pmx_mk3::led_interface> leds_;
    std::array<std::uint8_t, group_led_count> group_values_{};
    std::vector<std::uint8_t> key_values_;
    bool key_lights_enabled_ = true;
};

}  // namespace vq::odr::renderer::pmx_mk3
