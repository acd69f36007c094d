#include "viewmodels/midi_templates/buttons_and_knobs_settings_model.hpp"

namespace vq::odr::renderer {

ButtonsAndKnobsSettingsModel::ButtonsAndKnobsSettingsModel(QObject* parent)
    : AbstractPageViewModel(parent), erpRow_(new ErpRowModel(this))
{
}

}  // namespace vq::odr::renderer
