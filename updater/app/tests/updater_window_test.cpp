#include "updater_window_fixture.hpp"

#include <QTimer>

namespace VQ::Testing {
namespace {

TEST_F(UpdaterWindowTest, AKeyboardWithOlderFirmwareShowsTheUpdatePage)
{
    logic.attach(0x2100, 0x0123);
    load();
    EXPECT_EQ(window->width(), 600);
    EXPECT_EQ(window->minimumWidth(), 600);
    EXPECT_EQ(window->maximumWidth(), 600);
    EXPECT_EQ(window->minimumHeight(), window->maximumHeight());
    EXPECT_EQ(window->title(), "TAMSOR K MK3 UPDATER");

    EXPECT_EQ(text("actionButton"), "UPDATE");
    EXPECT_TRUE(visible("actionButton"));
    EXPECT_EQ(text("quitButton"), "QUIT");
    EXPECT_EQ(text("newestBadge"), "2.0.7");
    EXPECT_EQ(text("installedBadge"), "1.2.3");
    EXPECT_EQ(text("serialBadge"), "A1B2C3");
    EXPECT_TRUE(text("infoText").startsWith("A firmware update is available for your TAMSOR K MK3."));
    EXPECT_EQ(property("infoPanel", "color").value<QColor>(), QColor("#fff8cc"));
    EXPECT_EQ(property("installedBadge", "color").value<QColor>(), QColor("#ffffff"));
}

TEST_F(UpdaterWindowTest, TheNewestFirmwareHighlightsTheInstalledBadge)
{
    logic.attach(0x2100, 0x0207);
    load();
    EXPECT_EQ(property("installedBadge", "color").value<QColor>(), QColor("#b6efc2"));
    EXPECT_EQ(property("installedBadge", "borderColor").value<QColor>(), QColor("#5bcf73"));
    EXPECT_EQ(property("infoPanel", "color").value<QColor>(), QColor("#d6f5de"));
    EXPECT_FALSE(visible("actionButton"));
    EXPECT_TRUE(visible("quitButton"));
}

TEST_F(UpdaterWindowTest, WithoutAKeyboardTheBadgesShowADash)
{
    load();
    EXPECT_EQ(text("installedBadge"), "-");
    EXPECT_EQ(text("serialBadge"), "-");
    EXPECT_EQ(text("newestBadge"), "2.0.7");
    EXPECT_EQ(text("actionButton"), "RESCAN");
}

TEST_F(UpdaterWindowTest, WhileUpdatingTheBusyIndicatorReplacesTheIconAndNoButtonShows)
{
    logic.attach(0x2100, 0x0123);
    load();
    controller.onAction();
    EXPECT_TRUE(visible("busyIndicator"));
    EXPECT_TRUE(property("busyIndicator", "running").toBool());
    EXPECT_FALSE(visible("infoIcon"));
    EXPECT_FALSE(visible("actionButton"));
    EXPECT_FALSE(visible("quitButton"));

    logic.finish(kUpdateDownloadFailed);
    controller.timerTick();
    EXPECT_EQ(property("infoPanel", "color").value<QColor>(), QColor("#ffe3e3"));
    auto* border = qvariant_cast<QObject*>(property("infoPanel", "border"));
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->property("color").value<QColor>(), QColor("#d1242f"));
    EXPECT_TRUE(visible("infoIcon"));
}

TEST_F(UpdaterWindowTest, TheHelpMenusItemsFollowTheController)
{
    load();
    EXPECT_EQ(property("helpMenu", "title").toString(), "Help");
    EXPECT_EQ(text("aboutItem"), "About TAMK3 Updater");
    EXPECT_EQ(text("troubleshootingItem"), "Troubleshooting guide");
    EXPECT_TRUE(visible("troubleshootingItem"));
    EXPECT_EQ(text("knowledgeBaseItem"), "Visit the Knowledge Base");
    EXPECT_EQ(text("homePageItem"), "Visit Varquist on the web");
}

TEST_F(UpdaterWindowTest, TheTroubleshootingItemIsHiddenWithoutALink)
{
    logic.supportLink.clear();
    load();
    EXPECT_FALSE(visible("troubleshootingItem"));
    EXPECT_TRUE(visible("aboutItem"));
}

TEST_F(UpdaterWindowTest, TheReconnectQuestionOpensTheDialogAndPassesTheAnswer)
{
    logic.attach(0x2100, 0x0123);
    load();
    controller.onAction();
    logic.detach();
    logic.finish(kUpdateDownloaded);
    for (int tick = 0; tick <= UpdaterController::kReconnectTicks; ++tick)
        controller.timerTick();
    QObject* dialog = object("reconnectDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }));
    EXPECT_EQ(dialog->property("title").toString(), "Device Reconnect");

    QMetaObject::invokeMethod(dialog, "reject");
    EXPECT_EQ(controller.page(), UpdaterController::Page_update_failed);
}

TEST_F(UpdaterWindowTest, TheMainFlowEndsWithTheEventLoopAndClosesTheLogic)
{
    logic.attach(0x2100, 0x0207);
    // Once the window is up, the quit button is pressed.
    QTimer::singleShot(0, [] {
        for (QWindow* shown : QGuiApplication::topLevelWindows())
            if (auto* quick = qobject_cast<QQuickWindow*>(shown))
                if (auto* quit = quick->findChild<QObject*>("quitButton"))
                    QMetaObject::invokeMethod(quit, "clicked");
    });
    EXPECT_EQ(runUpdater(logic), 0);
    ASSERT_FALSE(logic.calls.empty());
    EXPECT_EQ(logic.calls.back(), "applicationCloseRequest");
}

TEST_F(UpdaterWindowTest, ABrokenMainQmlEndsTheProgramWithMinusOne)
{
    EXPECT_EQ(runUpdater(logic, QUrl("qrc:/com/varquist/DeviceUpdater/resources/qml/missing.qml")), -1);
}

}  // namespace
}  // namespace VQ::Testing
