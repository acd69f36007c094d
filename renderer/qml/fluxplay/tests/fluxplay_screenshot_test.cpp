/*
 * Draws the Fluxplay page in a QML fixture and checks the pixels and the item tree after the view
 * models change. The fixture's helpers put the models into a state, grab() renders the page to an
 * image, and the tests compare banner, control colours and logo with what that state calls for.
 * The engines in use have to be chosen before the focus, because focusScale() takes a different
 * path for each of them. Both tests work on one page per test, so state carries over from one loop
 * step to the next.
 */
#include "app/testing/screen_probes.hpp"
#include "models/fluxplay/fluxplay_model.hpp"
#include "qml/screen/device_display_model.hpp"
#include "qml/testing/qml_fixture.hpp"

#include <QPointer>
#include <QQuickItem>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The Fluxplay page drawn by Qt Quick on an X server, fed by the real view
// models, grabbed (kept as PNG files in the build folder) and probed.
namespace vq::odr::renderer {
namespace {

using testing::colour_at;
using testing::holds;
using testing::near;

// The colours that tell the engines apart below the banner: mint for the keyboard's arpeggiator,
// blue for its scale, plum for both engines of the host.
const QColor mint(0x19, 0xe5, 0xa0);
const QColor plum(0x82, 0x70, 0xfa);
const QColor blue(0x4d, 0x92, 0xfb);
// The logos are drawn in the light text colour.
const QColor drawing(0xed, 0xed, 0xed);

// Owns the models and the page bound to them, and offers one helper for each input that the tests
// vary.
class FluxplayScreenshot : public testing::qml_fixture {
protected:
    void SetUp() override
    {
        // An existing folder is no error here, so repeated runs can write to the same place.
        std::filesystem::create_directories(VQ_SCREENSHOT_FOLDER);
        page = create("import TarnCore 1.0\nFluxplay { width: 1280; height: 420 }\n",
                      {{"globalViewState", QVariant::fromValue(display.globalViewState())},
                       {"fluxplayModel", QVariant::fromValue(display.fluxplayModel())},
                       {"instanceClientState", QVariant::fromValue(display.instanceClientState())},
                       {"mixerModel", QVariant::fromValue(display.mixerModel())}});
        // A fatal failure in SetUp() keeps the test body from running, so the tests never use a
        // null root.
        ASSERT_NE(page, nullptr) << error;
        root = qobject_cast<QQuickItem*>(page.get());
    }

    QImage grab(const std::string& name) { return testing::grab_kept(page.get(), VQ_SCREENSHOT_FOLDER, name); }

    FluxplayModel& fluxplay() { return *display.fluxplayModel(); }
    // Hands over a host model in both cases; only active_focus decides which engines are in use.
    void useHostEngines(bool host)
    {
        models::global_play_assist_data data;
        data.active_focus = host ? models::play_assist_focus::external : models::play_assist_focus::onboard;
        data.host_model = std::make_shared<models::fluxplay_model>();
        fluxplay().setExternalAvailable(data);
    }
    void focusScale(bool scale)
    {
        // The keyboard's engine takes its focus from the model data, the host's from the view
        // state, where 1 is scale and 0 the arpeggiator. Called before useHostEngines(), this
        // would set the focus of the engine about to be left.
        if (fluxplay().onBoardSelected()) {
            models::fluxplay_engine_model_data data;
            data.fluxplay_focus = scale ? models::fluxplay_focus_kind::scale : models::fluxplay_focus_kind::arpeggiator;
            fluxplay().setModelData(data);
        } else {
            fluxplay().setViewState(scale ? 1 : 0);
        }
    }
    void offerBrowser(bool offered)
    {
        odr::pmx::instance::host_owned_instance_client_state_data state;
        state.browser_enabled = offered;
        display.instanceClientState()->setState(state);
    }

