#pragma once

#include "clients/midi_templates/midi_template_editor_tab_handler.hpp"

namespace vq::odr::renderer {

// Tab 2 of the template editor: what the touch strip and the pitch and
// modulation wheels send. The joycoder chooses the control, the encoders edit
// its kind, channel, number and range; the pitch wheel's range is fixed.
// Event thread.
class settings_client_touchstrip_wheels_tab_event_handler final : public midi_template_editor_tab_handler {
public:
    explicit settings_client_touchstrip_wheels_tab_event_handler(links links);

    bool handle(const client_action& action) override;

private:
    // The selected control's mapping; null when it has no entry or none is
    // assigned.
    midi_mappings::continuous_mapping* mapping();
    std::optional<erp_property> property(std::uint8_t encoder) override;
    void edit(std::uint8_t encoder, std::int32_t value) override;
};

}  // namespace vq::odr::renderer
