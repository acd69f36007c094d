#include "app/updater_controller.hpp"
#include "fake_upgrade_logic.hpp"

#include <QGuiApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace VQ::Testing {
namespace {

using Page = UpdaterController::Page;

const QString kUpdateText = QStringLiteral(
    "A firmware update is available for your TAMSOR K MK3. To update the firmware now, click UPDATE. To update the "
    "firmware later, click QUIT.");

QString failureText(int error)
{
    return QStringLiteral(
               "An error occurred while updating your TAMSOR K MK3 (error %1). Please disconnect the TAMSOR K MK3, "
               "unpower it and quit the TAMK3 Updater. Then reconnect the TAMSOR K MK3, restart TAMK3 Updater and try "
               "performing the update again. Alternatively contact the VQ Technical Support.")
        .arg(error);
}

class UpdaterControllerTest : public ::testing::Test {
protected:
    // Found with an older firmware, then UPDATE: the download runs.
    void startUpdate()
    {
        logic.attach(0x2100, 0x0123);
        controller.init();
        ASSERT_EQ(controller.page(), Page::Page_update_available);
        controller.onAction();
        ASSERT_EQ(controller.page(), Page::Page_updating);
    }

    // The download done; the keyboard restarts.
    void finishDownload()
    {
        startUpdate();
        logic.detach();
        logic.finish(kUpdateDownloaded);
    }

    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            controller.timerTick();
    }

    QTimer& pollTimer() { return *controller.findChild<QTimer*>(); }

    int argc = 1;
    char name[8] = "updater";
    char* argv[2] = {name, nullptr};
    QGuiApplication qt{argc, argv};
    FakeUpgradeLogic logic;
    UpdaterController controller{logic, "TAMSOR K MK3", "TAMK3 Updater", "TAMSOR K MK3 UPDATER", "(c) 2024",
                                 "3.28.0-alpha.6"};
};

TEST_F(UpdaterControllerTest, BeforeInitTheWindowShowsPlaceholders)
{
    EXPECT_EQ(controller.page(), Page::Page_no_device_connected);
    EXPECT_EQ(controller.newestVersion(), "-");
    EXPECT_EQ(controller.installedVersion(), "-");
    EXPECT_EQ(controller.serialNumber(), "-");
    EXPECT_EQ(controller.infoType(), "info");
    EXPECT_EQ(controller.quitButtonText(), "QUIT");
    EXPECT_EQ(controller.deviceTroubleshootingUrl(), "");
    EXPECT_FALSE(pollTimer().isActive());
    EXPECT_EQ(pollTimer().interval(), 500);
    EXPECT_EQ(controller.resourceUrl("TAMK3/pictures/device.png"),
              "qrc:/com/varquist/DeviceUpdater/resources/TAMK3/pictures/device.png");
}