    // Declared before page and so destroyed after it: the QML objects go while the models they are
    // bound to still exist.
    DeviceDisplayModel display{std::make_shared<DeviceInfoModel>("1", "2", "3", "K61", "AB12C")};
    std::unique_ptr<QObject> page;
    QQuickItem* root = nullptr;
};

// The banner shows the picture itself, at its size.
bool showsBanner(const QImage& image, const QString& picture)
{
    const QImage banner =
        QImage(":/qt/qml/TarnCore/resources/qt/images/" + picture).convertToFormat(QImage::Format_RGB32);
    // An image that fails to load has size 0 x 0 and ends here, which separates a missing resource
    // from a wrong picture on the page.
    if (banner.size() != QSize(1280, 212)) {
        ADD_FAILURE() << picture.toStdString() << " not loaded";
        return false;
    }
    // Four points spread over the 1280 x 212 picture stand for the whole of it; one that differs
    // is enough to reject the banner.
    for (const QPoint at : {QPoint(2, 100), QPoint(400, 200), QPoint(1000, 70), QPoint(1278, 205)}) {
        if (!near(colour_at(image, at.x(), at.y()), banner.pixelColor(at), 3)) {
            return false;
        }
    }
    return true;
}

// Runs all cases on the same page, so each also proves that nothing is left over from the one
// before.
TEST_F(FluxplayScreenshot, BannersDialColoursAndTheHostsLogoFollowTheEnginesInUse)
{
    struct look {
        bool host;
        bool browser;
        bool scale;
        const char* banner;
        QColor controls;
        const char* logo;  // none when empty
    };
    const std::vector<look> cases{
        {false, false, false, "keyboardArp.webp", mint, ""},
        {false, true, true, "keyboardScale.webp", blue, ""},
        {true, true, false, "pluginArp.webp", plum, "logoPlenaraTamsor.webp"},
        {true, false, false, "pluginArp.webp", plum, "logoGrovenz.webp"},
        {true, false, true, "pluginScale.webp", plum, "logoGrovenz.webp"},
    };
    for (const look& c : cases) {
        // Names the kept picture and the trace; the third case gives fluxplay_host_arp_browser.
        const std::string name = std::string("fluxplay_") + (c.host ? "host_" : "keyboard_") +
                                 (c.scale ? "scale" : "arp") + (c.browser ? "_browser" : "");
        SCOPED_TRACE(name);
        useHostEngines(c.host);
        offerBrowser(c.browser);
        focusScale(c.scale);
        // Stops at once if the switch did not take effect, since all later checks assume these
        // engines.
        ASSERT_EQ(fluxplay().onBoardSelected(), !c.host);
        const QImage image = grab(name);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(showsBanner(image, c.banner));

        // The row below the banner in the engines' colour only.
        const QRect row(0, 212, 1280, 208);
        EXPECT_TRUE(holds(image, row, c.controls, 24));
        // Finding the right colour is not enough: a control still in another engine's colour would
        // pass without this loop.
        for (const QColor other : {mint, plum, blue}) {
            if (other != c.controls) {
                EXPECT_FALSE(holds(image, row, other, 24)) << other.name().toStdString();
            }
        }

        // The logo at the right of the info bar: 248 or 158 wide.
        const std::string logo = c.logo;
        QQuickItem* shown = nullptr;
        for (QQuickItem* picture : testing::visible_items(root, "QQuickImage")) {
            if (picture->property("source").toString().contains("logo")) {
                shown = picture;
            }
        }
        ASSERT_EQ(shown != nullptr, !logo.empty());
        if (shown != nullptr) {
            EXPECT_TRUE(shown->property("source").toString().endsWith(QString::fromStdString(logo)));
            const QRect at = testing::window_rect(*shown);
            EXPECT_EQ(at.width(), logo == "logoPlenaraTamsor.webp" ? 248 : 158);
            EXPECT_LE(at.bottom(), 56);
            EXPECT_TRUE(holds(image, at, drawing, 8));
            // Looks at a strip 20 wide at the right end, so a logo cut off or drawn too narrow for
            // its item fails; at x 1000 and width 248, right() is 1247 and the strip covers 1227
            // to 1246.
            EXPECT_TRUE(holds(image, QRect(at.right() - 20, at.top(), 20, at.height()), drawing, 8));
        }
    }
}

// Watches the items themselves, as pictures alone could not tell a page that was kept from one
// that was made again.
TEST_F(FluxplayScreenshot, EachEnginesPageIsMadeWhenFirstFocusedAndThenOnlySwitched)
{
    // A QPointer turns null when its item is deleted, so a destroyed page cannot leave a dangling
    // pointer here.
    QPointer<QQuickItem> arp = testing::item_named(root, "arpPage");
    ASSERT_TRUE(arp);
    EXPECT_EQ(testing::item_named(root, "scalePage"), nullptr);
    focusScale(true);
    QPointer<QQuickItem> scale = testing::item_named(root, "scalePage");
    ASSERT_TRUE(scale);
    for (const bool host : {false, true}) {
        useHostEngines(host);
        // Scale is already in focus at the first step, so the three steps cover a repeated focus
        // and a switch in each direction.
        for (const bool toScale : {true, false, true}) {
            SCOPED_TRACE(std::to_string(host) + std::to_string(toScale));
            focusScale(toScale);
            EXPECT_EQ(arp->isVisible(), !toScale);
            EXPECT_EQ(scale->isVisible(), toScale);
            const QString banner = QString(host ? "plugin" : "keyboard") + (toScale ? "Scale.webp" : "Arp.webp");
            EXPECT_TRUE(showsBanner(grab("fluxplay_switch"), banner));
        }
    }
    // The same addresses as at the start show that ten changes of engine and focus or fewer
    // created no replacement under either name.
    EXPECT_EQ(testing::item_named(root, "arpPage"), arp.data());
    EXPECT_EQ(testing::item_named(root, "scalePage"), scale.data());
}

}  // namespace
}  // namespace vq::odr::renderer
