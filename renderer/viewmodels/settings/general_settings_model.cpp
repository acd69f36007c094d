/*
 * Builds the General tab and keeps its information text current. The text is put together anew on
 * every read from the shared device info and the list of contributors, so a change needs only a
 * signal, not a stored copy. Signals of the device info pass through the information parameter and
 * come out as deviceGeneralInfoChanged. The two dialogs share one dialog() accessor, which picks
 * by what is showing. The page's parts are held in QPointers and mostly checked before use, as
 * they may be destroyed before the page.
 */
#include "viewmodels/settings/general_settings_model.hpp"

#include <algorithm>
#include <random>
#include <utility>

namespace vq::odr::renderer {
namespace {

// The people who made the keyboard's software, in their first order.
QStringList builtInContributors()
{
    return {QStringLiteral("Ada Brenner"),    QStringLiteral("Bo Lindqvist"),   QStringLiteral("Carla Mendes"),
            QStringLiteral("Dario Fontana"),  QStringLiteral("Eun-ji Park"),    QStringLiteral("Femi Adeyemi"),
            QStringLiteral("Greta Holm"),     QStringLiteral("Hugo Marchetti"), QStringLiteral("Ines Varga"),
            QStringLiteral("Jonas Richter"),  QStringLiteral("Kaia Nordahl"),   QStringLiteral("Luis Ortega"),
            QStringLiteral("Mei Tanaka"),     QStringLiteral("Nils Aberg"),     QStringLiteral("Olga Petrova"),
            QStringLiteral("Pavel Novak")};
}

// Another order exists only with two different names.
bool canReorder(const QStringList& names)
{
    // Comparing with the first name is enough: if none differs from it, all are equal. On an empty
    // list the lambda never runs, so front() is not reached and the result is false.
    return std::any_of(names.begin(), names.end(), [&](const QString& name) { return name != names.front(); });
}

}  // namespace

DeviceInfoErpValueModel::DeviceInfoErpValueModel(std::shared_ptr<DeviceInfoModel> deviceInfo, QObject* parent)
    : DeviceInfoErpValueModel(std::move(deviceInfo), builtInContributors(), parent)
{
}

DeviceInfoErpValueModel::DeviceInfoErpValueModel(std::shared_ptr<DeviceInfoModel> deviceInfo, QStringList contributors,
                                                 QObject* parent)
    : BaseErpValueModel(parent), contributors_(std::move(contributors)), deviceInfo_(std::move(deviceInfo))
{
    emit valueStringChanged();
}

QString DeviceInfoErpValueModel::valueString() const
{
    // All six values go into one arg() call, which replaces the markers in a single pass. Chained
    // calls would also replace a "%1" that happened to occur inside a serial number or a version.
    return QStringLiteral("Serial Number: %1\nAgent Version: %2\nOS Version: %3\nRenderer Version: %4\n"
                          "USB Host Connected: %5\n\n%6")
        .arg(deviceInfo_->hardwareSerial(), deviceInfo_->agentVersion(), deviceInfo_->osVersion(),
             deviceInfo_->softwareVersion(),
             deviceInfo_->isUSBHostConnected() ? QStringLiteral("Yes") : QStringLiteral("No"),
             contributors_.join(QStringLiteral(", ")));
}

// Shuffles until the order differs from the one shown. With two different names each pass has an
// even chance of giving the old order again, so the loop may run several times. With an empty
// list, one name or only equal names canReorder() is false and the loop ends after one pass;
// without that test it would never end. The signal is sent in either case.
void DeviceInfoErpValueModel::shuffleContributors()
{
    const QStringList shown = contributors_;
    std::mt19937 generator{std::random_device{}()};
    do {
        std::shuffle(contributors_.begin(), contributors_.end(), generator);
    } while (canReorder(contributors_) && contributors_ == shown);
    emit valueStringChanged();
}

GeneralSettingsModel::GeneralSettingsModel(std::shared_ptr<DeviceInfoModel> deviceInfo, QObject* parent)
    : AbstractPageViewModel(parent)
{
    auto* defaultRow = new ButtonViewModel;
    auto* shiftRow = new ButtonViewModel;
    buttonRow_ = new PageButtonViewModel(defaultRow, shiftRow, this);
    erpRow_ = new ErpRowModel(this);
    factoryResetDialog_ = new Dialog(this);
    experimentalDialog_ = new Dialog(this);

    defaultRow->setDualButtonState(0, QStringLiteral("General"), true, true, true);
    defaultRow->setButtonState(Reset, QStringLiteral("Reset"), true, true, false);
    // The Shift row gets the same button objects as the default row, not copies, so a later change
    // to the title or to Reset shows on both rows. Experimental exists on the Shift row only.
    shiftRow->setDualButton(0, defaultRow->dualButton(0));
    shiftRow->setButton(Reset, defaultRow->button(Reset));
    shiftRow->setButtonState(Experimental, QStringLiteral("Experimental"), true, true, true);

    factoryResetDialog_->setButtonTexts(QStringLiteral("Cancel"), QStringLiteral("Reset"));
    factoryResetDialog_->setScreenText(QStringLiteral("You are about to reset your keyboard to the factory default "
                                                      "settings.\nWould you like to continue?"),
                                       QString());
    experimentalDialog_->setButtonTexts(QStringLiteral("Cancel"), QStringLiteral("Ok"));
    experimentalDialog_->setScreenText(QStringLiteral("Warning: You're about to enable work-in-progress features\n"
                                                      "that are not fully tested and may contain bugs.\n\n"
                                                      "Proceed with caution."),
                                       QString());
    // dialog() depends on which dialog is showing, so either one opening or closing can change its
    // answer and must be announced.
    connect(factoryResetDialog_, &Dialog::showingChanged, this, &AbstractPageViewModel::dialogChanged);
    connect(experimentalDialog_, &Dialog::showingChanged, this, &AbstractPageViewModel::dialogChanged);

    ErpParameter* hardware = erpRow_->parameter(Hardware);
    hardware->setSectionName(QStringLiteral("About"));
    // Read once; no signal refreshes the hardware model later, unlike the information text below.
    hardware->setValueString(deviceInfo->hardwareModel(), {});
    hardware->setVisible(true);
    ErpParameter* info = erpRow_->parameter(DeviceInfo);
    info->setSectionName(QStringLiteral("Device Info and Contributors"));
    info->setValue(new DeviceInfoErpValueModel(deviceInfo), true);
    info->setVisible(true);

    // The value model does not listen to the device info itself. These connections make the
    // parameter announce a new text, and the third passes that on as the page's own signal.
    // Without them the USB host line and the agent version would stay as first read.
    connect(deviceInfo.get(), &DeviceInfoModel::isUSBHostConnectedChanged, info, &ErpParameter::valueStringChanged);
    connect(deviceInfo.get(), &DeviceInfoModel::agentVersionChanged, info, &ErpParameter::valueStringChanged);
    connect(info, &ErpParameter::valueStringChanged, this, &GeneralSettingsModel::deviceGeneralInfoChanged);
    emit deviceGeneralInfoChanged();
}

QObject* GeneralSettingsModel::dialog() const
{
    // Experimental comes first, so it wins when both are showing. With neither showing the factory
    // reset dialog is still returned, hidden, so a caller has to look at showing().
    if (experimentalDialog_ && experimentalDialog_->showing()) {
        return experimentalDialog_;
    }
    return factoryResetDialog_;
}

ErpParameter* GeneralSettingsModel::currentHardwareParam() const
{
    return erpRow_ ? erpRow_->parameter(Hardware) : nullptr;
}

QString GeneralSettingsModel::deviceGeneralInfo() const
{
    return erpRow_ ? erpRow_->parameter(DeviceInfo)->valueString() : QString();
}

DeviceInfoErpValueModel* GeneralSettingsModel::deviceInfoValue() const
{
    // The cast gives null if the slot holds another kind of value, so callers must check the
    // result.
    return erpRow_ ? qobject_cast<DeviceInfoErpValueModel*>(erpRow_->parameter(DeviceInfo)->value()) : nullptr;
}

// Zero hides a dialog and any other value shows it. The two are independent: with 1 and 1 both are
// showing and dialog() returns the experimental one.
void GeneralSettingsModel::setDialogs(std::uint8_t factoryReset, std::uint8_t experimentalFeatures)
{
    if (factoryResetDialog_) {
        factoryResetDialog_->setShowing(factoryReset != 0);
    }
    if (experimentalDialog_) {
        experimentalDialog_->setShowing(experimentalFeatures != 0);
    }
}

void GeneralSettingsModel::setExperimentalFeatures(bool enabled)
{
    // The button lives on the Shift row, so the default row is not touched.
    if (buttonRow_ && buttonRow_->shiftState()) {
        buttonRow_->shiftState()->setButtonChecked(Experimental, enabled);
    }
}

void GeneralSettingsModel::refreshDeviceInfo()
{
    if (DeviceInfoErpValueModel* value = deviceInfoValue()) {
        value->shuffleContributors();
    }
}

}  // namespace vq::odr::renderer
