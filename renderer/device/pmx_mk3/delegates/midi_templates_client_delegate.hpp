#pragma once

#include "clients/midi_templates/midi_templates_view_state_model.hpp"
#include "clients/text_input/text_input_model.hpp"
#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/leds/led_hardware_controller.hpp"
#include "device/pmx_mk3/delegates/pmx_delegate_state_helper.hpp"
#include "models/settings/settings_model.hpp"

#include <memory>

namespace vq::odr::renderer::pmx_mk3 {

// The MIDI templates page: the browser's or the editor tab's screen buttons,
// the ring by the directions the tab can move to, and the steps between
// templates (browser) or property pages (editor). It remembers the editor's
// tab and template page of the refresh before, so that the screen button
// that led to the first tab or page stays lit while it is still held.
class midi_templates_client_delegate final : public abstract_midi_templates_device_specific_delegate,
                                             public pmx_delegate_state_helper {
public:
    midi_templates_client_delegate(std::shared_ptr<abstract_led_hardware_controller> leds,
                                   std::shared_ptr<const button_states> buttons,
                                   std::shared_ptr<const erp_touch_state> touches,
                                   std::shared_ptr<const odr::pmx::settings::settings_model> settings,
                                   std::shared_ptr<const midi_templates_view_state_model> view,
                                   std::shared_ptr<const text_input_model> input);

    void refresh_leds() override;
    bool shift_held() const override { return pmx_delegate_state_helper::shift_held(); }
    void set_ring_active(bool active) override { ring_active_ = active; }
    void take_editor_state() override;

private:
    bool confirmation_shown() const;
    led_pairs ring() const;
    led_pairs browser_screen_buttons() const;
    led_pairs editor_screen_buttons();
    led_pairs steps() const;
    std::uint8_t std_light(std::uint8_t button, bool available = true) const;

    std::shared_ptr<abstract_led_hardware_controller> leds_;
    std::shared_ptr<const odr::pmx::settings::settings_model> settings_;
    std::shared_ptr<const midi_templates_view_state_model> view_;
    std::shared_ptr<const text_input_model> input_;
    bool ring_active_ = false;
    midi_template_editor_tab remembered_tab_ = midi_template_editor_tab::buttons_and_knobs;
    std::uint8_t remembered_page_ = 0;
};

}  // namespace vq::odr::renderer::pmx_mk3
