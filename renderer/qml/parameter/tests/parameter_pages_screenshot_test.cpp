/*
 * Checks two pages from model to pixels: a test changes a view model, grabs the drawn page, then
 * compares named QML items and sample pixels with what that state should give. Both fixtures
 * register the picture provider before they show their QML, then bind the page to models they hold
 * as members. A later setter call therefore reaches the page through its bindings, with no reload.
 * The provider paints its pictures in one flat colour, so one pixel tells whether a picture was
 * drawn at that spot.
 */
#include "qml/parameter/tests/parameter_screen.hpp"

#include "viewmodels/erp/erp_value_models.hpp"
#include "viewmodels/fluxplay/fluxplay_model.hpp"
#include "viewmodels/instance/instance_client_state_model.hpp"
#include "viewmodels/midi/standalone_midi_view_model.hpp"
#include "viewmodels/mixer/mixer_model.hpp"
#include "viewmodels/pages/global_view_state_view_model.hpp"
#include "viewmodels/parameter_page/vts_parameter_page_model.hpp"
#include "viewmodels/plugin_chain/plugin_chain_model.hpp"

#include <QQmlEngine>
#include <QQuickImageProvider>
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

// The plug-in parameter page and the standalone MIDI page drawn on an X
// server and probed: banners by their size, the name over the fallback
// banner, the hint without a plug-in, and the dial colour.
namespace vq::odr::renderer {
namespace {

using namespace testing;

// Compared with a tolerance of 4 in the pixel checks, so small rounding in drawing does not fail a
// test.
const QColor banner_colour(200, 40, 90);

// The host's pictures as the asset provider serves them, all in one colour:
// asset 1 of the banner's full size, 2 narrower, 3 larger, 4 lower.
class host_pictures final : public QQuickImageProvider {
public:
    host_pictures() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize&) override
    {
        // The id picks the size by position: "3" gives index 2, so 2560 by 500. Text that is not a
        // number converts to 0 and is clamped to 1, and ids above 4 get the last size, so the
        // index stays within the array.
        const QSize sizes[] = {{1280, 212}, {1024, 212}, {2560, 500}, {1280, 200}};
        const int index = std::clamp(id.toInt(), 1, 4) - 1;
        QImage image(sizes[index], QImage::Format_RGB32);
        image.fill(banner_colour);
        *size = image.size();
        // The size has to be written through the pointer as well as carried by the image, since Qt
        // Quick takes the picture's original size from it.
        return image;
    }
};

// Collects the texts of the visible text items under the item, in the order the search yields
// them. Empty strings are left out, so a text element without content does not upset an exact list
// comparison.
std::vector<std::string> texts_below(QQuickItem* item)
{
    std::vector<std::string> texts;
    for (QQuickItem* text : visible_items(item, "QQuickText")) {
        if (const QString shown = text->property("text").toString(); !shown.isEmpty()) {
            texts.push_back(shown.toStdString());
        }
    }
    return texts;
}

// The page below the header: the banner from 6 to 218, the row below.
const QRect page_banner(0, 6, 1280, 212);
// Lies well inside the banner, so bright pixels found here come from the centred name and not from
// the banner's edges.
const QRect banner_middle(400, 60, 480, 100);

class PluginPageScreen : public parameter_screen {
protected:
    void SetUp() override
    {
        // The engine takes ownership of the provider, so the test does not delete it. It is added
        // before the page loads, because the page's image addresses are resolved through it.
        engine().addImageProvider(QStringLiteral("vq_asset"), new host_pictures);
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
        // goes on to look for items in a page that did not load.
        ASSERT_TRUE(show(R"(
import QtQuick
import TarnCore 1.0
VTSPage { width: 1280; height: 426 }
)",
                         {{"globalState", QVariant::fromValue(&global)},
                          {"parameterModel", QVariant::fromValue(&parameters)},
                          {"instanceClientState", QVariant::fromValue(&instance)},
                          {"fluxplayModel", QVariant::fromValue(&fluxplay)},
                          {"mixerModel", QVariant::fromValue(&mixer)}},
                         {1280, 426}))
            << error;
    }

