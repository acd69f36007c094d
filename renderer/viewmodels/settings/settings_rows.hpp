#pragma once

#include "viewmodels/erp/erp_row_model.hpp"

#include <QString>

#include <cstdint>

// Helpers of the settings tabs' encoder rows. GUI thread.
namespace vq::odr::renderer::settings_rows {

// Names the slot, installs the value (the row's parameter adopts it) and
// shows or hides the slot.
template <class Value>
Value* place(ErpRowModel& row, int slot, const QString& name, const QString& section, Value* value, bool visible)
{
    ErpParameter* parameter = row.parameter(slot);
    parameter->setName(name);
    parameter->setSectionName(section);
    parameter->setValue(value, true);
    parameter->setVisible(visible);
    return value;
}

// Switches the slot's toggle, when it holds one.
void set_toggle(ErpRowModel& row, int slot, bool on);

// A level from 0 to 1 as a whole percentage, rounded half away from zero.
int percent(float level);

}  // namespace vq::odr::renderer::settings_rows