TEST_F(UpdaterControllerTest, InitLooksForTheKeyboardAndShowsItsPage)
{
    struct Case {
        char const* name;
        std::uint16_t version;  // 0: no keyboard
        Page page;
        char const* infoType;
        QString infoText;
        char const* actionText;
        bool actionVisible;
        char const* installed;
        char const* serial;
    };
    const Case cases[] = {
        {"older firmware", 0x0123, Page::Page_update_available, "info", kUpdateText, "UPDATE", true, "1.2.3", "A1B2C3"},
        {"newest firmware", 0x0207, Page::Page_no_update_available, "success",
         "Currently there is no newer firmware for your TAMSOR K MK3.", "RESCAN", false, "2.0.7", "A1B2C3"},
        {"no keyboard", 0, Page::Page_no_device_connected, "info",
         "Please connect your TAMSOR K MK3 and click RESCAN.", "RESCAN", true, "", ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUpgradeLogic own;
        if (c.version != 0)
            own.attach(0x2110, c.version);
        UpdaterController shown(own, "TAMSOR K MK3", "TAMK3 Updater", "TAMSOR K MK3 UPDATER", "(c) 2024", "1");
        QSignalSpy changed(&shown, &UpdaterController::stateChanged);
        shown.init();
        EXPECT_EQ(shown.page(), c.page);
        EXPECT_EQ(shown.infoType(), c.infoType);
        EXPECT_EQ(shown.infoText(), c.infoText);
        EXPECT_EQ(shown.actionButtonText(), c.actionText);
        EXPECT_EQ(shown.actionButtonVisible(), c.actionVisible);
        EXPECT_EQ(shown.quitButtonText(), "QUIT");
        EXPECT_TRUE(shown.quitButtonVisible());
        EXPECT_FALSE(shown.progressVisible());
        EXPECT_EQ(shown.installedVersion(), c.installed);
        EXPECT_EQ(shown.newestVersion(), "2.0.7");
        EXPECT_EQ(shown.serialNumber(), c.serial);
        EXPECT_EQ(shown.deviceTroubleshootingUrl(), FakeUpgradeLogic::kSupportLink);
        EXPECT_GT(changed.count(), 0);
    }
}

TEST_F(UpdaterControllerTest, TheKeyboardsPictureFollowsItsModel)
{
    logic.attach(0x2120, 0x0123);
    controller.init();
    EXPECT_EQ(controller.deviceImageUrl(), "qrc:/com/varquist/DeviceUpdater/resources/TAMK3/pictures/device-tam3-88.png");
}

TEST_F(UpdaterControllerTest, AFailingUpdateShowsTheFailurePageWithItsErrorCode)
{
    startUpdate();
    EXPECT_TRUE(controller.progressVisible());
    EXPECT_FALSE(controller.actionButtonVisible());
    EXPECT_FALSE(controller.quitButtonVisible());
    EXPECT_TRUE(pollTimer().isActive());

    // While the worker runs, ticks change nothing and quitting is refused.
    QSignalSpy quit(&controller, &UpdaterController::quitRequested);
    controller.onQuit();
    tick(3);
    EXPECT_EQ(controller.page(), Page::Page_updating);
    EXPECT_EQ(quit.count(), 0);

    logic.finish(kUpdateDownloadFailed);
    tick();
    EXPECT_EQ(controller.page(), Page::Page_update_failed);
    EXPECT_EQ(controller.infoType(), "failure");
    EXPECT_EQ(controller.infoText(), failureText(-2));
    EXPECT_EQ(controller.quitButtonText(), "QUIT");
    EXPECT_TRUE(controller.quitButtonVisible());
    EXPECT_FALSE(pollTimer().isActive());
    controller.onQuit();
    EXPECT_EQ(quit.count(), 1);
}

TEST_F(UpdaterControllerTest, AnUpdateThatCannotStartFailsWithMinusOne)
{
    logic.updateStarts = false;
    logic.attach(0x2100, 0x0123);
    controller.init();
    controller.onAction();
    EXPECT_EQ(controller.page(), Page::Page_update_failed);
    EXPECT_EQ(controller.infoText(), failureText(-1));
    EXPECT_FALSE(pollTimer().isActive());
}

TEST_F(UpdaterControllerTest, WithoutDFUModeRetryTriesAgain)
{
    struct Case {
        char const* name;
        bool updateModeReached;
        bool keyboardPresent;
        Page page;
    };
    const Case cases[] = {
        {"in DFU mode now", true, false, Page::Page_updating},
        {"reset from application mode", false, true, Page::Page_updating},
        {"keyboard gone", false, false, Page::Page_no_update_mode},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUpgradeLogic own;
        own.attach(0x2100, 0x0123);
        own.resetSucceeds = false;
        UpdaterController shown(own, "TAMSOR K MK3", "TAMK3 Updater", "TAMSOR K MK3 UPDATER", "(c) 2024", "1");
        shown.init();
        shown.onAction();
        ASSERT_EQ(shown.page(), Page::Page_no_update_mode);
        EXPECT_EQ(shown.infoType(), "failure");
        EXPECT_EQ(shown.actionButtonText(), "RETRY");

        own.resetSucceeds = true;
        own.updateModeReached = c.updateModeReached;
        if (!c.keyboardPresent)
            own.detach();
        shown.onAction();
        EXPECT_EQ(shown.page(), c.page);
    }
}

TEST_F(UpdaterControllerTest, TheKeyboardBackWithTheNewestVersionIsASuccess)
{
    finishDownload();
    logic.attach(0x2100, 0x0207);
    tick();
    EXPECT_EQ(controller.page(), Page::Page_update_successful);
    EXPECT_EQ(controller.infoType(), "success");
    EXPECT_EQ(controller.infoText(), "The firmware of your TAMSOR K MK3 was successfully updated.");
    EXPECT_EQ(controller.quitButtonText(), "FINISH");
    EXPECT_EQ(controller.installedVersion(), "2.0.7");
    EXPECT_FALSE(pollTimer().isActive());
}

TEST_F(UpdaterControllerTest, TheKeyboardBackWithAnotherVersionFailsWithErrorOne)
{
    finishDownload();
    logic.attach(0x2100, 0x0206);
    tick();
    EXPECT_EQ(controller.page(), Page::Page_update_failed);
    EXPECT_EQ(controller.infoText(), failureText(1));
    EXPECT_EQ(controller.installedVersion(), "2.0.6");
}

TEST_F(UpdaterControllerTest, AKeyboardStillInDFUModeIsNotBack)
{
    finishDownload();
    logic.attach(0x2102, 0x0207);
    tick();
    EXPECT_EQ(controller.page(), Page::Page_updating);
    EXPECT_EQ(controller.infoText(), "Update successful, waiting for reboot...");
    logic.attach(0x2100, 0x0207);
    tick();
    EXPECT_EQ(controller.page(), Page::Page_update_successful);
}

TEST_F(UpdaterControllerTest, AfterThreeHundredTicksWithoutTheKeyboardTheUserIsAsked)
{
    finishDownload();
    QSignalSpy asked(&controller, &UpdaterController::requestReconnectDecision);
    tick();
    EXPECT_EQ(controller.infoType(), "info");
    EXPECT_EQ(controller.infoText(), "Update successful, waiting for reboot...");
    tick(299);
    EXPECT_EQ(asked.count(), 0);
    tick();
    EXPECT_EQ(asked.count(), 1);
    EXPECT_FALSE(pollTimer().isActive());
    EXPECT_EQ(controller.page(), Page::Page_updating);
}

TEST_F(UpdaterControllerTest, AnsweringYesPollsOnceASecondWithoutTheWaitingTextAgain)
{
    finishDownload();
    QSignalSpy asked(&controller, &UpdaterController::requestReconnectDecision);
    tick(301);
    ASSERT_EQ(asked.count(), 1);

    controller.handleReconnectDecision(true);
    EXPECT_TRUE(pollTimer().isActive());
    EXPECT_EQ(pollTimer().interval(), 1000);
    QSignalSpy changed(&controller, &UpdaterController::stateChanged);
    tick(299);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(asked.count(), 1);
    tick();
    EXPECT_EQ(asked.count(), 2);
}

TEST_F(UpdaterControllerTest, AnsweringNoFailsWithErrorOne)
{
    finishDownload();
    tick(301);
    controller.handleReconnectDecision(false);
    EXPECT_EQ(controller.page(), Page::Page_update_failed);
    EXPECT_EQ(controller.infoText(), failureText(1));
    EXPECT_FALSE(pollTimer().isActive());
}

TEST_F(UpdaterControllerTest, AnswersWithoutAQuestionAndLateTicksChangeNothing)
{
    finishDownload();
    tick();
    QSignalSpy changed(&controller, &UpdaterController::stateChanged);
    controller.handleReconnectDecision(false);
    controller.handleReconnectDecision(true);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(pollTimer().interval(), 500);

    // A tick after the page left the update only stops the timer.
    logic.attach(0x2100, 0x0207);
    tick();
    ASSERT_EQ(controller.page(), Page::Page_update_successful);
    pollTimer().start();
    const auto calls = logic.calls.size();
    tick();
    EXPECT_FALSE(pollTimer().isActive());
    EXPECT_EQ(logic.calls.size(), calls);
    EXPECT_EQ(controller.page(), Page::Page_update_successful);
}

}  // namespace
}  // namespace VQ::Testing