    // Replaces the page's whole parameter data at once. Without a background the field keeps its
    // default, which is how the tests express a plug-in that has no banner.
    void plugin(const std::string& name, std::optional<std::uint32_t> background)
    {
        PluginPageData data;
        data.name = name;
        if (background) {
            data.background = protocol::device_asset_id(*background);
        }
        // This is the colour the dial test expects to find as mint while the DAW chain is
        // inactive.
        data.vts_control_color = models::rgb_color{0x19, 0xe5, 0xa0};
        parameters.setParameters(data);
    }

    GlobalViewStateViewModel global;
    // Declared before the parameter and mixer models because both are built with its address;
    // members are constructed in declaration order and destroyed in reverse.
    PluginChainModel chain;
    VTSParameterPageModel parameters{&chain};
    InstanceClientStateModel instance;
    FluxplayModel fluxplay;
    MixerModel mixer{&chain};
};

TEST_F(PluginPageScreen, ABannerOfTheFullSizeShowsElseTheNameOverTheFallback)
{
    struct banner_case {
        const char* what;
        std::optional<std::uint32_t> background;
        bool banner;
    };
    // Both dimensions must reach 1280 by 212. Asset 2 fails on width (1024), asset 4 on height
    // (200), while 2560 by 500 passes, so the rule is a minimum and not an exact match.
    for (const banner_case& c : {banner_case{"full size", 1, true}, banner_case{"too narrow", 2, false},
                                 banner_case{"larger", 3, true}, banner_case{"too low", 4, false},
                                 banner_case{"none", std::nullopt, false}}) {
        SCOPED_TRACE(c.what);
        plugin("Reverb", c.background);
        const QImage image = grab(std::string("banner_") + c.what);
        EXPECT_EQ(named("pluginBanner")->isVisible(), c.banner);
        EXPECT_EQ(named("pluginName")->isVisible(), !c.banner);
        EXPECT_EQ(named("fallbackBanner")->isVisible(), !c.banner);
        EXPECT_FALSE(named("emptyPlugin")->isVisible());
        EXPECT_EQ(near(image.pixelColor(640, 200), banner_colour, 4), c.banner) << "the host's picture";
        EXPECT_EQ(near(image.pixelColor(1100, 200), banner_colour, 4), c.banner) << "over the whole width";
        // The name and the stripes are probed only in the fallback cases, since a host picture
        // hides both.
        if (!c.banner) {
            EXPECT_TRUE(not_uniform(image, QRect(0, 150, 300, 60))) << "the fallback's stripes";
            EXPECT_TRUE(holds(image, banner_middle, high, 30)) << "the name in the middle";
        }
        if (!c.banner) {
            EXPECT_THAT(texts_below(named("pluginName")), ::testing::ElementsAre("Reverb"));
        }
    }
}

TEST_F(PluginPageScreen, WithoutAPluginTheHintNamesTheBrowserWhereThereIsOne)
{
    // An empty name together with no background stands for the state with no plug-in loaded.
    plugin("", std::nullopt);
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available);
        ::vq::odr::pmx::instance::host_owned_instance_client_state_data state;
        state.browser_enabled = available;
        instance.setState(state);
        const QImage image = grab(available ? "empty_with_browser" : "empty_without_browser");
        EXPECT_TRUE(named("emptyPlugin")->isVisible());
        EXPECT_THAT(texts_below(named("emptyPlugin")),
                    ::testing::ElementsAre("No Instrument/Effect Loaded",
                                           available ? "Use the Browser to load an Instrument/Effect"
                                                     : "Use the Grovenz Browser on your computer to load an "
                                                       "Instrument/Effect"));
        EXPECT_TRUE(holds(image, QRect(300, 150, 680, 120), high, 30));
        // The parameter row would start at 218, so a uniform area from 300 down to 426 shows that
        // none of it is drawn.
        EXPECT_FALSE(not_uniform(image, QRect(0, 300, 1280, 126))) << "no parameter row";
    }
}

