#include "device/pmx_mk3/delegates/settings_client_delegate.hpp"

#include "device/leds/ring_sets.hpp"
#include "device/pmx_mk3/delegates/standard_lights.hpp"
#include "device/pmx_mk3/delegates/text_entry_lights.hpp"

#include <array>

namespace vq::odr::renderer::pmx_mk3 {

settings_client_delegate::settings_client_delegate(std::shared_ptr<abstract_led_hardware_controller> leds,
                                                   std::shared_ptr<const button_states> buttons,
                                                   std::shared_ptr<const erp_touch_state> touches,
                                                   std::shared_ptr<const pmx::global_state_model> global,
                                                   std::shared_ptr<const odr::pmx::settings::settings_model> settings,
                                                   std::shared_ptr<const settings_page_view_state_model> view,
                                                   std::shared_ptr<const text_input_model> input)
    : pmx_delegate_state_helper(std::move(buttons), std::move(touches)),
      leds_(std::move(leds)),
      global_(std::move(global)),
      settings_(std::move(settings)),
      view_(std::move(view)),
      input_(std::move(input))
{
}

void settings_client_delegate::refresh_leds()
{
    if (input_->is_active()) {
        send_text_entry_leds(*leds_, buttons(), *input_);
        return;
    }
    if (ring_active_) {
        leds_->set_leds(ring_sets::ring_available);
    }
    leds_->set_leds(screen_buttons());
    constexpr std::array<led_entry, 4> steps_off{led_entry{13, 0}, led_entry{14, 0}, led_entry{11, 0},
                                                 led_entry{12, 0}};
    leds_->set_leds(steps_off);
}

led_pairs settings_client_delegate::screen_buttons() const
{
    const button_states& held = buttons();
    const auto std_light = [&held](std::uint8_t k, bool available = true) {
        return standard_light(held, screen_button_led(k), available);
    };
    // The chosen one of two choices on screen buttons `first` and `first` + 1.
    const auto choice = [&](std::uint8_t k, bool chosen) { return chosen ? white_bright : std_light(k); };
    const settings_page_view_state_model& view = *view_;
    const auto& settings = settings_->get_data();

    switch (view.tab) {
    case settings_tab::hardware: {
        if (view.restart_dialog_open) {
            return screen_button_pairs({0, 0, 0, 0, 0, 0, std_light(7), std_light(8)});
        }
        const bool dual = settings.midi_output_port == odr::pmx::settings::midi_output_port::dual;
        const bool host = global_->host_connected();
        return screen_button_pairs({0, std_light(2), 0, host ? choice(4, !dual) : std::uint8_t{0},
                                   host ? choice(5, dual) : std::uint8_t{0}, 0,
                                   choice(7, !settings.usb_midi_2_enabled), choice(8, settings.usb_midi_2_enabled)});
    }
    case settings_tab::general: {
        if (view.reset_dialog_open || view.experimental_dialog_open) {
            return screen_button_pairs({0, 0, 0, 0, 0, 0, std_light(7), std_light(8)});
        }
        std::uint8_t experimental = 0;
        if (shift_held()) {
            experimental = choice(6, settings.experimental_features_enabled);
        }
        return screen_button_pairs({std_light(1), std_light(2), 0, 0, 0, experimental, 0, std_light(8)});
    }
    default:
        return screen_button_pairs({std_light(1), std_light(2, view.tab != settings_tab::license), 0, 0, 0, 0, 0, 0});
    }
}

}  // namespace vq::odr::renderer::pmx_mk3
