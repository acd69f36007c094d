/*
 * Drives a DisplayRenderer from the outside and judges it by the top-level windows it leaves, the
 * properties of its interface object and the QML that its engine compiles. The fixture owns the
 * application and the renderer, gathers the engine's warnings, and fails a test at teardown if
 * there were any. Apart from the quit test no event loop runs, so an object handed to deferred
 * deletion stays alive until a test flushes those events by hand. Tests rely on that gap to tell a
 * window that is merely hidden from one that is gone.
 */
#include "qml/screen/display_renderer.hpp"

#include <QGuiApplication>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The root windows alive, in creation order.
std::vector<QQuickWindow*> live_windows()
{
    // Qt lists hidden top-level windows as well as shown ones, so a window that is closed but not
    // yet deleted still counts here. Tests that expect one window therefore flush the deferred
    // deletes first.
    std::vector<QQuickWindow*> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* quick = qobject_cast<QQuickWindow*>(window)) {
            windows.push_back(quick);
        }
    }
    return windows;
}

void run_deferred_deletes()
{
    // The null receiver means every object of this thread, and the event type keeps other posted
    // events in the queue. Without this call nothing scheduled with deleteLater would go, because
    // control never returns to an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class Display : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Connected before the test body runs, so warnings from the first load onwards are caught.
        // The text kept includes the URL and line of the error, which is what the failure message
        // at teardown prints.
        QObject::connect(&renderer->engine(), &QQmlEngine::warnings, [this](const QList<QQmlError>& errors) {
            for (const auto& error : errors) {
                warnings.push_back(error.toString().toStdString());
            }
        });
    }
    // Runs after the body but before the members are destroyed: warnings raised by a reset()
    // inside a test count, those raised while the fixture itself is torn down do not.
    void TearDown() override { EXPECT_THAT(warnings, IsEmpty()); }

    // A QML object made in the renderer's engine, owned by the test.
    std::unique_ptr<QObject> create(const QByteArray& qml, const QVariantMap& properties = {})
    {
        QQmlComponent component(&renderer->engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Test.qml")));
        // Initial properties are set before creation completes, which is what satisfies a
        // `required property`; set afterwards they would come too late. A source that does not
        // compile leaves the component not ready, and the result is null.
        std::unique_ptr<QObject> object(component.isReady() ? component.createWithInitialProperties(properties)
                                                            : nullptr);
        if (!object) {
            // Only descriptions are kept, without a location, so a test can match the message
            // alone. The list grows over several calls, hence the newest error is at the back.
            for (const auto& error : component.errors()) {
                componentErrors.push_back(error.description().toStdString());
            }
        }
        return object;
    }

    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so these three
    // are members declared ahead of it. Members are destroyed in reverse order, which also makes
    // the renderer go before the application it needs.
    int argc = 1;
    char name[8] = "display";
    char* argv[2] = {name, nullptr};
    QGuiApplication qt{argc, argv};
    // Optional so that a test can destroy the renderer in the middle of its body and watch the
    // order in which its parts go.
    std::optional<DisplayRenderer> renderer{std::in_place,
                                            std::make_shared<DeviceInfoModel>("v2.0.7", "", "", "", "")};
    std::vector<std::string> warnings;
    std::vector<std::string> componentErrors;
};

TEST_F(Display, WithoutARootTheReloadShowsTheMainScreenWithTheInterface)
{
    EXPECT_THAT(live_windows(), IsEmpty());
    renderer->reloadQml();

    const auto windows = live_windows();
    ASSERT_EQ(windows.size(), 1U);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_EQ(windows[0]->size(), QSize(1280, 480));
    EXPECT_EQ(windows[0]->color(), QColor("black"));
    // Compares addresses: the window must hold this renderer's own interface object.
    EXPECT_EQ(windows[0]->property("tarn").value<RendererInterface*>(), &renderer->rendererInterface());
}

TEST_F(Display, TheUpdateScreenClosesAtOnceAndGoesOnTheNextTurn)
{
    renderer->loadCoprocessorUpdateQml();
    ASSERT_EQ(live_windows().size(), 1U);
    QPointer<QQuickWindow> update = live_windows()[0];
    // Reading a property that does not exist gives an invalid QVariant, so this shows that the
    // update screen is loaded without the interface.
    EXPECT_FALSE(update->property("tarn").isValid());

    renderer->reloadQml();
    // Still set here: the reload hides the old window at once but leaves the object alive until
    // the flush below, when the QPointer turns null by itself.
    ASSERT_TRUE(update);
    EXPECT_FALSE(update->isVisible());
    run_deferred_deletes();
    EXPECT_FALSE(update);
    const auto windows = live_windows();
    ASSERT_EQ(windows.size(), 1U);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_EQ(windows[0]->size(), QSize(1280, 480));
}

