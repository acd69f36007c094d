/*
 * Holds the fixed table of the keyboard's accessible controls and turns it into what the
 * accessibility hub needs. The table is built at compile time from two small row helpers and is
 * never changed. describe_controls() walks it twice: once to list every row as a control, and once
 * through action_key_map() to build the lookup that leads from a client action back to a control
 * and layer. The two screen rows take part only in the first walk, so 62 controls are described
 * but only 60 rows supply an action key.
 */
#include "device/pmx_mk3/controls_table.hpp"

#include "protocol/accessibility/accessibility_zones.hpp"

#include <vector>

namespace vq::odr::renderer::pmx_mk3 {
namespace {

using type = accessibility_control_type;
using kind = client_action_kind;

// Makes a row for a control that its action kind alone identifies, so the index is 0. The layer is
// a parameter because a Shift function needs a second row: id 4 is Metro on layer 0 and Tempo on
// layer 1.
constexpr control_row button(std::uint8_t id, std::uint8_t zone, std::uint8_t layer, std::string_view name,
                             type control_type, kind action)
{
    return {id, zone, layer, name, control_type, action, 0, true};
}

// Makes a row for one of several controls that share an action kind and differ only by index,
// counted from 1. For example, control 17 is display_button with index 3. Such rows exist on the
// normal layer only.
constexpr control_row indexed(std::uint8_t id, std::uint8_t zone, std::string_view name, type control_type,
                              kind action, std::uint8_t index)
{
    return {id, zone, normal_layer, name, control_type, action, index, true};
}

// The array size is fixed by control_count: a row too many fails to compile, but a row too few
// leaves an empty default row at the end that would count as having an action, so change the
// constant along with the rows. The screen rows are written out in full because both helpers set
// has_action to true; the button_play they carry is only a filler.
constexpr std::array<control_row, control_count> rows{
    button(0, 0, 0, "Shift", type::button, kind::button_shift),
    button(1, 0, 0, "Undo", type::button, kind::button_undo),
    button(1, 0, 1, "Redo", type::button, kind::button_redo),
    button(2, 0, 0, "Quantize", type::button, kind::button_quantize),
    button(3, 1, 0, "Loop", type::async_toggle_button, kind::button_loop),
    button(4, 1, 0, "Metro", type::async_toggle_button, kind::button_metro),
    button(4, 1, 1, "Tempo", type::button, kind::button_tempo),
    button(5, 1, 0, "Automate", type::async_toggle_button, kind::button_automation),
    button(6, 1, 0, "Play", type::button, kind::button_play),
    button(6, 1, 1, "Restart", type::button, kind::button_restart),
    button(7, 1, 0, "Record", type::button, kind::button_rec),
    button(7, 1, 1, "Count In", type::async_toggle_button, kind::button_count_in),
    button(8, 1, 0, "Stop", type::button, kind::button_stop),
    button(9, 2, 0, "Play Assist", type::button, kind::button_play_assist),
    button(10, 2, 0, "MIDI", type::button, kind::button_midi),
    button(10, 2, 1, "Settings", type::button, kind::button_settings),
    button(11, 3, 0, "Page left", type::button, kind::button_page_left),
    button(12, 3, 0, "Page right", type::button, kind::button_page_right),
    button(13, 3, 0, "Previous", type::button, kind::button_preset_previous),
    button(14, 3, 0, "Next", type::button, kind::button_preset_next),
    indexed(15, 4, "Softbutton 1", type::button, kind::display_button, 1),
    indexed(16, 4, "Softbutton 2", type::button, kind::display_button, 2),
    indexed(17, 4, "Softbutton 3", type::button, kind::display_button, 3),
    indexed(18, 4, "Softbutton 4", type::button, kind::display_button, 4),
    indexed(19, 4, "Softbutton 5", type::button, kind::display_button, 5),
    indexed(20, 4, "Softbutton 6", type::button, kind::display_button, 6),
    indexed(21, 4, "Softbutton 7", type::button, kind::display_button, 7),
    indexed(22, 4, "Softbutton 8", type::button, kind::display_button, 8),
    indexed(23, 6, "ERP 1", type::encoder, kind::erp_touch_event, 1),
    indexed(31, 6, "ERP 1 value", type::async_encoder, kind::erp_event, 1),
    indexed(24, 6, "ERP 2", type::encoder, kind::erp_touch_event, 2),
    indexed(32, 6, "ERP 2 value", type::async_encoder, kind::erp_event, 2),
    indexed(25, 6, "ERP 3", type::encoder, kind::erp_touch_event, 3),
    indexed(33, 6, "ERP 3 value", type::async_encoder, kind::erp_event, 3),
    indexed(26, 6, "ERP 4", type::encoder, kind::erp_touch_event, 4),
    indexed(34, 6, "ERP 4 value", type::async_encoder, kind::erp_event, 4),
    indexed(27, 6, "ERP 5", type::encoder, kind::erp_touch_event, 5),
    indexed(35, 6, "ERP 5 value", type::async_encoder, kind::erp_event, 5),
    indexed(28, 6, "ERP 6", type::encoder, kind::erp_touch_event, 6),
    indexed(36, 6, "ERP 6 value", type::async_encoder, kind::erp_event, 6),
    indexed(29, 6, "ERP 7", type::encoder, kind::erp_touch_event, 7),
    indexed(37, 6, "ERP 7 value", type::async_encoder, kind::erp_event, 7),
    indexed(30, 6, "ERP 8", type::encoder, kind::erp_touch_event, 8),
    indexed(38, 6, "ERP 8 value", type::async_encoder, kind::erp_event, 8),
    button(39, 7, 0, "Browser", type::button, kind::button_browser),
    button(39, 7, 1, "Midi Templates", type::button, kind::button_midi_templates),
    button(40, 7, 0, "Plugin", type::button, kind::button_plugin),
    button(41, 7, 0, "DAW", type::button, kind::button_daw),
    button(42, 8, 0, "4-D encoder", type::button, kind::joycoder_touch_event),
    button(43, 8, 0, "4-D encoder Push", type::button, kind::joycoder_push_event),
    button(51, 8, 0, "Joycoder Encoder", type::async_encoder, kind::joycoder_encoder_event),
    button(44, 8, 0, "4-D encoder Up", type::button, kind::joycoder_up_event),
    button(45, 8, 0, "4-D encoder Right", type::button, kind::joycoder_right_event),
    button(46, 8, 0, "4-D encoder Down", type::button, kind::joycoder_down_event),
    button(47, 8, 0, "4-D encoder Left", type::button, kind::joycoder_left_event),
    button(48, 9, 0, "Fixed Velocity", type::toggle_button, kind::button_fixed_velocity),
    button(49, 9, 0, "Octave Down", type::button, kind::button_transpose_octave_down),
    button(50, 9, 0, "Octave Up", type::button, kind::button_transpose_octave_up),
    button(49, 9, 1, "Semitone Down", type::button, kind::button_transpose_semitone_down),
    button(50, 9, 1, "Semitone Up", type::button, kind::button_transpose_semitone_up),
    control_row{52, 5, 0, "Screen", type::button, kind::button_play, 0, false},
    control_row{53, 5, 0, "Selected Track", type::screen_component, kind::button_play, 0, false},
};

}  // namespace

// The table has static storage, so the reference stays valid for the whole run.
const std::array<control_row, control_count>& controls_table()
{
    return rows;
}

// Works on the rows it is given; the parameter hides the file's own table of the same name. Only
// has_action decides whether a row gets a key, so its action kind is not looked at otherwise.
accessibility_hub::key_map action_key_map(std::span<const control_row> rows)
{
    accessibility_hub::key_map keys;
    // Reserves for all rows, slightly more than needed when some have no action, which avoids
    // rehashing or regrowing while filling.
    keys.reserve(rows.size());
    for (const control_row& row : rows) {
        // The screen rows carry button_play with index 0, the same pair as the Play button.
        // Without this test their key would compete with Play's, and Play would win only because
        // its row comes earlier.
        if (row.has_action) {
            // try_emplace leaves an existing entry alone, so row order decides between duplicates.
            // The layer is part of the value: the Redo action leads to control 1 on layer 1, Undo
            // to control 1 on layer 0.
            keys.try_emplace(make_client_action_key(row.action_type, row.index),
                             control_address{row.control_id, row.layer});
        }
    }
    return keys;
}

void describe_controls(accessibility_hub& hub)
{
    std::vector<accessible_control> controls;
    controls.reserve(control_count);
    for (const control_row& row : rows) {
        // The zone comes before the control id here, the reverse of control_row. Both are uint8_t
        // in the row, so swapping them is easily overlooked. The name is converted explicitly
        // because a string_view does not turn into a std::string by itself.
        controls.push_back({row.zone_id, row.control_id, row.layer, accessibility_control_state::no_state,
                            std::string(row.name), row.type, true});
    }
    hub.set_zones(protocol::accessibility_zones());
    hub.set_controls(accessibility_control_model(controls));
    // Built from the same table as the controls above, so each address in the map names a control
    // that the hub has been given.
    hub.set_key_map(action_key_map(rows));
}

}  // namespace vq::odr::renderer::pmx_mk3