TEST_F(PluginPageScreen, TheDialsTakeTheTrackColourWhileTheDawChainIsActive)
{
    plugin("Synth", std::nullopt);
    auto* knob = new KnobErpValueModel;
    knob->setValue(1.0F);
    parameters.parameters()->parameter(0)->setValue(knob, true);
    parameters.parameters()->parameter(0)->setVisible(true);
    // The first column's dial in page coordinates: the row begins at 218 and the dial 96 below
    // that, so it covers 314 to 410 vertically.
    const QRect dial(32, 218 + 96, 96, 96);
    const QColor red(0xfb, 0x41, 0x3e);
    // The track colour is set while the DAW chain is still inactive, and the dial must stay mint:
    // the colour alone changes nothing until dawActive is set too.
    item()->setProperty("trackColor", red);
    EXPECT_TRUE(holds(grab("dial_control_colour"), dial, mint, 10));
    item()->setProperty("dawActive", true);
    const QImage image = grab("dial_track_colour");
    EXPECT_TRUE(holds(image, dial, red, 10));
    // Finding red is not enough; mint must be gone as well, which shows that the colour was
    // replaced and not drawn beside the old one.
    EXPECT_FALSE(holds(image, dial, mint, 10));
}

class StandaloneMidiScreen : public parameter_screen {
protected:
    void SetUp() override
    {
        engine().addImageProvider(QStringLiteral("vq_asset"), new host_pictures);
        ASSERT_TRUE(show(R"(
import QtQuick
import TarnCore 1.0
StandaloneMIDI { width: 1280; height: 420 }
)",
                         {{"midiModel", QVariant::fromValue(&midi)}, {"touchState", QVariant::fromValue(&touch)}},
                         {1280, 420}))
            << error;
        // Set after the page is shown, so the name gets there by a change notification and not by
        // the initial load.
        midi.setName("Strings");
    }

    StandaloneMIDIViewModel midi;
    ErpTouchStateViewModel touch;
};

TEST_F(StandaloneMidiScreen, TheNameHidesOnlyOverATemplatePicture)
{
    struct name_case {
        const char* what;
        QString image;
        bool hideName;
        bool name;
    };
    // The four cases cover each pairing of picture and hide flag. Only the last, with both
    // present, hides the name; the flag without a picture leaves it visible.
    for (const name_case& c : {name_case{"plain", "", false, true}, name_case{"hidden without a picture", "", true, true},
                               name_case{"picture", "image://vq_asset/1", false, true},
                               name_case{"hidden over a picture", "image://vq_asset/1", true, false}}) {
        SCOPED_TRACE(c.what);
        // Both properties are set in each round, so no case inherits a value from the one before.
        midi.setImageDataText(c.image);
        midi.setHideName(c.hideName);
        const QImage image = grab(std::string("midi_") + c.what);
        const bool picture = !c.image.isEmpty();
        EXPECT_EQ(named("templateBanner")->isVisible(), picture);
        EXPECT_EQ(named("templateName")->isVisible(), c.name);
        // Sampled at x 20, far left of the name's area, which starts at 440, so the text cannot
        // disturb the comparison.
        EXPECT_EQ(near(image.pixelColor(20, 20), banner_colour, 4), picture) << "the picture at the top";
        EXPECT_EQ(near(image.pixelColor(20, 205), banner_colour, 4), picture) << "212 high";
        // The picture ends at 212, so 205 is still inside it and 215 already belongs to the row
        // below.
        EXPECT_FALSE(near(image.pixelColor(20, 215), banner_colour, 4));
        EXPECT_EQ(holds(image, QRect(440, 60, 400, 100), high, 30), c.name) << "the name in the middle";
    }
    // The row at the page's bottom edge.
    EXPECT_EQ(testing::window_rect(*named("parameter0")), QRect(0, 212, 160, 208));
}

}  // namespace
}  // namespace vq::odr::renderer
