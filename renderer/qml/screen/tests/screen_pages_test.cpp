/*
 * Creates single QML pages and the application root, changes the view models behind them and reads
 * back the visible texts, the states and the loaders' items. The root gets its data through the
 * `tarn` property, which leads to the renderer's display model, so a test acts on that model and
 * looks at the root. The loader tests need no model: they set `activePage` themselves and watch
 * when the item appears, when it is hidden and whether it is kept.
 */
#include "app/testing/screen_probes.hpp"
#include "app/testing/waiting.hpp"
#include "qml/screen/display_renderer.hpp"
#include "qml/testing/qml_fixture.hpp"

#include <QPointer>
#include <QQuickItem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// The root's pages and loaders, made from the module's QML files in an
// engine of their own, with the renderer interface of a display renderer
// that loads nothing.
namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;

// The texts of the visible text items below `item`, in tree order.
std::vector<std::string> texts(QQuickItem* item)
{
    std::vector<std::string> found;
    // Visibility in Qt Quick includes that of the parents, so a hidden item ends the walk for
    // everything below it. A null item gives an empty list.
    if (item == nullptr || !item->isVisible()) {
        return found;
    }
    // Matched by class name because Qt's text class is not public; types derived from it match
    // too. An item with an empty text is still listed, as "".
    if (item->inherits("QQuickText")) {
        found.push_back(item->property("text").toString().toStdString());
    }
    for (QQuickItem* child : item->childItems()) {
        const auto below = texts(child);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

std::vector<std::string> texts(const std::unique_ptr<QObject>& object)
{
    // Null or an object that is no item casts to null and reads as no texts at all, which is why
    // callers assert the object first.
    return texts(qobject_cast<QQuickItem*>(object.get()));
}

class ScreenPages : public testing::qml_fixture {
protected:
    std::unique_ptr<QObject> appRoot()
    {
        return create("import QtQuick\nimport TarnCore 1.0\nAppRoot { width: 1280; height: 480 }\n",
                      {{"tarn", QVariant::fromValue(&renderer.rendererInterface())}});
    }
    DeviceDisplayModel& model() { return renderer.deviceDisplayModel(); }

    // Objects made by a test are locals of its body, so they are destroyed before this renderer,
    // whose models they read.
    DisplayRenderer renderer{std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "AB12C-DE34F-GH56I-JK78L-MN90O")};
};

TEST_F(ScreenPages, TheSerialShowsItsGroupsAndTwelveThreeFourFiveWithoutDeviceInformation)
{
    const auto serial = create("import TarnCore 1.0\nSerial {}\n",
                               {{"deviceInfo", QVariant::fromValue(model().deviceInformation())}});
    ASSERT_TRUE(serial) << error;
    EXPECT_THAT(texts(serial), ElementsAre("AB12C", "DE34F", "GH56I", "JK78L", "MN90O"));

    const auto placeholder = create("import TarnCore 1.0\nSerial {}\n",
                                    {{"deviceInfo", QVariant::fromValue<DeviceInfoModel*>(nullptr)}});
    ASSERT_TRUE(placeholder) << error;
    EXPECT_THAT(texts(placeholder), ElementsAre("12345", "12345", "12345", "12345", "12345"));

    // Declared before the item that reads it, so it is destroyed after it. Two groups fill two of
    // the five text items; the others stay visible and read as "".
    DeviceInfoModel shortSerial("v", "os", "fw", "K61", "ABC-DEF");
    const auto partial = create("import TarnCore 1.0\nSerial {}\n",
                                {{"deviceInfo", QVariant::fromValue(&shortSerial)}});
    ASSERT_TRUE(partial) << error;
    EXPECT_THAT(texts(partial), ElementsAre("ABC", "DEF", "", "", ""));
}

TEST_F(ScreenPages, ANotificationShowsItsLevelsIconAndOnlyTheTextsItHas)
{
    NotificationDialog dialog;
    const auto page = create("import TarnCore 1.0\nNotification { width: 1280; height: 480 }\n",
                             {{"notification", QVariant::fromValue<Dialog*>(&dialog)}});
    ASSERT_TRUE(page) << error;
    const auto show = [&](models::notification_level level, std::optional<std::string> url) {
        models::global_notification notice;
        notice.notification.level = level;
        notice.notification.title = "Title";
        notice.notification.description = "Description";
        // The link and its caption come and go together, so a notice has either two texts or four.
        notice.notification.url_message = url ? std::optional<std::string>("More at") : std::nullopt;
        notice.notification.url = url;
        dialog.setNotification(notice);
    };

    show(models::notification_level::info, std::nullopt);
    // Information is the unnamed default state; the other three levels each select a state by
    // name.
    EXPECT_EQ(page->property("state").toString(), "");
    EXPECT_THAT(texts(page), ElementsAre("Title", "Description"));
    for (const auto& [level, state] : std::vector<std::pair<models::notification_level, const char*>>{
             {models::notification_level::update, "update"},
             {models::notification_level::error, "error"},
             {models::notification_level::success, "success"}}) {
        show(level, "example.com");
        EXPECT_EQ(page->property("state").toString(), state);
        EXPECT_THAT(texts(page), ElementsAre("Title", "Description", "More at", "example.com"));
    }

    // A plain dialog has no level and no link: information without them.
    Dialog plain;
    // The empty description must not appear as "" in the list, so its text item has to be hidden,
    // not just blank.
    plain.setScreenText("Plain", "");
    const auto other = create("import TarnCore 1.0\nNotification { width: 1280; height: 480 }\n",
                              {{"notification", QVariant::fromValue(&plain)}});
    ASSERT_TRUE(other) << error;
    EXPECT_EQ(other->property("state").toString(), "");
    EXPECT_THAT(texts(other), ElementsAre("Plain"));
}

TEST_F(ScreenPages, TheWelcomePageIsMadeWhenShownAndGoesWhenLeft)
{
    const auto root = appRoot();
    ASSERT_TRUE(root) << error;
    auto* item = qobject_cast<QQuickItem*>(root.get());
    EXPECT_THAT(texts(item), ::testing::IsEmpty());

    model().setActivePage(Pages::welcome);
    EXPECT_EQ(root->property("activePage").toInt(), Pages::welcome);
    // No events are processed between the change of page and this look, so the page has to be made
    // synchronously.
    EXPECT_THAT(texts(item), ::testing::Contains("Welcome! Add your serial in Portavo."));
    QPointer<QQuickItem> first = testing::item_named(item, "welcome");
    ASSERT_TRUE(first);

    model().setActivePage(Pages::undefined);
    // The page that was left may be deleted in a later turn, so events run before the pointer is
    // checked. The visit after this has to build a page again.
    wait(0);
    EXPECT_FALSE(first);
    EXPECT_THAT(texts(item), ::testing::IsEmpty());

    model().setActivePage(Pages::welcome);
    QPointer<QQuickItem> second = testing::item_named(item, "welcome");
    ASSERT_TRUE(second);
}

TEST_F(ScreenPages, AShowingDialogHidesEveryPageButTheNotificationPage)
{
    const auto root = appRoot();
    ASSERT_TRUE(root) << error;
    auto* item = qobject_cast<QQuickItem*>(root.get());
    Dialog dialog;
    dialog.setScreenText("Delete the template?", "It cannot be undone.");
    dialog.setShowing(true);

    model().setActivePage(Pages::welcome);
    model().globalViewState()->setPageDialog(&dialog);
    EXPECT_TRUE(root->property("dialogShowing").toBool());
    // The model still says welcome; the root reports undefined while the dialog shows. Closing the
    // dialog brings welcome back without another call on the model.
    EXPECT_EQ(root->property("activePage").toInt(), Pages::undefined);
    EXPECT_THAT(texts(item), ::testing::Contains("Delete the template?"));
    EXPECT_THAT(texts(item), ::testing::Contains("It cannot be undone."));
    EXPECT_THAT(texts(item), ::testing::Not(::testing::Contains("Welcome! Add your serial in Portavo.")));
    dialog.setShowing(false);
    EXPECT_EQ(root->property("activePage").toInt(), Pages::welcome);
    EXPECT_THAT(texts(item), ::testing::Not(::testing::Contains("Delete the template?")));
    EXPECT_THAT(texts(item), ::testing::Contains("Welcome! Add your serial in Portavo."));

    // The notification page is the exception: its own dialog is showing, yet the active page
    // stays, and no overlay is made that would show the notice a second time.
    model().notifications()->showNotification({});
    model().setActivePage(Pages::notification);
    EXPECT_TRUE(root->property("dialogShowing").toBool());
    EXPECT_FALSE(root->property("notificationPageInactive").toBool());
    EXPECT_EQ(root->property("activePage").toInt(), Pages::notification);
    EXPECT_EQ(testing::item_named(item, "dialogOverlay"), nullptr);
}

TEST_F(ScreenPages, ADeferredPageIsMadeAtItsDelayOrWhenShownFirst)
{
    const QByteArray loader = "import QtQuick\nimport TarnCore 1.0\n"
                              "DeferredAppComponentLoader { instantiationDelay: 300; page: 1\n"
                              "component: Component { Item {} } }\n";
    // Taken before the loader exists, so compiling the source counts towards the measured time and
    // can only lengthen it. The lower bound below is 300 - 50 = 250 ms.
    const auto created = std::chrono::steady_clock::now();
    const auto waiting = create(loader, {{"activePage", 0}});
    ASSERT_TRUE(waiting) << error;
    EXPECT_FALSE(waiting->property("active").toBool());
    // Made at its delay, give or take a frame of the animation timer that
    // runs the QML timers.
    const auto made = testing::time_until(created, [&] { return waiting->property("active").toBool(); });
    ASSERT_TRUE(made) << "the deferred page made";
    EXPECT_GE(*made, std::chrono::milliseconds(300 - 50));
    EXPECT_NE(waiting->property("item").value<QObject*>(), nullptr);
    // Made but hidden, since the active page is 0 and this loader's page is 1.
    EXPECT_FALSE(waiting->property("visible").toBool());

    // Shown at once: made in the background, long before its delay.
    const auto shown = create(QByteArray(loader).replace("300", "60000"), {{"activePage", 1}});
    ASSERT_TRUE(shown) << error;
    EXPECT_TRUE(testing::process_events_until([&] { return shown->property("item").value<QObject*>() != nullptr; }))
        << "the shown page made";
    EXPECT_FALSE(shown->property("deferredLoadExpired").toBool());
    EXPECT_NE(shown->property("item").value<QObject*>(), nullptr);
}

TEST_F(ScreenPages, ALazyPageIsMadeWhenShownFirstAndThenKept)
{
    const auto loader = create("import QtQuick\nimport TarnCore 1.0\n"
                               "LazyAppComponentLoader { page: 5\ncomponent: Component { Item {} } }\n",
                               {{"activePage", 0}});
    ASSERT_TRUE(loader) << error;
    // Gives a loader that works by a timer or in the background the chance to make the page, which
    // this one must not do.
    wait(50);
    EXPECT_EQ(loader->property("item").value<QObject*>(), nullptr);

    loader->setProperty("activePage", 5);
    // Read straight after the property is set, without running events: the lazy page is made
    // synchronously.
    QPointer<QObject> page = loader->property("item").value<QObject*>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(loader->property("loadCompleted").toBool());
    loader->setProperty("activePage", 0);
    EXPECT_FALSE(loader->property("visible").toBool());
    loader->setProperty("activePage", 5);
    // The same address after hiding and showing proves that the page was kept, state included.
    EXPECT_EQ(loader->property("item").value<QObject*>(), page.data());
}

}  // namespace
}  // namespace vq::odr::renderer
