#include "device/pmx_mk3/delegates/play_assist_pmx_mk3_delegate.hpp"

#include "device/pmx_mk3/delegates/engine_button_light.hpp"
#include "device/pmx_mk3/delegates/standard_lights.hpp"

namespace vq::odr::renderer::pmx_mk3 {

play_assist_pmx_mk3_delegate::play_assist_pmx_mk3_delegate(
    std::shared_ptr<abstract_led_hardware_controller> leds, std::shared_ptr<const button_states> buttons,
    std::shared_ptr<const erp_touch_state> touches, std::shared_ptr<const models::fluxplay_engine_model> engine,
    std::shared_ptr<const models::global_play_assist_model> global)
    : pmx_delegate_state_helper(std::move(buttons), std::move(touches)),
      leds_(std::move(leds)),
      engine_(std::move(engine)),
      global_(std::move(global))
{
}

void play_assist_pmx_mk3_delegate::refresh_leds()
{
    const models::fluxplay_engine_model_data& engine = engine_->data();
    const auto& arpeggiator = engine.arpeggiator_model;
    const button_states& held = buttons();
    const bool scale_view = engine.fluxplay_focus == models::fluxplay_focus_kind::scale;
    const bool shift = shift_held();
    const auto standard = [&held](std::uint8_t led) { return standard_light(held, led, true); };

    led_pairs page;
    page.append(15, engine_button_light(held, 15, engine.scale_model.enabled, scale_view));
    page.append(16, engine_button_light(held, 16, arpeggiator.enabled, !scale_view));
    if (!scale_view && !shift) {
        page.append(17, arpeggiator.hold ? white_bright : standard(17));
        page.append(18, standard(18));
        for (std::uint8_t shortcut = 0; shortcut < 4; ++shortcut) {
            const auto led = static_cast<std::uint8_t>(19 + shortcut);
            page.append(led, arpeggiator.is_current_shortcut(shortcut) ? white_bright : standard(led));
        }
    } else {
        page.append(17, 0);
        page.append(18, standard_light(held, 18, shift && !global_->is_host_focused()));
        page.append(19, 0);
        page.append(20, 0);
        page.append(21, shift ? white_bright : 0);
        page.append(22, standard_light(held, 22, shift && global_->has_host_model()));
    }
    leds_->set_leds(page);

    // Note repeat has one page of settings.
    const bool pages = !scale_view && arpeggiator.mode != models::arpeggiator_mode::note_repeat;
    led_pairs steps;
    steps.append(13, 0);
    steps.append(14, 0);
    steps.append(11, standard_light(held, 11, pages && arpeggiator.page == 1));
    steps.append(12, standard_light(held, 12, pages && arpeggiator.page == 0));
    leds_->set_leds(steps);
}

}  // namespace vq::odr::renderer::pmx_mk3
