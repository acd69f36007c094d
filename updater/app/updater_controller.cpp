#include "app/updater_controller.hpp"

#if !defined(VQ_UPDATER_CONTRIBUTORS_1) || !defined(VQ_UPDATER_CONTRIBUTORS_2) || \
    !defined(VQ_UPDATER_CONTRIBUTORS_3) || !defined(VQ_UPDATER_CONTRIBUTORS_4)
#error "VQ_UPDATER_CONTRIBUTORS_1 to _4 (the credit lines of the about box) must be set by the build"
#endif

namespace VQ {

namespace {

// What each page shows; a null text keeps the button's text.
struct PageContent {
    char const* infoType;
    char const* infoText;
    char const* actionText;
    bool actionVisible;
    char const* quitText;
    bool quitVisible;
    bool progressVisible;
};

// By page number; %1 is the device name, on page 6 %2 the update result and
// %3 the application name.
constexpr PageContent kPages[] = {
    {"info", "Please connect your %1 and click RESCAN.", "RESCAN", true, "QUIT", true, false},
    {"success", "Currently there is no newer firmware for your %1.", nullptr, false, "QUIT", true, false},
    {"info",
     "A firmware update is available for your %1. To update the firmware now, click UPDATE. To update the firmware "
     "later, click QUIT.",
     "UPDATE", true, "QUIT", true, false},
    {"info", "Please stand by while your %1 is being updated and do not disconnect it from USB.", nullptr, false,
     nullptr, false, true},
    {"failure",
     "Your %1 failed to boot into firmware update mode and could not be properly updated. To boot your %1 into "
     "firmware update mode, please power-cycle it and click RETRY.",
     "RETRY", true, "QUIT", true, false},
    {"success", "The firmware of your %1 was successfully updated.", nullptr, false, "FINISH", true, false},
    {"failure",
     "An error occurred while updating your %1 (error %2). Please disconnect the %1, unpower it and quit the %3. Then "
     "reconnect the %1, restart %3 and try performing the update again. Alternatively contact the VQ Technical "
     "Support.",
     nullptr, false, "QUIT", true, false},
};

}  // namespace

UpdaterController::UpdaterController(UpdaterUpgradeLogic& logic, std::string const& deviceName,
                                     std::string const& applicationName, std::string const& applicationTitle,
                                     std::string const& copyright, std::string const& programVersion, QObject* parent)
    : QObject(parent),
      logic(logic),
      deviceName_(QString::fromStdString(deviceName)),
      applicationName_(QString::fromStdString(applicationName)),
      applicationTitle_(QString::fromStdString(applicationTitle)),
      copyright_(QString::fromStdString(copyright)),
      programVersion_(QString::fromStdString(programVersion)),
      pollTimer(new QTimer(this))
{
    pollTimer->setInterval(kPollInterval);
    connect(pollTimer, &QTimer::timeout, this, &UpdaterController::timerTick);
}

QString UpdaterController::contributorsLine1() const
{
    return QString::fromUtf8(VQ_UPDATER_CONTRIBUTORS_1);
}

QString UpdaterController::contributorsLine2() const
{
    return QString::fromUtf8(VQ_UPDATER_CONTRIBUTORS_2);
}

QString UpdaterController::contributorsLine3() const
{
    return QString::fromUtf8(VQ_UPDATER_CONTRIBUTORS_3);
}

QString UpdaterController::contributorsLine4() const
{
    return QString::fromUtf8(VQ_UPDATER_CONTRIBUTORS_4);
}

void UpdaterController::init()
{
    page_ = Page_no_device_connected;
    fillPage(Page_no_device_connected);
    emit stateChanged();
    onAction();
}

void UpdaterController::onAction()
{
    switch (page_) {
    case Page_no_device_connected:
        if (logic.connectInNormalMode()) {
            const DeviceInfo info = logic.getDeviceInfo();
            showDevice(info);
            showPage(info.updateAvailable ? Page_update_available : Page_no_update_available);
        }
        break;
    case Page_update_available:
        if (!logic.resetIntoUpdateMode()) {
            showPage(Page_no_update_mode);
            break;
        }
        showPage(Page_updating);
        startUpdate();
        break;
    case Page_no_update_mode:
        if (logic.connectInUpdateMode() || (logic.connectInNormalMode() && logic.resetIntoUpdateMode())) {
            showPage(Page_updating);
            startUpdate();
        }
        break;
    default:
        // While updating the button is hidden and an update already runs;
        // pages 1, 5 and 6 only quit.
        break;
    }
}

void UpdaterController::onQuit()
{
    if (page_ != Page_updating)
        emit quitRequested();
}

void UpdaterController::timerTick()
{
    if (page_ != Page_updating) {
        pollTimer->stop();
        return;
    }
    const int result = updateResult;
    if (result == kUpdateRunning)
        return;
    if (result < 0) {
        pollTimer->stop();
        showPage(Page_update_failed);
        return;
    }
    checkDeviceAfterDownload();
}

void UpdaterController::handleReconnectDecision(bool yes)
{
    if (!awaitingReconnectDecision)
        return;
    awaitingReconnectDecision = false;
    if (yes) {
        // Counting from 1, so that the waiting text is not shown again.
        reconnectTicks = 1;
        pollTimer->start(kLongPollInterval);
        return;
    }
    pollTimer->stop();
    showPage(Page_update_failed);
}

QString UpdaterController::resourceUrl(QString const& fileName) const
{
    return QStringLiteral("qrc:/com/varquist/DeviceUpdater/resources/") + fileName;
}

void UpdaterController::showPage(Page page)
{
    page_ = page;
    fillPage(page);
    emit stateChanged();
}

void UpdaterController::fillPage(Page page)
{
    PageContent const& content = kPages[page];
    const QString text = QString::fromUtf8(content.infoText);
    setInfoPanel(QString::fromUtf8(content.infoType),
                 page == Page_update_failed
                     ? text.arg(deviceName_, QString::number(updateResult.load()), applicationName_)
                     : text.arg(deviceName_));
    if (content.actionText)
        actionButtonText_ = QString::fromUtf8(content.actionText);
    actionButtonVisible_ = content.actionVisible;
    if (content.quitText)
        quitButtonText_ = QString::fromUtf8(content.quitText);
    quitButtonVisible_ = content.quitVisible;
    progressVisible_ = content.progressVisible;
    if (page == Page_updating) {
        updateResult = kUpdateRunning;
        reconnectTicks = 0;
    }
    if (page == Page_no_device_connected)
        showDevice(logic.getDeviceInfo());
}

void UpdaterController::setInfoPanel(QString const& type, QString const& text)
{
    infoType_ = type;
    infoText_ = text;
    emit stateChanged();
}

void UpdaterController::setInfoPanelInfo(QString const& text)
{
    setInfoPanel(QStringLiteral("info"), text);
}

void UpdaterController::showFirmwareRevisionsAndSerialNumber(std::string const& installed, std::string const& newest,
                                                             std::string const& serial)
{
    installedVersion_ = QString::fromStdString(installed);
    newestVersion_ = QString::fromStdString(newest);
    serialNumber_ = QString::fromStdString(serial);
    emit stateChanged();
}

void UpdaterController::showDevice(DeviceInfo const& info)
{
    deviceImageUrl_ = resourceUrl(QString::fromStdString(info.picturePath));
    deviceTroubleshootingUrl_ = QString::fromStdString(info.troubleshootingUrl);
    showFirmwareRevisionsAndSerialNumber(info.installedVersion, info.newestVersion, info.serialNumber);
}

void UpdaterController::startUpdate()
{
    if (logic.performUpdate(updateResult))
        pollTimer->start();
    else
        showPage(Page_update_failed);
}

void UpdaterController::checkDeviceAfterDownload()
{
    // A keyboard still in DFU mode has not restarted with its new firmware.
    const bool back = logic.connectInNormalMode() && !TAMK3::isDFUModeProductId(logic.getDeviceInfo().productId);
    if (!back) {
        if (reconnectTicks >= kReconnectTicks) {
            pollTimer->stop();
            awaitingReconnectDecision = true;
            emit requestReconnectDecision();
            return;
        }
        if (reconnectTicks == 0)
            setInfoPanelInfo(QStringLiteral("Update successful, waiting for reboot..."));
        ++reconnectTicks;
        return;
    }
    const DeviceInfo info = logic.getDeviceInfo();
    showFirmwareRevisionsAndSerialNumber(info.installedVersion, info.newestVersion, info.serialNumber);
    pollTimer->stop();
    showPage(info.installedVersion == info.newestVersion ? Page_update_successful : Page_update_failed);
}

}  // namespace VQ
