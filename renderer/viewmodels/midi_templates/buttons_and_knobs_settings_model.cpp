#include "viewmodels/midi_templates/buttons_and_knobs_settings_model.hpp"

namespace vq::odr::renderer {

ButtonsAndKnobsSettingsModel::ButtonsAndKnobsSettingsModel(QObject* parent)
    : AbstractPageViewModel(parent), erpRow_(new ErpRowModel(this)), dialog_(new Dialog(this))
{
    dialog_->setButtonTexts(QStringLiteral("Cancel"), QStringLiteral("Delete"));
}

void ButtonsAndKnobsSettingsModel::setDeleteQuestion(bool asked, int page)
{
    if (!dialog_) {
        return;
    }
    if (asked) {
        dialog_->setScreenText(QStringLiteral("Delete \"Page %1\"?").arg(page + 1),
                               QStringLiteral("You can't undo this action."));
    }
    dialog_->setShowing(asked);
}

}  // namespace vq::odr::renderer
