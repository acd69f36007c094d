#pragma once

#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/device_info/device_info_model.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/erp/erp_value_models.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"
#include "viewmodels/pages/dialog.hpp"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>

// The General tab of the settings page: the hardware model, a scrollable
// device information text with the contributors, "Reset" asking for a
// factory reset and, on the Shift row, "Experimental" asking before work in
// progress is switched on. GUI thread.
namespace vq::odr::renderer {

// The device information text: serial, versions, USB host and contributors.
class DeviceInfoErpValueModel : public BaseErpValueModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")

public:
    DeviceInfoErpValueModel(std::shared_ptr<DeviceInfoModel> deviceInfo, QObject* parent = nullptr);
    // For a list of contributors of its own.
    DeviceInfoErpValueModel(std::shared_ptr<DeviceInfoModel> deviceInfo, QStringList contributors,
                            QObject* parent = nullptr);

    QString valueString() const override;
    // A new order, never the one shown before when the names allow another.
    void shuffleContributors();
    const QStringList& contributors() const { return contributors_; }

private:
    QStringList contributors_;
    const std::shared_ptr<DeviceInfoModel> deviceInfo_;
};

class GeneralSettingsModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(ErpParameter* currentHardwareParam READ currentHardwareParam CONSTANT FINAL)
    Q_PROPERTY(QString deviceGeneralInfo READ deviceGeneralInfo NOTIFY deviceGeneralInfoChanged FINAL)

public:
    enum Slot { Hardware = 0, DeviceInfo = 7 };
    enum Button { Experimental = 5, Reset = 7 };

    GeneralSettingsModel(std::shared_ptr<DeviceInfoModel> deviceInfo, QObject* parent = nullptr);

    QObject* buttonRowModel() const override { return buttonRow_; }
    QObject* erpRowModel() const override { return erpRow_; }
    // The experimental-features dialog while it shows, else the factory reset's.
    QObject* dialog() const override;

    ErpParameter* currentHardwareParam() const;
    QString deviceGeneralInfo() const;
    Dialog* factoryResetDialog() const { return factoryResetDialog_; }
    Dialog* experimentalFeaturesDialog() const { return experimentalDialog_; }
    DeviceInfoErpValueModel* deviceInfoValue() const;

    // Bytes 2 and 3 of the settings page's view state.
    void setDialogs(std::uint8_t factoryReset, std::uint8_t experimentalFeatures);
    void setExperimentalFeatures(bool enabled);
    // A new order of the contributors.
    void refreshDeviceInfo();
    void requestScroll(float amount) { emit scrollByRequested(amount); }

signals:
    void scrollByRequested(float value);
    void deviceGeneralInfoChanged();

private:
    QPointer<PageButtonViewModel> buttonRow_;
    QPointer<ErpRowModel> erpRow_;
    QPointer<Dialog> factoryResetDialog_;
    QPointer<Dialog> experimentalDialog_;
};

}  // namespace vq::odr::renderer
