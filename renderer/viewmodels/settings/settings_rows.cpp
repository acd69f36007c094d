/*
 * Sets toggle slots and converts levels for the settings tabs' encoder rows.
 */
#include "viewmodels/settings/settings_rows.hpp"

#include "viewmodels/erp/erp_value_models.hpp"

#include <cmath>

namespace vq::odr::renderer::settings_rows {

void set_toggle(ErpRowModel& row, int slot, bool on)
{
    if (auto* toggle = qobject_cast<ToggleErpValueModel*>(row.parameter(slot)->value())) {
        toggle->setOn(on);
    }
}

int percent(float level)
{
    // A damaged value shows 0 rather than an undefined conversion.
    const float scaled = level * 100.0F;
    // 0.996 becomes 99.6 and rounds to 100; the bound keeps lround() within int range.
    return std::isfinite(scaled) && std::fabs(scaled) < 1.0e6F ? static_cast<int>(std::lround(scaled)) : 0;
}

}  // namespace vq::odr::renderer::settings_rows
