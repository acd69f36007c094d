#include "device/leds/led_hardware_controller.hpp"

namespace vq::odr::renderer::pmx_mk3 {

using vq::stm32mp1::pmx_mk3::led_interface;

led_hardware_controller::led_hardware_controller(std::shared_ptr<led_interface> leds)
    : leds_(std::move(leds)), key_values_(leds_->key_count(), 0)
{
}

void led_hardware_controller::update_leds(std::span<const led_entry> leds)
{
    for (const led_entry& led : leds) {
        if (is_group_led(led.index)) {
            group_values_[led.index - first_group_led] = led.value;
        }
        if (is_key_led(led.index)) {
            key_values_[led.index - led_interface::first_key_led] = led.value;
            leds_->setState(led.index, key_lights_enabled_ ? led.value : 0);
        } else {
            leds_->setState(led.index, led.value);
        }
    }
    leds_->flush(false);
}

void led_hardware_controller::set_mode(std::uint8_t color_code)
{
    for (std::uint8_t i = 0; i < group_led_count; ++i) {
        std::uint8_t& value = group_values_[i];
        if (value >= 4) {
            value = static_cast<std::uint8_t>((value & 3) | (color_code * 4));
            leds_->setState(first_group_led + i, value);
        }
    }
    leds_->flush(false);
}

void led_hardware_controller::set_key_lights_enabled(bool enabled)
{
    if (enabled == key_lights_enabled_) {
        return;
    }
    key_lights_enabled_ = enabled;
    for (std::size_t key = 0; key < key_values_.size(); ++key) {
        leds_->setState(static_cast<std::uint32_t>(led_interface::first_key_led + key), enabled ? key_values_[key] : 0);
    }
    leds_->flush(false);
}

bool led_hardware_controller::is_group_led(std::uint8_t index) const
{
    return index >= first_group_led && index < first_group_led + group_led_count;
}

bool led_hardware_controller::is_key_led(std::uint32_t index) const
{
    return index >= led_interface::first_key_led && index - led_interface::first_key_led < key_values_.size();
}

}  // namespace vq::odr::renderer::pmx_mk3
