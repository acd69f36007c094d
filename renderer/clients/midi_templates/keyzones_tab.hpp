#pragma once

#include "clients/midi_templates/midi_template_editor_tab_handler.hpp"

namespace vq::odr::renderer {

// Tab 3 of the template editor: the key zones of the keybed. The joycoder
// selects a zone, the encoders set whether it plays, its channel,
// transposition, velocity curve, lower and upper key, colour and priority;
// screen button 3 splits the selected zone (or makes the first one) and
// screen button 4 removes it. The zones stay sorted by their upper keys.
// Event thread.
class settings_client_keyzones_tab_event_handler final : public midi_template_editor_tab_handler {
public:
    explicit settings_client_keyzones_tab_event_handler(links links);

    bool handle(const client_action& action) override;

private:
    using zone_list = decltype(midi_mappings::midi_template::keyboard_assignments);

    zone_list* zones();
    midi_mappings::midi_template_keyzone* selected_zone();
    // Drops zones that repeat an earlier zone's upper key, then sorts by
    // upper key (a key past the keybed stays); true when that changed the
    // list.
    bool normalise();
    void clamp_selection();
    void load_accumulators();
    std::optional<erp_property> property(std::uint8_t encoder) override;
    void edit(std::uint8_t encoder, std::int32_t value) override;
    void select(int direction);
    void add_zone();
    void remove_zone();
    void finish_zone_change();
};

}  // namespace vq::odr::renderer
