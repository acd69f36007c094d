#pragma once

#include "models/midi_mappings/midi_template.hpp"
#include "viewmodels/erp/erp_row_model.hpp"

#include <cstdint>

// The encoder rows of the Buttons & Knobs tab: a button's MIDI row and
// colour row and a knob's row, built once and then shown for the control
// being edited. A missing control hides every slot of its rows. GUI thread.
namespace vq::odr::renderer::buttons_and_knobs_rows {

void build_button_midi_row(ErpRowModel& row);
void build_button_colour_row(ErpRowModel& row);
void build_knob_row(ErpRowModel& row);

void show_knob(ErpRowModel& row, const midi_mappings::midi_template_knob* knob);
// `shownType` is the assignment kind the MIDI row is dressed for (its
// number or note slot and its modes); it follows the button.
void show_button(ErpRowModel& midi, ErpRowModel& colour, const midi_mappings::midi_template_button* button,
                 std::int8_t& shownType);

}  // namespace vq::odr::renderer::buttons_and_knobs_rows
