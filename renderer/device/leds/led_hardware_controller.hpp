#pragma once

#include "board/leds/led_interface.hpp"
#include "board/leds/template_lights.hpp"
#include "device/leds/led_pairs.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace vq::odr::renderer {

class accessibility_hub;

// How the device application sets the keyboard's LEDs.
class abstract_led_hardware_controller {
public:
    virtual ~abstract_led_hardware_controller() = default;
    // Sets the LEDs of one group in order, then sends the LED output once.
    virtual void set_leds(std::span<const led_entry> leds)
    {
        const std::array<std::span<const led_entry>, 1> groups{leds};
        set_led_groups(groups);
    }
    // Sets the LEDs of every group in order, then sends the LED output once.
    virtual void set_led_groups(std::span<const std::span<const led_entry>> groups) = 0;
};

// Writes LED values into the board's LED interface and flushes it once per
// request, also for an empty one. Event thread.
class led_hardware_controller_kestrel_delegate : public abstract_led_hardware_controller {
public:
    explicit led_hardware_controller_kestrel_delegate(std::shared_ptr<vq::stm32mp1::pmx_mk3::led_interface> leds)
        : leds_(std::move(leds))
    {
    }

    void set_led_groups(std::span<const std::span<const led_entry>> groups) override;

protected:
    // One entry as a word: the LED's index in the low byte, its value in the next.
    void set_led(std::uint16_t entry) { leds_->setState(entry & 0xFFU, static_cast<std::uint8_t>(entry >> 8)); }
    // Sends the changed LED reports (forced when `force` is not 0).
    void flush(int force) { leds_->flush(force != 0); }

    static constexpr std::uint16_t entry_word(std::uint8_t index, std::uint8_t value)
    {
        return static_cast<std::uint16_t>(index | (value << 8));
    }

private:
    std::shared_ptr<vq::stm32mp1::pmx_mk3::led_interface> leds_;
};

}  // namespace vq::odr::renderer

namespace vq::odr::renderer::pmx_mk3 {

// The keyboard's LED hardware controller. The ring segments (LEDs 26 to 41)
// take the ring colour and are remembered, so that a new colour re-colours
// them; the key lights (76 on) are remembered and show only while key lights
// are on. Each button's light is reported to the accessibility hub as the
// control's state. Event thread.
class led_hardware_controller : public led_hardware_controller_kestrel_delegate, public abstract_template_lights {
public:
    static constexpr std::uint8_t initial_ring_color = 11;  // Blue
    static constexpr std::size_t remembered_key_lights = vq::stm32mp1::pmx_mk3::led_interface::max_keys;

    // Without a hub nothing is reported. A key count above 88 is taken as 88.
    led_hardware_controller(std::shared_ptr<vq::stm32mp1::pmx_mk3::led_interface> leds,
                            std::shared_ptr<accessibility_hub> hub, std::uint8_t key_count);

    void set_led_groups(std::span<const std::span<const led_entry>> groups) override;

    // Re-sends the coloured ring segments in `color` (off for colour 0);
    // nothing when the colour is unchanged.
    void set_ring_color(std::uint8_t color);
    // The ring colour, and LEDs 49 and 50 at level 2 in it.
    void show_template_color(std::uint8_t color) override;
    void set_key_lights_enabled(bool enabled) override;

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

    std::shared_ptr<accessibility_hub> hub_;
    std::array<ring_segment, 16> ring_{};
    std::uint8_t ring_color_ = initial_ring_color;
    bool key_lights_enabled_ = true;
    std::uint8_t key_count_;
    std::array<std::uint8_t, remembered_key_lights> key_values_{};
};

}  // namespace vq::odr::renderer::pmx_mk3
