#include "updater_window_fixture.hpp"

#include <QDesktopServices>
#include <QTimer>

#include <utility>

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

// Catches the links that the window asks the system's browser to open.
class OpenedLinks : public QObject {
    Q_OBJECT
public:
    OpenedLinks() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    ~OpenedLinks() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    OpenedLinks(OpenedLinks const&) = delete;
    OpenedLinks& operator=(OpenedLinks const&) = delete;

    QStringList links;

public slots:
    void open(QUrl const& link) { links.append(link.toString()); }
};

// The Help menu in the window's own menu bar, used with the mouse.
class HelpMenuTest : public UpdaterWindowTest {
protected:
    QQuickItem* item(char const* name) const { return qobject_cast<QQuickItem*>(object(name)); }

    void click(QQuickItem* target) const
    {
        ASSERT_NE(target, nullptr);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }

    // Clicks "Help" in the menu bar; true once the menu has opened.
    bool openHelpMenu() const
    {
        QQuickItem* menuBar = item("menuBar");
        QQuickItem* helpTitle = nullptr;
        if (!menuBar || !QMetaObject::invokeMethod(menuBar, "itemAt", Q_RETURN_ARG(QQuickItem*, helpTitle), Q_ARG(int, 0)))
            return false;
        click(helpTitle);
        QObject* menu = object("helpMenu");
        return menu && QTest::qWaitFor([menu] { return menu->property("opened").toBool(); });
    }

    OpenedLinks opened;
};

TEST_F(HelpMenuTest, TheMenuBarHoldsTheHelpMenuAboveTheWindowsContent)
{
    load();
    QQuickItem* menuBar = item("menuBar");
    ASSERT_NE(menuBar, nullptr);
    EXPECT_TRUE(menuBar->isVisible());
    EXPECT_GT(menuBar->height(), 0);
    EXPECT_EQ(menuBar->mapToScene({0, 0}).y(), 0);
    // The content follows below it, down to the buttons at the margin of 12.
    auto* content = window->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->mapToScene({0, 0}).y(), menuBar->height());
    QQuickItem* quit = item("quitButton");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->mapToScene({0, quit->height()}).y() + 12, window->height());
    EXPECT_EQ(property("helpMenu", "title").toString(), "Help");
}

TEST_F(HelpMenuTest, TheHelpMenuListsItsItemsInOrder)
{
    logic.attach(0x2100, 0x0123);
    load();
    ASSERT_TRUE(openHelpMenu());
    qreal below = 0;
    for (auto [name, label] : {std::pair{"aboutItem", "About TAMK3 Updater"},
                               {"troubleshootingItem", "Troubleshooting guide"},
                               {"knowledgeBaseItem", "Visit the Knowledge Base"},
                               {"homePageItem", "Visit Varquist on the web"}}) {
        QQuickItem* entry = item(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->property("text").toString(), label);
        EXPECT_TRUE(entry->isVisible()) << name;
        EXPECT_GE(entry->mapToScene({0, 0}).y(), below) << name;
        below = entry->mapToScene({0, entry->height()}).y();
    }
}

TEST_F(HelpMenuTest, EachItemOpensWhatItNames)
{
    logic.attach(0x2100, 0x0123);
    load();
    for (auto [name, link] : {std::pair{"troubleshootingItem", FakeUpgradeLogic::kSupportLink},
                              {"knowledgeBaseItem", VQ_UPDATER_KNOWLEDGE_BASE_URL},
                              {"homePageItem", VQ_UPDATER_HOME_PAGE_URL}}) {
        ASSERT_TRUE(openHelpMenu()) << name;
        click(item(name));
        ASSERT_FALSE(opened.links.empty()) << name;
        EXPECT_EQ(opened.links.takeLast(), link);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !property("helpMenu", "visible").toBool(); })) << name;
    }
    EXPECT_TRUE(opened.links.empty());

    QObject* about = object("aboutDialog");
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(about->property("opened").toBool());
    ASSERT_TRUE(openHelpMenu());
    click(item("aboutItem"));
    EXPECT_TRUE(QTest::qWaitFor([about] { return about->property("opened").toBool(); }));
    EXPECT_EQ(text("aboutVersion"), "TAMK3 Updater " VQ_PROJECT_VERSION);
    EXPECT_TRUE(opened.links.empty());
}

TEST_F(HelpMenuTest, WithoutASupportLinkTheTroubleshootingItemLeavesNoGap)
{
    logic.supportLink.clear();
    load();
    ASSERT_TRUE(openHelpMenu());
    QQuickItem* about = item("aboutItem");
    QQuickItem* knowledgeBase = item("knowledgeBaseItem");
    ASSERT_TRUE(about && knowledgeBase);
    EXPECT_FALSE(item("troubleshootingItem")->isVisible());
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(knowledgeBase->mapToScene({0, 0}).y(), about->mapToScene({0, about->height()}).y());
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

#include "updater_window_test.moc"
