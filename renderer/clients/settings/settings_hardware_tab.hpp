#pragma once

#include "clients/settings/settings_tab_event_handler.hpp"
#include "clients/utilities/erp_delta_accumulator.hpp"

#include <functional>
#include <memory>

namespace vq::odr::models {
class fluxplay_engine_model;
}

namespace vq::odr::renderer::pmx {
class global_state_model;
}

// The settings page's Hardware tab. Event thread.
namespace vq::odr::renderer {

// Encoders 1 and 7 set the LED and display brightness, 3 the LED colour and
// 5 the key glow; screen button 3 switches sending MIDI clock (with the
// experimental features), 4 and 5 the MIDI output (with a computer), and 7
// and 8 choose the USB MIDI version behind a dialog that reboots or cancels.
// While the dialog is open the encoders do nothing.
class settings_client_hardware_tab_event_handler final : public abstract_settings_client_tab_event_handler {
public:
    // True when the reboot was started.
    using reboot_function = std::function<bool()>;

    settings_client_hardware_tab_event_handler(std::shared_ptr<odr::pmx::settings::settings_model> settings,
                                               std::shared_ptr<AbstractDeviceDisplayController> display,
                                               std::shared_ptr<settings_page_view_state_model> view,
                                               std::shared_ptr<models::fluxplay_engine_model> engines,
                                               std::shared_ptr<abstract_settings_device_specific_delegate> delegate,
                                               std::shared_ptr<const pmx::global_state_model> global_state,
                                               reboot_function reboot);

    void handle(const client_actions::erp_event& event) override;
    void handle_touch(const client_actions::erp_touch_event& event) override;
    void handle_display_button(const client_actions::display_button& event) override;

private:
    void choose_midi_2(bool midi_2);
    void set_midi_output(odr::pmx::settings::midi_output_port port);

    erp_delta_accumulator ledBrightness_ = erp_delta_accumulator::fine(0, 100);
    erp_delta_accumulator displayBrightness_ = erp_delta_accumulator::fine(0, 100);
    erp_delta_accumulator color_ = erp_delta_accumulator::coarse(1, 16);
    erp_delta_accumulator keyglow_ = erp_delta_accumulator::coarse(0, 1);
    // The USB MIDI version the running system started with.
    bool bootedUsbMidi2_;
    std::shared_ptr<models::fluxplay_engine_model> engines_;
    std::shared_ptr<const pmx::global_state_model> globalState_;
    reboot_function reboot_;
};

}  // namespace vq::odr::renderer
