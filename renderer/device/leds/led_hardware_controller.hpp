#pragma once

#include "board/leds/led_interface.hpp"
#include "device/leds/led_pairs.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace vq::odr::renderer {

class accessibility_hub;

// How the device application sets the keyboard's LEDs.
class abstract_led_hardware_controller {
public:
    virtual ~abstract_led_hardware_controller() = default;
    // Sets the LEDs of one list in order, then sends the LED output once.
    virtual void update_leds(std::span<const led_entry> leds)
    {
        const std::array<std::span<const led_entry>, 1> lists{leds};
        update_led_lists(lists);
    }
    // Sets the LEDs of every list in order, then sends the LED output once.
    virtual void update_led_lists(std::span<const std::span<const led_entry>> lists) = 0;
};

}  // namespace vq::odr::renderer

namespace vq::odr::renderer::pmx_mk3 {

// The keyboard's LED hardware controller. The ring segments (LEDs 26 to 41)
// take the ring colour and are remembered, so that a new colour re-colours
// them; the key lights (76 on) are remembered and show only while key lights
// are on. Each button's light is reported to the accessibility hub as the
// control's state. Event thread.
class led_hardware_controller : public abstract_led_hardware_controller {
public:
    static constexpr std::uint8_t initial_ring_color = 11;  // Blue
    static constexpr std::size_t remembered_key_lights = vq::stm32mp1::pmx_mk3::led_interface::max_keys;

    // Without a hub nothing is reported. A key count above 88 is taken as 88.
    led_hardware_controller(std::shared_ptr<vq::stm32mp1::pmx_mk3::led_interface> leds,
                            std::shared_ptr<accessibility_hub> hub, std::uint8_t key_count);

    using abstract_led_hardware_controller::update_leds;
    void update_led_lists(std::span<const std::span<const led_entry>> lists) override;

    // Re-sends the coloured ring segments in `color` (off for colour 0);
    // nothing when the colour is unchanged.
    void set_ring_color(std::uint8_t color);
    // On: the remembered key lights show again; off: every key light goes
    // dark. Nothing when unchanged.
    void set_key_lights_enabled(bool enabled);

    std::uint8_t ring_color() const { return ring_color_; }

private:
    // A ring segment as pages last set it: whether it has a colour, and its
    // level, kept apart from the ring colour so that colour 0 loses neither.
    struct ring_segment {
        bool lit = false;
        std::uint8_t level = 0;
    };

    std::uint8_t ring_value(const ring_segment& segment) const;
    void write(std::uint8_t id, std::uint8_t sent, std::uint8_t given);

    std::shared_ptr<vq::stm32mp1::pmx_mk3::led_interface> leds_;
    std::shared_ptr<accessibility_hub> hub_;
    std::array<ring_segment, 16> ring_{};
    std::uint8_t ring_color_ = initial_ring_color;
    bool key_lights_enabled_ = true;
    std::uint8_t key_count_;
    std::array<std::uint8_t, remembered_key_lights> key_values_{};
};

}  // namespace vq::odr::renderer::pmx_mk3
