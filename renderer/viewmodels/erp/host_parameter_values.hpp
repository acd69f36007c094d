#pragma once

#include "models/parameters/parameter_value.hpp"
#include "models/parameters/plugin_parameters.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/erp/erp_value_models.hpp"

// A plug-in parameter from the host shown under an encoder: its kind and
// display style choose the value model (knob, value bar, stepped value,
// toggle, power toggle, tempo-sync toggle or menu) and its value and text
// are written into it. A parameter whose style still needs the same model
// keeps it; otherwise the model is replaced. GUI thread.
namespace vq::odr::renderer {

// 0 knob, 1 value, 2 power, 3 tempo sync, 4 menu, 5 waveform, 6 filter type.
int hostStyleCode(const models::parameter_page_parameter& parameter);
// The parameterStyle of the model the parameter needs.
int hostParameterStyle(const models::parameter_page_parameter& parameter);
// True for the two bipolar kinds.
bool isBipolarHostParameter(const models::parameter_page_parameter& parameter);

// Installs the model the parameter needs (when the held one is of another
// style) and writes the parameter into it.
void applyHostParameter(ErpParameter& erp, const models::parameter_page_parameter& parameter);
// A new value for the held model; neither its class nor its steps change.
// A value of a kind the model cannot show is logged and changes nothing.
void applyHostValue(BaseErpValueModel& model, const models::parameter_value& value);

}  // namespace vq::odr::renderer