TEST_F(Display, EveryReloadLeavesOneMainWindowAlsoTwoInOneTurn)
{
    renderer->loadCoprocessorUpdateQml();
    renderer->reloadQml();
    // At the flush two windows are waiting to go, the update screen and the main window of the
    // first reload. Only the window of the second reload may be left.
    renderer->reloadQml();
    run_deferred_deletes();
    ASSERT_EQ(live_windows().size(), 1U);
    QPointer<QQuickWindow> second = live_windows()[0];

    renderer->reloadQml();
    run_deferred_deletes();
    EXPECT_FALSE(second);
    ASSERT_EQ(live_windows().size(), 1U);
    EXPECT_TRUE(live_windows()[0]->isVisible());
}

TEST_F(Display, TheWindowGoesBeforeTheViewModels)
{
    renderer->reloadQml();
    ASSERT_EQ(live_windows().size(), 1U);
    std::vector<std::string> destroyed;
    QObject::connect(live_windows()[0], &QObject::destroyed, [&] { destroyed.push_back("window"); });
    // The plugin chain stands for the view models in this order. The signal comes from the QObject
    // destructor, so the list records real destruction, and it is a local that outlives the reset
    // below.
    QObject::connect(renderer->deviceDisplayModel().pluginChain(), &QObject::destroyed,
                     [&] { destroyed.push_back("models"); });
    QObject::connect(&renderer->rendererInterface(), &QObject::destroyed, [&] { destroyed.push_back("tarn"); });
    renderer.reset();
    EXPECT_THAT(destroyed, ElementsAre("window", "models", "tarn"));
}

TEST_F(Display, QuitBeforeTheEventLoopRunsDoesNothing)
{
    renderer->quit();
    bool ran = false;
    QTimer::singleShot(10, [&] {
        ran = true;
        // The code 7 tells this exit from a quit, which returns 0. Had the earlier quit been
        // remembered, exec() would return 0 before the timer fired and `ran` would stay false.
        QCoreApplication::exit(7);
    });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_TRUE(ran);
}

TEST_F(Display, TheAssetCacheGoesWithTheProvider)
{
    EXPECT_NE(renderer->assetCache(), nullptr);
    // The engine owns its image providers and deletes this one here, so the renderer must answer
    // null instead of a pointer to a dead cache.
    renderer->engine().removeImageProvider(QStringLiteral("vq_asset"));
    EXPECT_EQ(renderer->assetCache(), nullptr);
}

TEST_F(Display, TheInterfaceHoldsEveryViewModelForGood)
{
    RendererInterface& tarn = renderer->rendererInterface();
    DeviceDisplayModel& model = renderer->deviceDisplayModel();
    const std::vector<std::pair<const char*, QObject*>> expected{
        {"app", &*renderer},
        {"pluginChain", model.pluginChain()},
        {"mixerModel", model.mixerModel()},
        {"browserModel", model.browserModel()},
        {"parameterPageModel", model.parameterPageModel()},
        {"settings", model.settings()},
        {"notifications", model.notifications()},
        {"globalViewState", model.globalViewState()},
        {"midiModel", model.midiModel()},
        {"deviceInfo", model.deviceInformation()},
        {"factorytest", model.factorytest()},
        {"instanceClientState", model.instanceClientState()},
        {"fluxplayModel", model.fluxplayModel()},
        {"tempoConfigModel", model.tempoConfigModel()},
        {"textInput", model.textInput()},
        {"keyboard", model.keyboard()},
        {"midiTemplateBrowser", model.midiTemplateBrowser()},
        {"midiTemplateEditor", model.midiTemplateEditor()},
    };
    for (const auto& [name, object] : expected) {
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(tarn.property(name).value<QObject*>(), object) << name;
        // A refused write returns false; the second read then confirms that the old object is
        // still in place.
        EXPECT_FALSE(tarn.setProperty(name, QVariant::fromValue<QObject*>(nullptr))) << name;
        EXPECT_EQ(tarn.property(name).value<QObject*>(), object) << name;
    }
}

