#pragma once

#include "clients/standalone_midi/template_page_state.hpp"
#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/leds/led_hardware_controller.hpp"
#include "device/pmx_mk3/delegates/pmx_delegate_state_helper.hpp"
#include "models/settings/settings_model.hpp"

#include <memory>

namespace vq::odr::renderer::pmx_mk3 {

// The standalone MIDI page: the template page's eight buttons on the screen
// buttons (once the page lights are enabled), the steps between the
// template's pages and between the templates.
class standalone_midi_device_delegate final : public abstract_standalone_midi_device_specific_delegate,
                                              public pmx_delegate_state_helper {
public:
    // The page state belongs to the client, which outlives its delegate.
    standalone_midi_device_delegate(std::shared_ptr<abstract_led_hardware_controller> leds,
                                    std::shared_ptr<const button_states> buttons,
                                    std::shared_ptr<const erp_touch_state> touches,
                                    const pmx::template_page_state& page,
                                    std::shared_ptr<const odr::pmx::settings::settings_model> settings);

    void refresh_leds() override;
    void enable_page_leds() override { page_leds_ = true; }

private:
    std::shared_ptr<abstract_led_hardware_controller> leds_;
    const pmx::template_page_state& page_;
    std::shared_ptr<const odr::pmx::settings::settings_model> settings_;
    bool page_leds_ = false;
};

}  // namespace vq::odr::renderer::pmx_mk3
