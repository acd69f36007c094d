#pragma once

#include "clients/midi_templates/midi_template_editor_tab_handler.hpp"

namespace vq::odr::renderer {

// Tab 4 of the template editor: the template's MIDI output preference
// (encoder 1: none, then "usb_priority", "din_priority", "dual") and its
// colour (encoder 3: none, then the palette's colours). Event thread.
class midi_template_general_tab_event_handler final : public midi_template_editor_tab_handler {
public:
    explicit midi_template_general_tab_event_handler(links links);

    bool handle(const client_action& action) override;

private:
    std::optional<erp_property> property(std::uint8_t encoder) override;
    void edit(std::uint8_t encoder, std::int32_t value) override;
};

}  // namespace vq::odr::renderer
