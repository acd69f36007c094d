#include "device/pmx_mk3/delegates/standalone_midi_device_delegate.hpp"

#include "device/pmx_mk3/delegates/standard_lights.hpp"

#include <array>

namespace vq::odr::renderer::pmx_mk3 {

standalone_midi_device_delegate::standalone_midi_device_delegate(
    std::shared_ptr<abstract_led_hardware_controller> leds, std::shared_ptr<const button_states> buttons,
    std::shared_ptr<const erp_touch_state> touches, const pmx::template_page_state& page,
    std::shared_ptr<const odr::pmx::settings::settings_model> settings)
    : pmx_delegate_state_helper(std::move(buttons), std::move(touches)),
      leds_(std::move(leds)),
      page_(page),
      settings_(std::move(settings))
{
}

void standalone_midi_device_delegate::refresh_leds()
{
    const button_states& held = buttons();
    // Until the page lights are enabled the list holds eight empty pairs.
    led_pairs screen_buttons;
    for (std::uint8_t k = 1; k <= 8; ++k) {
        if (!page_leds_) {
            screen_buttons.append(0, 0);
            continue;
        }
        const std::uint8_t led = screen_button_led(k);
        const auto& button = page_.buttons[k - 1];
        screen_buttons.append(led, button.assigned && button.on ? white_bright
                                                                 : standard_light(held, led, button.assigned));
    }
    const std::array<led_entry, 2> pages{
        led_entry{11, standard_light(held, 11, page_.page_index > 0)},
        led_entry{12, standard_light(held, 12, page_.page_index + 1 < page_.page_count)}};
    const auto& settings = settings_->get_data();
    const std::size_t active = settings.get_active_midi_template_index().value_or(0);
    const std::array<led_entry, 2> templates{
        led_entry{13, standard_light(held, 13, active > 0)},
        led_entry{14, standard_light(held, 14, active + 1 < settings.midi_templates.size())}};
    const std::array<std::span<const led_entry>, 3> lists{screen_buttons.pairs(), pages, templates};
    leds_->set_led_groups(lists);
}

}  // namespace vq::odr::renderer::pmx_mk3