TEST_F(Display, TheInterfacesPageMirrorsEveryAnnouncementAndAWriteChangesOnlyTheCopy)
{
    RendererInterface& tarn = renderer->rendererInterface();
    DeviceDisplayModel& model = renderer->deviceDisplayModel();
    QSignalSpy changed(&tarn, &RendererInterface::activePageChanged);
    EXPECT_EQ(tarn.property("activePage").toInt(), 0);

    model.setActivePage(Pages::mixer);
    model.setActivePage(Pages::mixer);
    // The same page announced twice gives two signals, so announcements from the model are passed
    // on even when the value does not change.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(tarn.property("activePage").toInt(), Pages::mixer);

    // As QML writes it: only a new value is taken, and only here.
    ButtonViewModel* row = model.globalViewState()->buttonViewModel();
    EXPECT_TRUE(tarn.setProperty("activePage", int(Pages::browser)));
    // setProperty reports true because the property is writable, though the setter ignores the
    // repeated value: the count goes from 2 to 3, not to 4.
    EXPECT_TRUE(tarn.setProperty("activePage", int(Pages::browser)));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(model.activePage(), Pages::mixer);
    EXPECT_EQ(model.globalViewState()->buttonViewModel(), row);
    // The model's next announcement replaces the value that was written locally.
    model.setActivePage(Pages::welcome);
    EXPECT_EQ(tarn.property("activePage").toInt(), Pages::welcome);
}

// Every key of the page enumeration, the snake_case ones included, reads its
// value in QML.
TEST_F(Display, QmlReadsEveryKeyOfEveryPageButCannotMakeAnInterface)
{
    const QMetaEnum type = QMetaEnum::fromType<Pages::Type>();
    for (const auto& [key, twin, value] : std::vector<std::tuple<const char*, const char*, int>>{
             {"undefined", "Undefined", 0}, {"midi_parameter", "MIDIParameter", 4},
             {"notification", "Notification", 8}, {"text_input", "TextInput", 12},
             {"factorytest", "FactoryTest", 16777215}}) {
        EXPECT_EQ(type.keyToValue(key), value) << key;
        EXPECT_EQ(type.keyToValue(twin), value) << twin;
    }
    // Counts keys, not distinct values, so both spellings of a page are included.
    EXPECT_EQ(type.keyCount(), 28);

    QByteArray reads;
    for (int i = 0; i < type.keyCount(); ++i) {
        // The comma after the last key is harmless, since a JavaScript array literal adds no
        // element for it and the sizes still match.
        reads += QByteArray("Pages.") + type.key(i) + ", ";
    }
    auto pages = create("import QtQml\nimport TarnCore 1.0\nQtObject {\nproperty var keys: [" + reads + "]\n}");
    ASSERT_TRUE(pages) << ::testing::PrintToString(componentErrors);
    const QVariantList keys = pages->property("keys").toList();
    ASSERT_EQ(keys.size(), type.keyCount());
    for (int i = 0; i < type.keyCount(); ++i) {
        // An unknown key reads as undefined and would convert to 0, the value of a real page, so
        // validity is checked before the number.
        EXPECT_TRUE(keys[i].isValid()) << type.key(i);
        EXPECT_EQ(keys[i].toInt(), type.value(i)) << type.key(i);
    }

    EXPECT_FALSE(create("import QtQml\nimport TarnCore 1.0\nQtObject {\nproperty var made: RendererInterface {}\n}"));
    ASSERT_FALSE(componentErrors.empty());
    EXPECT_THAT(componentErrors.back(), ::testing::HasSubstr("created from c++"));
}

TEST_F(Display, QmlReloadsTheScreenThroughTheInterface)
{
    renderer->reloadQml();
    QPointer<QQuickWindow> first = live_windows()[0];
    auto caller = create("import QtQml\nimport TarnCore 1.0\nQtObject {\n"
                         "required property RendererInterface tarn\n"
                         "function reload() { tarn.app.reloadQml() }\n}",
                         {{"tarn", QVariant::fromValue(&renderer->rendererInterface())}});
    ASSERT_TRUE(caller) << ::testing::PrintToString(componentErrors);
    QMetaObject::invokeMethod(caller.get(), "reload");
    run_deferred_deletes();
    EXPECT_FALSE(first);
    EXPECT_EQ(live_windows().size(), 1U);
}

}  // namespace
}  // namespace vq::odr::renderer
