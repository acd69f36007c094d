/*
 * Builds the button and encoder rows of two small tabs in their constructors; afterwards only the
 * tracking toggle changes, through setTrackingEnabled().
 */
#include "viewmodels/settings/settings_tabs.hpp"

namespace vq::odr::renderer {

AccessMidiTemplateModel::AccessMidiTemplateModel(QObject* parent) : AbstractPageViewModel(parent)
{
    auto* row = new ButtonViewModel;
    // The null second state means this page has no shift buttons.
    buttonRow_ = new PageButtonViewModel(row, nullptr, this);
    row->setDualButtonState(0, QStringLiteral("Access MIDI Template"), true, true, true);
}

UsageDataModel::UsageDataModel(QObject* parent) : AbstractPageViewModel(parent)
{
    auto* row = new ButtonViewModel;
    buttonRow_ = new PageButtonViewModel(row, nullptr, this);
    row->setDualButtonState(0, QStringLiteral("Usage Data"), true, true, true);

    erpRow_ = new ErpRowModel(this);
    ErpParameter* tracking = erpRow_->parameter(0);
    tracking->setSectionName(QStringLiteral("Usage Data"));
    tracking->setName(QStringLiteral("Allow Usage Data Tracking?"));
    tracking->setVisible(true);
    auto* toggle = new ToggleErpValueModel;
    toggle->setOnOffStrings(QStringLiteral("Yes"), QStringLiteral("No"));
    // `true` hands the toggle, created without a parent, to the parameter.
    tracking->setValue(toggle, true);
}

void UsageDataModel::setTrackingEnabled(bool enabled)
{
    // Null once the QPointer to the row has been cleared; the call then does nothing.
    if (ErpParameter* tracking = dataTrackingParam()) {
        if (auto* toggle = qobject_cast<ToggleErpValueModel*>(tracking->value())) {
            toggle->setOn(enabled);
        }
    }
}

}  // namespace vq::odr::renderer
