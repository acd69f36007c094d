#pragma once

#include "models/settings/settings_model_data.hpp"
#include "viewmodels/device_info/device_info_model.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"
#include "viewmodels/settings/general_settings_model.hpp"
#include "viewmodels/settings/hardware_settings_model.hpp"
#include "viewmodels/settings/keybed_settings_model.hpp"
#include "viewmodels/settings/license_model.hpp"
#include "viewmodels/settings/settings_tabs.hpp"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>

// The settings page: six tabs, each a page of its own. The page answers the
// screen's questions (buttons, encoders, dialog) with the tab in front and
// spreads the device settings over the tabs. GUI thread.
namespace vq::odr::renderer {

class SettingsModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(int tab READ tab NOTIFY viewStateModelChanged)
    Q_PROPERTY(QString activeMidiTemplate READ activeMidiTemplate WRITE setActiveMidiTemplate NOTIFY modelDataChanged)
    Q_PROPERTY(HardwareSettingsModel* hardwareSettingsModel READ hardwareSettingsModel CONSTANT)
    Q_PROPERTY(KeybedSettingsModel* keybedSettingsModel READ keybedSettingsModel CONSTANT)
    Q_PROPERTY(GeneralSettingsModel* generalSettingsModel READ generalSettingsModel CONSTANT)
    Q_PROPERTY(LicenseModel* licenseModel READ licenseModel NOTIFY licenseModelChanged)
    Q_PROPERTY(UsageDataModel* usageDataModel READ usageDataModel CONSTANT)

public:
    enum class SettingsTab : std::uint8_t { Hardware = 0, Keybed = 1, AccessMidiTemplate = 2, General = 3, UsageData = 4, License = 5 };
    Q_ENUM(SettingsTab)

    // The licence texts of the board's distribution.
    explicit SettingsModel(std::shared_ptr<DeviceInfoModel> deviceInfo, QObject* parent = nullptr);
    // The licence texts are read from `licenseFolder`.
    SettingsModel(std::shared_ptr<DeviceInfoModel> deviceInfo, const QString& licenseFolder,
                  QObject* parent = nullptr);

    // Those of the tab in front; the dialog of the Hardware and General tabs.
    QObject* buttonRowModel() const override;
    QObject* erpRowModel() const override;
    QObject* dialog() const override;

    int tab() const { return static_cast<int>(viewState_ & 0xFFU); }
    std::uint32_t viewState() const { return viewState_; }
    // Byte 0 the tab, byte 1 the reboot dialog, byte 2 the factory-reset
    // dialog, byte 3 the experimental-features dialog.
    void setViewState(std::uint32_t viewState);
    // Announces modelDataChanged on every call.
    void setModelData(const odr::pmx::settings::settings_model_data& data);
    void setSendClock(bool available, bool on) { hardware_->setSendClock(available, on); }

    QString activeMidiTemplate() const { return activeMidiTemplate_; }
    void setActiveMidiTemplate(const QString& name);

    HardwareSettingsModel* hardwareSettingsModel() const { return hardware_; }
    KeybedSettingsModel* keybedSettingsModel() const { return keybed_; }
    GeneralSettingsModel* generalSettingsModel() const { return general_; }
    AccessMidiTemplateModel* accessMidiTemplateModel() const { return accessMidiTemplate_; }
    UsageDataModel* usageDataModel() const { return usageData_; }
    LicenseModel* licenseModel() const { return license_; }

signals:
    void viewStateModelChanged();
    void licenseModelChanged();
    void modelDataChanged();

private:
    AbstractPageViewModel* currentTab() const;

    std::uint32_t viewState_ = 0;
    GeneralSettingsModel* const general_;
    HardwareSettingsModel* const hardware_;
    KeybedSettingsModel* const keybed_;
    AccessMidiTemplateModel* const accessMidiTemplate_;
    UsageDataModel* const usageData_;
    LicenseModel* const license_;
    QString activeMidiTemplate_;
};

}  // namespace vq::odr::renderer
