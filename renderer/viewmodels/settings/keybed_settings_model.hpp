#pragma once

#include "models/settings/settings_model_data.hpp"
#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The Keybed tab of the settings page: velocity curve, aftertouch mode and,
// while aftertouch is on, its curve, sensitivity, threshold and delay. Shows
// the device settings only; the settings client changes them. GUI thread.
namespace vq::odr::renderer {

class KeybedSettingsModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(ErpRowModel* parameters READ parameters CONSTANT FINAL)

public:
    enum Slot { Velocity = 0, Aftertouch = 2, Curve = 4, Sensitivity = 5, Threshold = 6, Delay = 7 };

    explicit KeybedSettingsModel(QObject* parent = nullptr);

    QObject* buttonRowModel() const override { return buttonRow_; }
    QObject* erpRowModel() const override { return erpRow_; }
    ErpRowModel* parameters() const { return erpRow_; }

    void setModelData(const odr::pmx::settings::settings_model_data& data);

private:
    void showAftertouchParameters();

    QPointer<PageButtonViewModel> buttonRow_;
    QPointer<ErpRowModel> erpRow_;
};

}  // namespace vq::odr::renderer
