/*
 * Joins six tab pages behind one settings page. setViewState() stores the packed state, and the
 * low byte read back by tab() picks the page that buttonRowModel(), erpRowModel() and dialog()
 * answer from. setModelData() takes the other route and spreads the device settings over the tabs
 * that show them, whichever tab is in front.
 */
#include "viewmodels/settings/settings_model.hpp"

#include "viewmodels/utf8_text.hpp"
#include "vqcore/board_root.hpp"

#include <string_view>
#include <utility>

namespace vq::odr::renderer {

SettingsModel::SettingsModel(std::shared_ptr<DeviceInfoModel> deviceInfo, QObject* parent)
    : SettingsModel(std::move(deviceInfo), QString::fromStdString(vq::os::board_path("/usr/share/common-licenses")),
                    parent)
{
}

SettingsModel::SettingsModel(std::shared_ptr<DeviceInfoModel> deviceInfo, const QString& licenseFolder,
                             QObject* parent)
    : AbstractPageViewModel(parent), general_(new GeneralSettingsModel(deviceInfo, this)),
      hardware_(new HardwareSettingsModel(deviceInfo, this)), keybed_(new KeybedSettingsModel(this)),
      accessMidiTemplate_(new AccessMidiTemplateModel(this)), usageData_(new UsageDataModel(this)),
      license_(new LicenseModel(licenseFolder, this))
{
    // dialog() changes with the view state, so each viewStateModelChanged is passed on as
    // dialogChanged.
    connect(this, &SettingsModel::viewStateModelChanged, this, &AbstractPageViewModel::dialogChanged);
}

AbstractPageViewModel* SettingsModel::currentTab() const
{
    switch (static_cast<SettingsTab>(tab())) {
    case SettingsTab::Hardware:
        return hardware_;
    case SettingsTab::Keybed:
        return keybed_;
    case SettingsTab::AccessMidiTemplate:
        return accessMidiTemplate_;
    case SettingsTab::General:
        return general_;
    case SettingsTab::UsageData:
        return usageData_;
    case SettingsTab::License:
        return license_;
    }
    // Reached for a low byte above 5; the row getters then return null too.
    return nullptr;
}

QObject* SettingsModel::buttonRowModel() const
{
    const AbstractPageViewModel* current = currentTab();
    return current ? current->buttonRowModel() : nullptr;
}

QObject* SettingsModel::erpRowModel() const
{
    const AbstractPageViewModel* current = currentTab();
    return current ? current->erpRowModel() : nullptr;
}

QObject* SettingsModel::dialog() const
{
    switch (static_cast<SettingsTab>(tab())) {
    case SettingsTab::Hardware:
        return hardware_->dialog();
    case SettingsTab::General:
        return general_->dialog();
    default:
        return nullptr;
    }
}

void SettingsModel::setViewState(std::uint32_t viewState)
{
    // Read before viewState_ is overwritten, or the comparison below could never see a tab change.
    const int oldTab = tab();
    viewState_ = viewState;
    // The casts keep one byte each: 0x01010003 gives 1 for both General dialogs, 0 for the reboot
    // dialog and tab 3.
    general_->setDialogs(static_cast<std::uint8_t>(viewState >> 16U), static_cast<std::uint8_t>(viewState >> 24U));
    hardware_->setRebootDialog(static_cast<std::uint8_t>(viewState >> 8U));
    const auto current = static_cast<SettingsTab>(tab());
    // Also runs when the tab was already in front, so load() has to bear repeated calls.
    if (current == SettingsTab::License) {
        license_->load();
    }
    if (tab() != oldTab) {
        emit buttonRowModelChanged();
        emit erpRowModelChanged();
        // Refreshed on entry only, so opening a dialog on the General tab does not reorder the
        // contributors.
        if (current == SettingsTab::General) {
            general_->refreshDeviceInfo();
        }
    }
    // Sent last, when the tabs already hold their new dialog states.
    emit viewStateModelChanged();
}

void SettingsModel::setModelData(const odr::pmx::settings::settings_model_data& data)
{
    general_->setExperimentalFeatures(data.experimental_features_enabled);
    hardware_->setModelData(data);
    keybed_->setModelData(data);
    usageData_->setTrackingEnabled(data.usage_data_tracking_enabled);
    activeMidiTemplate_ = from_utf8(std::string_view(data.active_midi_template));
    emit modelDataChanged();
}

void SettingsModel::setActiveMidiTemplate(const QString& name)
{
    if (name != activeMidiTemplate_) {
        activeMidiTemplate_ = name;
        emit modelDataChanged();
    }
}

}  // namespace vq::odr::renderer
