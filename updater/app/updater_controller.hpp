#pragma once

#include "logic/updater_upgrade_logic.hpp"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <string>

namespace VQ {

// The state machine between the updater's window and its update logic: it
// holds everything the window shows, answers the two buttons, polls a running
// update every 500 ms and, after the download, waits for the keyboard to come
// back and decides between success and failure. Everything runs on the GUI
// thread; only the update result is written by the logic's worker.
class UpdaterController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString applicationTitle READ applicationTitle CONSTANT)
    Q_PROPERTY(QString applicationName READ applicationName CONSTANT)
    Q_PROPERTY(QString deviceName READ deviceName CONSTANT)
    Q_PROPERTY(QString programVersion READ programVersion CONSTANT)
    Q_PROPERTY(QString copyright READ copyright CONSTANT)
    Q_PROPERTY(QString newestVersion READ newestVersion NOTIFY stateChanged)
    Q_PROPERTY(QString installedVersion READ installedVersion NOTIFY stateChanged)
    Q_PROPERTY(QString serialNumber READ serialNumber NOTIFY stateChanged)
    Q_PROPERTY(QString deviceImageUrl READ deviceImageUrl NOTIFY stateChanged)
    Q_PROPERTY(QString deviceTroubleshootingUrl READ deviceTroubleshootingUrl NOTIFY stateChanged)
    Q_PROPERTY(QString infoType READ infoType NOTIFY stateChanged)
    Q_PROPERTY(QString infoText READ infoText NOTIFY stateChanged)
    Q_PROPERTY(QString actionButtonText READ actionButtonText NOTIFY stateChanged)
    Q_PROPERTY(bool actionButtonVisible READ actionButtonVisible NOTIFY stateChanged)
    Q_PROPERTY(QString quitButtonText READ quitButtonText NOTIFY stateChanged)
    Q_PROPERTY(bool quitButtonVisible READ quitButtonVisible NOTIFY stateChanged)
    Q_PROPERTY(bool progressVisible READ progressVisible NOTIFY stateChanged)
    Q_PROPERTY(QString contributorsLine1 READ contributorsLine1 CONSTANT)
    Q_PROPERTY(QString contributorsLine2 READ contributorsLine2 CONSTANT)
    Q_PROPERTY(QString contributorsLine3 READ contributorsLine3 CONSTANT)
    Q_PROPERTY(QString contributorsLine4 READ contributorsLine4 CONSTANT)
    Q_PROPERTY(QString contributorsLine5 READ contributorsLine5 CONSTANT)
    Q_PROPERTY(int page READ page NOTIFY stateChanged)

public:
    enum Page {
        Page_no_device_connected = 0,
        Page_no_update_available = 1,
        Page_update_available = 2,
        Page_updating = 3,
        Page_no_update_mode = 4,
        Page_update_successful = 5,
        Page_update_failed = 6,
    };
    Q_ENUM(Page)

    // Ticks without the keyboard after a download before the user is asked
    // whether to keep waiting.
    static constexpr int kReconnectTicks = 300;
    static constexpr int kPollInterval = 500;        // ms
    static constexpr int kLongPollInterval = 1000;   // ms, after the user chose to keep waiting

    // The texts are UTF-8.
    UpdaterController(UpdaterUpgradeLogic& logic, std::string const& deviceName, std::string const& applicationName,
                      std::string const& applicationTitle, std::string const& copyright,
                      std::string const& programVersion, QObject* parent = nullptr);

    QString applicationTitle() const { return applicationTitle_; }
    QString applicationName() const { return applicationName_; }
    QString deviceName() const { return deviceName_; }
    QString programVersion() const { return programVersion_; }
    QString copyright() const { return copyright_; }
    QString newestVersion() const { return newestVersion_; }
    QString installedVersion() const { return installedVersion_; }
    QString serialNumber() const { return serialNumber_; }
    QString deviceImageUrl() const { return deviceImageUrl_; }
    QString deviceTroubleshootingUrl() const { return deviceTroubleshootingUrl_; }
    QString infoType() const { return infoType_; }
    QString infoText() const { return infoText_; }
    QString actionButtonText() const { return actionButtonText_; }
    bool actionButtonVisible() const { return actionButtonVisible_; }
    QString quitButtonText() const { return quitButtonText_; }
    bool quitButtonVisible() const { return quitButtonVisible_; }
    bool progressVisible() const { return progressVisible_; }
    QString contributorsLine1() const;
    QString contributorsLine2() const;
    QString contributorsLine3() const;
    QString contributorsLine4() const;
    QString contributorsLine5() const { return {}; }
    int page() const { return page_; }

    // Shows page 0 and looks for the keyboard at once; called once by the
    // window when it is complete.
    Q_INVOKABLE void init();
    // The action button: RESCAN, UPDATE or RETRY by page.
    Q_INVOKABLE void onAction();
    // The quit (or FINISH) button; does nothing while updating.
    Q_INVOKABLE void onQuit();
    Q_INVOKABLE void timerTick();
    // The answer to the "Device Reconnect" question.
    Q_INVOKABLE void handleReconnectDecision(bool yes);
    Q_INVOKABLE QString resourceUrl(QString const& fileName) const;

signals:
    void stateChanged();
    void requestReconnectDecision();
    void quitRequested();

private:
    void showPage(Page page);
    void fillPage(Page page);
    void setInfoPanel(QString const& type, QString const& text);
    void setInfoPanelInfo(QString const& text);
    void showFirmwareRevisionsAndSerialNumber(std::string const& installed, std::string const& newest,
                                              std::string const& serial);
    // Versions, serial number, picture and support link of the keyboard.
    void showDevice(DeviceInfo const& info);
    // On page 3: starts the download, or shows the failure.
    void startUpdate();
    void checkDeviceAfterDownload();

    UpdaterUpgradeLogic& logic;
    const QString deviceName_;
    const QString applicationName_;
    const QString applicationTitle_;
    const QString copyright_;
    const QString programVersion_;
    QString newestVersion_ = QStringLiteral("-");
    QString installedVersion_ = QStringLiteral("-");
    QString serialNumber_ = QStringLiteral("-");
    QString deviceImageUrl_;
    QString deviceTroubleshootingUrl_;
    QString infoType_ = QStringLiteral("info");
    QString infoText_;
    QString actionButtonText_;
    bool actionButtonVisible_ = true;
    QString quitButtonText_ = QStringLiteral("QUIT");
    bool quitButtonVisible_ = true;
    bool progressVisible_ = false;
    int page_ = Page_no_device_connected;

    // Written by the logic's worker, read by timerTick.
    std::atomic<int> updateResult{kUpdateRunning};
    int reconnectTicks = 0;
    bool awaitingReconnectDecision = false;
    QTimer* const pollTimer;
};

}  // namespace VQ
