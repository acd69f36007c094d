/*
 * Lays out the Keybed tab's encoders and fills them from the device settings. setModelData()
 * writes every value, also those of hidden parameters, so they are right once they appear.
 * Visibility is not set there: changing the aftertouch mode fires valueChanged, and that runs
 * showAftertouchParameters(). The value in the Aftertouch slot is thus the only state that decides
 * what shows.
 */
#include "viewmodels/settings/keybed_settings_model.hpp"

#include "viewmodels/settings/settings_rows.hpp"

#include <algorithm>
#include <limits>

namespace vq::odr::renderer {

using settings_rows::percent;
using settings_rows::place;

KeybedSettingsModel::KeybedSettingsModel(QObject* parent) : AbstractPageViewModel(parent)
{
    auto* row = new ButtonViewModel;
    buttonRow_ = new PageButtonViewModel(row, nullptr, this);
    erpRow_ = new ErpRowModel(this);
    ErpRowModel& erps = *erpRow_;

    auto* velocity = place(erps, Velocity, QStringLiteral("Velocity"), QStringLiteral("Sensitivity"),
                           new MenuErpValueModel, true);
    // The order matters: setModelData() casts the velocity curve to a number and uses it as the
    // position in this list, so "Linear" is shown for 3.
    velocity->setItemsAndIcons({QStringLiteral("Soft 3"), QStringLiteral("Soft 2"), QStringLiteral("Soft 1"),
                                QStringLiteral("Linear"), QStringLiteral("Hard 1"), QStringLiteral("Hard 2"),
                                QStringLiteral("Hard 3")},
                               {});
    auto* aftertouch = place(erps, Aftertouch, QStringLiteral("Aftertouch"), QStringLiteral("Keys"),
                             new MenuErpValueModel, true);
    // "Off" must stay first, because showAftertouchParameters() takes position 0 as off.
    aftertouch->setItemsAndIcons({QStringLiteral("Off"), QStringLiteral("Monophonic"), QStringLiteral("Polyphonic")},
                                 {});
    const QString section = QStringLiteral("Aftertouch");
    place(erps, Curve, QStringLiteral("Curve"), section, new PercentageDiscreteErpValueModel, false);
    place(erps, Sensitivity, QStringLiteral("Sensitivity"), section, new PercentageDiscreteErpValueModel, false);
    place(erps, Threshold, QStringLiteral("Threshold"), section, new PercentageDiscreteErpValueModel, false);
    place(erps, Delay, QStringLiteral("Delay"), section, new NumberDisplayDiscreteErpValueModel(256), false);

    row->setDualButtonState(0, QStringLiteral("Keybed"), true, true, true);
    // A direct connection runs the slot inside the value change, so within setModelData()
    // visibility is settled before the four parameters get their values.
    connect(aftertouch, &DiscreteErpValueModel::valueChanged, this, &KeybedSettingsModel::showAftertouchParameters,
            Qt::DirectConnection);
}

void KeybedSettingsModel::setModelData(const odr::pmx::settings::settings_model_data& data)
{
    if (!erpRow_) {
        return;
    }
    const auto& aftertouch = data.aftertouch_configuration;
    erpRow_->setDiscreteValue(Velocity, static_cast<int>(data.velocity_curve));
    erpRow_->setDiscreteValue(Aftertouch, static_cast<int>(data.aftertouch_mode));
    erpRow_->setDiscreteValue(Curve, percent(aftertouch.curve));
    erpRow_->setDiscreteValue(Sensitivity, percent(aftertouch.sensitivity));
    erpRow_->setDiscreteValue(Threshold, percent(aftertouch.threshold));
    // Clamped in the wide type of the duration before the cast to int. A negative delay becomes 0,
    // and 3000000000 ms becomes 2147483647 instead of wrapping to a wrong number.
    const auto delay = std::clamp<std::chrono::milliseconds::rep>(aftertouch.delay.count(), 0,
                                                                  std::numeric_limits<int>::max());
    erpRow_->setDiscreteValue(Delay, static_cast<int>(delay));
}

void KeybedSettingsModel::showAftertouchParameters()
{
    if (!erpRow_) {
        return;
    }
    const auto* mode = qobject_cast<DiscreteErpValueModel*>(erpRow_->parameter(Aftertouch)->value());
    // A value of another type counts as off and hides the four. Otherwise 1 and 2, monophonic and
    // polyphonic, both show them.
    const bool on = mode && mode->value() != 0;
    for (const int slot : {Curve, Sensitivity, Threshold, Delay}) {
        erpRow_->parameter(slot)->setVisible(on);
    }
}

}  // namespace vq::odr::renderer
