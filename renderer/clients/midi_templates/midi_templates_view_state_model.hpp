#pragma once

#include <cstdint>
#include <set>

// What the MIDI templates page shows: the browser's selection and dialogs,
// or the editor's tab with the selection of each tab. Event thread.
namespace vq::odr::renderer {

enum class midi_template_editor_tab : std::uint8_t {
    buttons_and_knobs = 0,
    pedals = 1,
    touchstrip_and_wheels = 2,
    keyzones = 3,
    general = 4,
};

struct midi_templates_view_state_model {
    // Pending transfers of the browser.
    static constexpr std::uint8_t import_pending = 0;
    static constexpr std::uint8_t export_pending = 1;
    static constexpr std::uint8_t no_transfer = 2;

    std::int32_t selected_template = 0;
    bool editor_open = false;
    bool browser_dialog_shown = false;
    midi_template_editor_tab editor_tab = midi_template_editor_tab::buttons_and_knobs;
    std::uint8_t property_page = 0;
    std::uint8_t property_page_count = 0;
    std::uint8_t template_page = 0;
    std::uint8_t template_page_count = 0;
    // 0 the buttons, 1 the knobs.
    std::uint8_t layer = 0;
    // 1 to 8.
    std::uint8_t control = 1;
    std::uint8_t moved_page = 0;
    bool page_move_in_progress = false;
    bool delete_page_confirmation = false;
    std::uint8_t pedal = 0;
    std::uint8_t pedal_property_page = 0;
    std::uint8_t pedal_property_page_count = 0;
    // 0 no calibration dialog, 1 to 3 its step.
    std::uint8_t calibration_step = 0;
    std::uint8_t strip_or_wheel = 0;
    std::uint8_t keyzone = 0;
    bool agent_connected = false;
    bool export_mode = false;
    std::set<std::int32_t> marked_templates;
    std::uint8_t transfer_state = no_transfer;

    friend bool operator==(const midi_templates_view_state_model&, const midi_templates_view_state_model&) = default;
};

// Back to the first tab with its first page and control, as the editor opens
// on another template.
inline void reset_editor_position(midi_templates_view_state_model& view)
{
    view.editor_tab = midi_template_editor_tab::buttons_and_knobs;
    view.property_page = 0;
    view.template_page = 0;
    view.layer = 0;
    view.control = 1;
    view.pedal = 0;
    view.pedal_property_page = 0;
    view.strip_or_wheel = 0;
    view.keyzone = 0;
}

}  // namespace vq::odr::renderer
