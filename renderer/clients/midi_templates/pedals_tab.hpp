#pragma once

#include "board/firmware/abstract_firmware_controller.hpp"
#include "clients/midi_templates/midi_template_editor_tab_handler.hpp"

#include <memory>

namespace vq::odr::renderer {

// Tab 1 of the template editor: what the four pedal inputs send. Encoder 1
// of the first property page chooses none, a continuous or a switch pedal;
// the other encoders and pages edit its options and mappings. An assigned
// continuous pedal can be calibrated: screen button 7 opens the dialog and
// each press of screen button 8 sends the next calibration step to the
// coprocessor. While the dialog shows, the tab takes no other input and the
// client keeps the focus. Event thread.
class settings_client_pedals_tab_event_handler final : public midi_template_editor_tab_handler {
public:
    // The coprocessor's calibration steps, in order.
    static constexpr std::uint32_t calibration_commands[] = {1, 3, 21};

    settings_client_pedals_tab_event_handler(links links, std::shared_ptr<AbstractFirmwareController> firmware);

    bool handle(const client_action& action) override;
    // Closes the calibration dialog without a command.
    void focus_released() override;

private:
    // The selected pedal's entry of the template; null when it has none.
    std::optional<midi_mappings::pedal_assignment>* entry();
    midi_mappings::pedal_continuous_configuration* continuous();
    midi_mappings::pedal_switch_configuration* switched();
    void select(int direction);
    void update_property_pages();
    void step_property_page(int direction);
    void handle_display_button(const client_actions::display_button& button);
    // None while the calibration dialog shows.
    std::optional<erp_property> property(std::uint8_t encoder) override;
    void edit(std::uint8_t encoder, std::int32_t value) override;
    void set_mode(std::int32_t mode);
    bool edit_continuous(midi_mappings::pedal_continuous_configuration& pedal, std::uint8_t encoder,
                         std::int32_t value);
    bool edit_switch(midi_mappings::pedal_switch_configuration& pedal, std::uint8_t encoder, std::int32_t value);

    std::shared_ptr<AbstractFirmwareController> firmware_;
};

}  // namespace vq::odr::renderer
