#pragma once

#include "clients/midi_templates/control_label_entry.hpp"
#include "clients/midi_templates/midi_template_editor_tab_handler.hpp"

#include <cstdint>
#include <functional>
#include <memory>

namespace vq::odr::renderer {

// Tab 0 of the template editor: the template's pages of eight buttons and
// eight knobs. The joycoder selects a control and assigns or unassigns it,
// the encoders edit its MIDI properties, the screen buttons step through the
// pages, name the control and, with Shift, add, duplicate, move and delete
// pages. New assignments take the channel, controller number and note last
// chosen in the tab. Event thread.
class settings_client_buttons_and_knobs_tab_event_handler final : public midi_template_editor_tab_handler {
public:
    // Starts the text entry for a control's label.
    using rename_function = std::function<void(std::shared_ptr<rename_handler> handler)>;

    settings_client_buttons_and_knobs_tab_event_handler(links links, rename_function rename);

    bool handle(const client_action& action) override;
    void focus_released() override;

private:
    // What new assignments start with.
    struct remembered {
        std::uint8_t midi_channel = 0;
        std::uint8_t cc_number = 0;
        std::uint8_t note = 60;
    };

    midi_mappings::midi_template_page* current_page();
    // Null for an unassigned control or one that does not exist.
    midi_mappings::midi_template_knob* selected_knob();
    midi_mappings::midi_template_button* selected_button();
    bool selected_assigned();

    void select(std::uint8_t layer, std::uint8_t control);
    void refresh_selection();
    void sync_page_count();
    void step_property_page(int direction);
    void toggle_assignment();
    void handle_display_button(const client_actions::display_button& button);
    void step_page(int direction);
    void move_page(int direction);
    void insert_page(bool duplicate);
    void delete_page();
    void hide_delete_question();
    void give_default_label();
    void rename();

    std::optional<erp_property> property(std::uint8_t encoder) override;
    void edit(std::uint8_t encoder, std::int32_t value) override;
    void edit_button(midi_mappings::midi_template_button& button, std::uint8_t encoder, std::int32_t value);
    void edit_knob(midi_mappings::midi_template_knob& knob, std::uint8_t encoder, std::int32_t value);

    rename_function rename_;
    remembered buttons_;
    remembered knobs_;
};

}  // namespace vq::odr::renderer
