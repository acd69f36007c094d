/*
 * Shows the Browser page in a window and checks it both through its items' properties and geometry
 * and through the colours of grabbed frames. A test sets data on BrowserModel, calls settle() so
 * that delayed menu loading, fades and scrolling are over, and only then looks at items or pixels.
 * The menu sits behind a loader that replaces it when another is asked for, so tests that follow
 * one across a change hold it in a QPointer. The fixture owns the window, the view models and the
 * page, and takes the page out of the window before they go.
 */
#include "app/testing/screen_probes.hpp"
#include "app/testing/still_frames.hpp"
#include "display/cropper/testing/crop_counter.hpp"
#include "qml/testing/qml_fixture.hpp"

#include "viewmodels/browser/browser_model.hpp"
#include "viewmodels/instance/instance_client_state_model.hpp"
#include "viewmodels/mixer/mixer_model.hpp"
#include "viewmodels/pages/global_view_state_view_model.hpp"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

// The browser page drawn on an X server and probed, fed through the browser
// view model's own setters as the display bridge feeds it.
namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::holds;
using testing::window_rect;

// The probes tell states apart by these greys: `high` marks selected names, filled pills and
// frames, `medium` the unselected list names, and `low` the dimmed counter and the filter bar's
// names.
const QColor high(0xed, 0xed, 0xed);
const QColor medium(0x7c, 0x7c, 0x7c);
const QColor low(0x32, 0x32, 0x32);
const QColor highlight(0x2f, 0x2f, 0x2f);
const QColor folder_box(33, 33, 33);
const QColor folder(124, 124, 124);

// The page below the 54-pixel header; its regions in page pixels.
constexpr int page_height = 426;
const QRect info_bar(0, 0, 1280, 56);
// The 308 pixels of height hold exactly two rows of the product grid's 154-pixel cells, and the
// right edge at 840 is where the sound list begins.
const QRect menu_area(32, 56, 808, 308);
const QRect sound_list(840, 56, 416, 276);
const QRect filter_bar(0, page_height - 56, 1280, 56);

// The host's menu numbers (brands 0 to characters 5; others the products).
constexpr std::uint8_t host_brands = 0;
constexpr std::uint8_t host_banks = 1;
constexpr std::uint8_t host_types = 3;
constexpr std::uint8_t host_subtypes = 4;
constexpr std::uint8_t host_products = 9;

// Names count from zero, so the sound at index 15 is "Sound 15". `count` must not be negative, as
// the cast to size_t would turn it into a huge length.
std::vector<models::device_sound_item> sounds(int count)
{
    std::vector<models::device_sound_item> made(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        made[static_cast<std::size_t>(i)].name = "Sound " + std::to_string(i);
    }
    return made;
}

// `Item` must be constructible in braces from one string. The prefix brings its own space: "Brand
// " and 2 give "Brand 0" and "Brand 1".
template <class Item>
std::vector<Item> named(const std::string& prefix, int count)
{
    std::vector<Item> made;
    for (int i = 0; i < count; ++i) {
        made.push_back(Item{prefix + std::to_string(i)});
    }
    return made;
}

// The empty optionals leave each product without a picture, which the fallback test relies on.
// `selected` is a zero-based index, or nullopt for no selection, and is passed on without a range
// check.
models::single_selection_filter<models::product_item<protocol::device_asset_id>> products(
    int count, std::optional<std::int32_t> selected)
{
    models::single_selection_filter<models::product_item<protocol::device_asset_id>> made;
    for (int i = 0; i < count; ++i) {
        made.items.push_back({"Product " + std::to_string(i), std::nullopt, std::nullopt});
    }
    made.selected_index = selected;
    return made;
}

// `selected` holds zero-based indexes that are not checked against `count`; {7} over three tags is
// how a test makes a selection outside the list.
models::multi_selection_filter<models::tag_item> tags(const std::string& prefix, int count,
                                                      models::filter_indexes selected)
{
    return {named<models::tag_item>(prefix, count), std::move(selected)};
}

// Every item below `item` (itself included) for which `match` holds, in
// tree order.
void collect(QQuickItem* item, const std::function<bool(QQuickItem*)>& match, std::vector<QQuickItem*>& found)
{
    // Null is accepted and adds nothing, so a lookup that found no item can be passed straight in.
    // `found` is appended to, not cleared, and holds borrowed pointers.
    if (item == nullptr) {
        return;
    }
    if (match(item)) {
        found.push_back(item);
    }
    for (QQuickItem* child : item->childItems()) {
        collect(child, match, found);
    }
}

// Each test starts with a visible page bound to live view models, with three sounds of which the
// first is selected, and with no filters set.
class BrowserScreen : public testing::qml_fixture {
protected:
    void SetUp() override
    {
        // The black background is part of what is probed: a tile without a frame is recognised by
        // pure black at its edge.
        window.setColor(Qt::black);
        window.resize(1280, page_height);
        // Loaders load asynchronously only under an incubation controller.
        engine().setIncubationController(window.incubationController());
        // The height in this QML text repeats `page_height`, which a raw string cannot refer to;
        // the two must stay equal for the regions above to fit.
        page = create(R"(
import QtQuick
import TarnCore 1.0
Browser { width: 1280; height: 426 }
)",
                      {{"globalState", QVariant::fromValue(&global)},
                       {"browserModel", QVariant::fromValue(&browser)},
                       {"instanceClientState", QVariant::fromValue(&instance)},
                       {"mixerModel", QVariant::fromValue(&mixer)}});
        ASSERT_NE(page, nullptr) << error;
        // This sets only the visual parent. The object stays owned by `page`, which is why
        // TearDown has to detach it.
        item()->setParentItem(window.contentItem());
        window.show();
        // Qt Quick draws no frames for a window that is not exposed, and settle() and grab() both
        // need frames.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        browser.setSounds({sounds(3), 0});
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed assertion in SetUp, so the page may be null
        // here.
        if (page) {
            item()->setParentItem(nullptr);
            page.reset();
        }
        // The controller belongs to `window`, a member that is destroyed before the base fixture,
        // so the engine has to let go of it first.
        engine().setIncubationController(nullptr);
        qml_fixture::TearDown();
    }

    QQuickItem* item() { return qobject_cast<QQuickItem*>(page.get()); }
    // Returns the first match in tree order, hidden items included, or null when no item has that
    // object name.
    QQuickItem* named_item(const char* name)
    {
        std::vector<QQuickItem*> found;
        collect(item(), [&](QQuickItem* i) { return i->objectName() == QLatin1String(name); }, found);
        return found.empty() ? nullptr : found.front();
    }
    // The item currently loaded, or null while there is none. The page must contain the
    // "filterMenu" loader, which is dereferenced unchecked. The result dies when the loader moves
    // to another menu.
    QQuickItem* menu() { return qvariant_cast<QQuickItem*>(named_item("filterMenu")->property("item")); }
    // The visible items whose property `name` is set, in tree order.
    std::vector<QQuickItem*> visible_named(QQuickItem* below)
    {
        std::vector<QQuickItem*> found;
        // isVisible() takes hidden ancestors into account, so pills in a hidden part of the page
        // drop out. The rectangle test leaves out other items that happen to have a `name`.
        collect(below, [](QQuickItem* i) { return i->isVisible() && !i->property("name").toString().isEmpty() &&
                                                  i->inherits("QQuickRectangle"); },
                found);
        return found;
    }
    std::vector<std::string> pill_names()
    {
        std::vector<std::string> names;
        for (QQuickItem* pill : visible_named(named_item("filterPills"))) {
            names.push_back(pill->property("name").toString().toStdString());
        }
        return names;
    }
    // Waits until the page is at rest: the menu asked for has settled
    // (125 ms), loaded and faded in, the sound list has moved to its
    // selection, and nothing on the page has moved over two frames.
    void settle()
    {
        // The items are looked up again on each call, since the page may rebuild parts of itself
        // while settle() waits.
        const auto ready = [&] {
            QQuickItem* loader = named_item("filterMenu");
            QQuickItem* container = loader->parentItem();
            QQuickItem* sounds = named_item("soundList");
            // A hidden loader counts as settled, so settle() can return on a hidden page whose
            // requested menu is not loaded. Otherwise the requested menu must be the current one,
            // the loader's status must be 1 (Loader.Ready) and the fade must have reached full
            // opacity.
            const bool menu_shown = !loader->isVisible() ||
                                    (container->property("currentMenu") == container->property("requestedMenu") &&
                                     loader->property("status").toInt() == 1 && loader->opacity() == 1.0);
            // A hidden sound list, as with no sounds, is not asked for a position.
            return menu_shown && (!sounds->isVisible() || sounds->property("positioned").toBool()) &&
                   testing::nothing_loading(item());
        };
        // A timeout is recorded as a failure, but the test goes on and its own probes still run.
        EXPECT_TRUE(testing::still_over_two_frames(window, ready, [&] { return testing::layout_of(item()); }))
            << "the page at rest: the menu asked for loaded and faded in, the sound list on its selection, "
               "no picture being read, nothing moving over two frames";
    }
    // Runs `attempt`, menu changes with a `pause()` between them, until all
    // its pauses kept well within the settling time, at most five times: a
    // loaded machine may stall one past it. False when none did.
    bool within_settling(const std::function<void()>& attempt)
    {
        // `attempt` may run several times, so it must restore its own starting state and overwrite
        // the results of the run before.
        for (int tries = 0; tries < 5; ++tries) {
            paced = true;
            attempt();
            if (paced) {
                return true;
            }
        }
        return false;
    }
    // Lets events run for 40 ms; past 100 ms the menu may have settled.
    void pause()
    {
        const auto start = std::chrono::steady_clock::now();
        wait(40);
        // One late pause spoils the whole attempt: with pauses of 41 and 130 ms, `paced` stays
        // false until within_settling() resets it for the next try. The limit of 100 ms leaves
        // room below the settling time of 125 ms.
        paced = paced && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(100);
    }
    QImage grab(const std::string& name)
    {
        QImage image = window.grabWindow().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(image.size(), QSize(1280, page_height)) << name;
        // The picture is written before the caller probes it, so it is there to look at when a
        // probe fails. Names must differ between grabs, or a later one overwrites the earlier.
        image.save(QString::fromStdString(std::string(VQ_BROWSER_SCREENSHOTS) + "/" + name + ".png"));
        return image;
    }

    QQuickWindow window;
    GlobalViewStateViewModel global;
    BrowserModel browser;
    InstanceClientStateModel instance;
    MixerModel mixer{nullptr};
    // Declared after the window and the models, so it is destroyed before the objects it is bound
    // to, even if TearDown has not reset it.
    std::unique_ptr<QObject> page;
    // Cleared by pause() when it overruns, reset and read by within_settling().
    bool paced = true;
};

TEST_F(BrowserScreen, TheResultCounterCountsTheSoundsAndNoneShowsTheEmptyState)
{
    struct result_case {
        int count;
        QString text;
    };
    // One sound checks the singular, two the plural, and zero the plural again together with the
    // empty state. The zero case has to stay last, because the texts read after the loop are those
    // it leaves on the page.
    for (const result_case& c : {result_case{1, "1 Result"}, result_case{2, "2 Results"}, result_case{0, "0 Results"}}) {
        SCOPED_TRACE(c.count);
        browser.setSounds({sounds(c.count), 0});
        settle();
        const QImage image = grab("results_" + std::to_string(c.count));
        QQuickItem* counter = named_item("resultCount");
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->property("text").toString(), c.text);
        const QRect label = window_rect(*counter);
        // Encoder labels lie 160 pixels apart, so the eighth starts at 1120. QRect::right() is the
        // last column inside, here 1278, which makes the label 159 wide.
        EXPECT_EQ(label.right(), 7 * 160 + 158) << "the eighth label";
        EXPECT_EQ(holds(image, label, high, 24), c.count > 0) << "bright while there are results";
        EXPECT_TRUE(c.count > 0 || holds(image, label, low, 6)) << "dim without";

        const bool empty = c.count == 0;
        EXPECT_EQ(named_item("noResultsFound")->isVisible(), empty);
        const QRect middle(340, 150, 600, 120);
        EXPECT_EQ(holds(image, middle, high, 24), empty) << "the empty state's texts";
        // `middle` reaches to x 939, inside the sound list. The list is therefore probed from x
        // 1040 on, where the empty state's texts cannot be taken for sound names.
        EXPECT_EQ(holds(image, sound_list.adjusted(200, 0, 0, 0), high, 24), !empty) << "the sound names";
        // The filter bar's names stay: "Brand" over the first encoder.
        EXPECT_TRUE(holds(image, QRect(0, filter_bar.top(), 159, 56), low, 6));
    }
    const auto texts = [&] {
        std::vector<std::string> shown;
        for (QQuickItem* text : testing::visible_items(item(), "QQuickText")) {
            shown.push_back(text->property("text").toString().toStdString());
        }
        return shown;
    }();
    EXPECT_THAT(texts, ::testing::IsSupersetOf({"No results found", "Please try a different combination of filters"}));
}

TEST_F(BrowserScreen, ThePillsShowBrandTagsAndProductUpToSixAndAllPresetsWithoutAFilter)
{
    models::device_browser_filters filters;
    filters.products = products(3, 1);
    filters.brands = {named<models::brand_item>("Brand ", 2), 1};
    filters.types = tags("Type ", 3, {0, 1, 2});
    filters.subtypes = tags("Sub ", 2, {0, 1});
    filters.characters = tags("Char ", 2, {0, 1});
    browser.setFilters(filters);
    settle();
    EXPECT_THAT(pill_names(), IsEmpty()) << "no pill before the host says a filter is set";
    QImage image = grab("pills_none");
    EXPECT_TRUE(holds(image, QRect(1080, 0, 132, 56), high, 24)) << "All Presets at the right";
    EXPECT_FALSE(testing::not_uniform(image, QRect(0, 0, 1000, 56)));

    browser.setSettings({.prehear_enabled = true, .reset_filters_enabled = true});
    settle();
    // Brand and product take two of the six places, which leaves four for tags in the order types,
    // subtypes, characters: three types and "Sub 0" fit, "Sub 1" and the characters do not. The
    // product comes last although it is never dropped for a tag.
    EXPECT_THAT(pill_names(), ElementsAre("Brand 1", "Type 0", "Type 1", "Type 2", "Sub 0", "Product 1"));
    image = grab("pills_six");
    const auto pills = visible_named(named_item("filterPills"));
    ASSERT_EQ(pills.size(), 6U);
    // Right-aligned 20 pixels left of the prehear mark, filled bright.
    EXPECT_EQ(window_rect(*pills.back()).right(), 1280 - 16 - 32 - 20 - 1);
    for (QQuickItem* pill : pills) {
        const QRect at = window_rect(*pill);
        EXPECT_TRUE(testing::near(testing::colour_at(image, at.left() + 4, at.center().y()), high)) << at.left();
    }
    EXPECT_TRUE(holds(image, QRect(1280 - 48, 12, 32, 32), high, 24)) << "prehear on: bright";

    // Without brand and product the tags fill all six places.
    filters.brands.selected_index.reset();
    filters.products.selected_index.reset();
    browser.setFilters(filters);
    settle();
    // Three types, two subtypes and the first character fill the places that brand and product
    // gave up.
    EXPECT_THAT(pill_names(), ElementsAre("Type 0", "Type 1", "Type 2", "Sub 0", "Sub 1", "Char 0"));

    // Wider than the area: the row starts at its left edge, its end clipped.
    filters.types = tags("A very long type name number ", 3, {0, 1, 2});
    browser.setFilters(filters);
    settle();
    image = grab("pills_overflow");
    const auto wide = visible_named(named_item("filterPills"));
    ASSERT_FALSE(wide.empty());
    EXPECT_EQ(window_rect(*wide.front()).left(), 12 + 20);
    EXPECT_TRUE(testing::near(testing::colour_at(image, 12 + 20 + 4, 28), high));
    // Columns 1212 to 1231 are the gap between the pill area and the mark; a row that was not
    // clipped would paint into it.
    EXPECT_FALSE(holds(image, QRect(1212, 10, 20, 36), high, 4)) << "clipped before the prehear mark";
}

TEST_F(BrowserScreen, TwoMenuChangesWithinTheSettlingTimeLoadOnlyTheLast)
{
    models::device_browser_filters filters;
    filters.products = products(4, 0);
    filters.brands = {named<models::brand_item>("Brand ", 4), 0};
    filters.banks = {named<models::bank_item>("Bank ", 4), 2};
    browser.setFilters(filters);
    settle();
    QQuickItem* loader = named_item("filterMenu");
    ASSERT_NE(loader, nullptr);
    // Becomes null by itself when the loader destroys the grid, which the test uses to see both
    // that it stays during the settling time and that it goes afterwards.
    QPointer<QQuickItem> grid;
    bool grid_stayed = false;
    int loaded = 0;
    ASSERT_TRUE(within_settling([&] {
        // Each attempt goes back to the products first, so a repeat after a stall starts from the
        // same menu.
        browser.setActiveMenu(host_products);
        settle();
        grid = menu();
        // Created only after the products have settled, so the way back to them is not counted.
        // The SIGNAL() form works through the meta-object, as the loader is known here only as a
        // QQuickItem.
        QSignalSpy components(loader, SIGNAL(sourceComponentChanged()));
        browser.setActiveMenu(host_brands);
        pause();
        grid_stayed = grid != nullptr && menu() == grid.data();
        browser.setActiveMenu(host_banks);
        pause();
        grid_stayed = grid_stayed && menu() == grid.data();
        settle();
        loaded = static_cast<int>(components.count());
    })) << "two menu changes within the settling time";
    EXPECT_TRUE(grid_stayed) << "the grid stays while the menu settles";
    ASSERT_NE(menu(), nullptr);
    // Comparing the model's address tells which menu was loaded, whatever its items look like.
    EXPECT_EQ(qvariant_cast<QObject*>(menu()->property("scrollListModel")), browser.banks());
    EXPECT_EQ(loaded, 1) << "the brands were never loaded";
    EXPECT_TRUE(grid.isNull()) << "the grid went";
    const QImage image = grab("menu_banks");
    EXPECT_TRUE(holds(image, menu_area, high, 24)) << "the selected bank";
    EXPECT_TRUE(holds(image, menu_area, medium, 16)) << "the others";
}


TEST_F(BrowserScreen, TheGridKeepsItsPositionForItsReturnUnlessTheSelectionChanged)
{
    models::device_browser_filters filters;
    filters.products = products(20, 12);
    filters.brands = {named<models::brand_item>("Brand ", 2), 0};
    browser.setFilters(filters);
    settle();
    QPointer<QQuickItem> grid = menu();
    ASSERT_NE(grid, nullptr);
    // Cells of 200 x 154, four a row: the fourth row scrolled just into view.
    EXPECT_EQ(grid->property("contentY").toDouble(), 4 * 154 - 308);
    QImage image = grab("grid_selected_12");
    // Product 12 is the first in the fourth row, at content y 462. Scrolled by 308 it lies 154
    // below the top of the menu area, and the probe sits 40 pixels further down on its left edge.
    EXPECT_TRUE(testing::near(testing::colour_at(image, 32, 56 + 154 + 40), high)) << "the frame of product 12";
    EXPECT_FALSE(testing::near(testing::colour_at(image, 32 + 200, 56 + 154 + 40), high)) << "none on product 13";

    // A selection in view moves nothing.
    browser.setFilterSelection(models::browser_filters_property::products, std::optional<std::int32_t>(8));
    settle();
    EXPECT_EQ(grid->property("contentY").toDouble(), 308);

    // Away and back within the settling time: the same grid.
    ASSERT_TRUE(within_settling([&] {
        // Taken anew in each attempt, since an earlier one that ran too slowly may have let the
        // loader replace the grid.
        grid = menu();
        browser.setActiveMenu(host_brands);
        pause();
        browser.setActiveMenu(host_products);
        settle();
    })) << "away and back within the settling time";
    EXPECT_EQ(menu(), grid.data());

    // Away for longer: a new grid at the former position, though the
    // selection alone would be shown from row 1.
    browser.setActiveMenu(host_brands);
    settle();
    EXPECT_TRUE(grid.isNull());
    browser.setActiveMenu(host_products);
    settle();
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->property("contentY").toDouble(), 308);

    // The selection changed meanwhile: the new grid shows it.
    browser.setActiveMenu(host_brands);
    settle();
    // The products' grid does not exist at this point, so the new selection has to override the
    // remembered position when the next grid is made. Product 1 is in the first row, hence
    // position 0.
    browser.setFilterSelection(models::browser_filters_property::products, std::optional<std::int32_t>(1));
    browser.setActiveMenu(host_products);
    settle();
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->property("contentY").toDouble(), 0);
    image = grab("grid_selected_1");
    EXPECT_TRUE(testing::near(testing::colour_at(image, 32 + 200, 56 + 40), high)) << "the frame of product 1";
    EXPECT_TRUE(holds(image, QRect(32 + 200 + 4, 56 + 100, 164, 36), high, 24)) << "its name below";
}

TEST_F(BrowserScreen, AProductWithoutPictureShowsTheFolder)
{
    models::device_browser_filters filters;
    filters.products = products(2, 1);
    browser.setFilters(filters);
    settle();
    const QImage image = grab("fallback_picture");
    // The tile's picture 4 pixels inside its box.
    const QRect picture(32 + 4, 56 + 4, 176, 88);
    EXPECT_TRUE(testing::near(testing::colour_at(image, picture.left() + 4, picture.top() + 4), folder_box, 4));
    EXPECT_TRUE(holds(image, picture, folder, 4));
    EXPECT_TRUE(testing::near(testing::colour_at(image, 32 + 1, 56 + 40), QColor(0, 0, 0))) << "no frame";
    // The same spot one cell to the right, on the selected product 1: only the frame differs.
    EXPECT_TRUE(testing::near(testing::colour_at(image, 32 + 200 + 1, 56 + 40), high)) << "the selected one's";
}

// The host sends every product list anew; a list of the same length renames
// the tiles there are, another length makes new ones.
TEST_F(BrowserScreen, AProductListOfTheSameLengthRenamesItsTilesAndAnotherLengthRemakesThem)
{
    const auto tiles = [&] {
        std::vector<QQuickItem*> found;
        // Types defined in QML get generated class names that begin with the component's name and
        // end in a suffix, so only the start is compared.
        collect(menu(), [](QQuickItem* i) { return QByteArray(i->metaObject()->className()).startsWith("ProductTile"); },
                found);
        return found;
    };
    const auto names = [&] {
        std::vector<std::string> shown;
        for (QQuickItem* tile : tiles()) {
            std::vector<QQuickItem*> texts;
            // Takes the first non-empty text in tree order as the tile's name; a tile with no text
            // gives an empty string, so that the comparison fails on it.
            collect(tile, [](QQuickItem* i) { return !i->property("text").toString().isEmpty(); }, texts);
            shown.push_back(texts.empty() ? "" : texts.front()->property("text").toString().toStdString());
        }
        return shown;
    };
    models::device_browser_filters filters;
    filters.products = products(3, 0);
    browser.setFilters(filters);
    settle();
    ASSERT_NE(menu(), nullptr);
    const QPointer<QQuickItem> first = tiles().front();

    auto renamed = products(3, 1);
    for (auto& product : renamed.items) {
        // Drops the seven letters of "Product" and keeps the rest with its space: "Product 0"
        // becomes "Renamed 0".
        product.name = "Renamed" + product.name.substr(std::string("Product").size());
    }
    browser.setFilter(models::browser_filters_property::products, renamed);
    settle();
    EXPECT_THAT(names(), ElementsAre("Renamed 0", "Renamed 1", "Renamed 2"));
    EXPECT_EQ(tiles().front(), first.data()) << "the same tiles";
    // The new list also moved the selection from product 0 to 1, so the tile that was kept must
    // have updated its state along with its name.
    EXPECT_FALSE(first->property("selected").toBool());

    // The length goes from 3 to 2 and then to 4, so both a shorter and a longer list must remake
    // the tiles.
    for (const int count : {2, 4}) {
        browser.setFilter(models::browser_filters_property::products, products(count, 0));
        settle();
        std::vector<std::string> expected;
        for (int i = 0; i < count; ++i) {
            expected.push_back("Product " + std::to_string(i));
        }
        EXPECT_THAT(names(), ElementsAreArray(expected)) << count;
    }
    EXPECT_TRUE(first.isNull()) << "remade";
    EXPECT_TRUE(tiles().front()->property("selected").toBool());
}

TEST_F(BrowserScreen, ListsCentreTheirSelectionAndTheSoundListHighlightsIt)
{
    models::device_browser_filters filters;
    filters.banks = {named<models::bank_item>("Bank ", 100), 49};
    browser.setFilters(filters);
    browser.setSounds({sounds(30), 15});
    browser.setActiveMenu(host_banks);
    settle();
    QQuickItem* list = menu();
    ASSERT_NE(list, nullptr);
    std::vector<QQuickItem*> selected;
    collect(list, [](QQuickItem* i) { return i->isVisible() && i->property("text").toString() == "Bank 49"; },
            selected);
    // Exactly one visible text may match; the later measurements would mean nothing if a second
    // row carried the same name.
    ASSERT_EQ(selected.size(), 1U);
    const QRect row = window_rect(*selected.front());
    EXPECT_NEAR(row.center().y(), menu_area.center().y(), 1) << "the 50th bank in the middle";
    QImage image = grab("banks_centred");
    EXPECT_TRUE(holds(image, QRect(menu_area.left(), row.top(), 300, row.height()), high, 24));
    // The top 48 pixels of the centred list show only unselected banks, so medium grey must be
    // found there and bright must not.
    EXPECT_FALSE(holds(image, QRect(menu_area.left(), menu_area.top(), 300, 48), high, 40)) << "others medium";
    EXPECT_TRUE(holds(image, QRect(menu_area.left(), menu_area.top(), 300, 48), medium, 16));

    // The selected sound in the middle of its list on the highlight.
    const QRect middle_row(sound_list.left(), sound_list.top() + 138 - 20, sound_list.width(), 40);
    EXPECT_TRUE(testing::near(testing::colour_at(image, sound_list.left() + 5, sound_list.top() + 138), highlight, 2));
    EXPECT_TRUE(holds(image, middle_row, high, 24)) << "its name";
    // Looks at the same column near the left edge, but only in the first 90 pixels, which end
    // above the middle row.
    EXPECT_FALSE(holds(image, QRect(sound_list.left() + 5, sound_list.top(), 5, 90), highlight, 2));

    // A selection past the list: no highlight, nothing centred, no warning.
    browser.setSoundSelection(40);
    settle();
    image = grab("sound_selection_outside");
    EXPECT_FALSE(holds(image, QRect(sound_list.left() + 2, sound_list.top(), 5, sound_list.height()), highlight, 2));
    browser.setSoundSelection(std::nullopt);
    settle();
    EXPECT_FALSE(holds(grab("sound_selection_none"), QRect(sound_list.left() + 2, sound_list.top(), 5, 276),
                       highlight, 2));
}

// Every sound list resets the list view, which makes rows at the top before
// it moves to the selection: only the rows shown there crop their names.
TEST_F(BrowserScreen, ANewSoundListCropsOnlyTheNamesOfTheRowsAroundItsSelection)
{
    const auto rows = [&] {
        std::vector<QQuickItem*> found;
        collect(item(), [](QQuickItem* i) { return QByteArray(i->metaObject()->className()).startsWith("SoundItem"); },
                found);
        return found;
    };
    // Brings the counter to 100 results first, so the two cases that keep that count cause no crop
    // of the counter's text, while the change to 120 causes one.
    browser.setSounds({sounds(100), 50});
    settle();
    struct list_case {
        int count;
        int selected;
        const char* name;
        std::size_t counter_crops;  // the result counter's, when the count changes
    };
    for (const list_case c : {list_case{100, 50, "Sound 50", 0}, {100, 2, "Sound 2", 0}, {120, 90, "Sound 90", 1}}) {
        // The crop counter keeps running, so only the difference across one new list says
        // anything.
        const std::size_t before = testing::crop_calls();
        browser.setSounds({sounds(c.count), c.selected});
        settle();
        const std::vector<QQuickItem*> made = rows();
        // One crop for each row that now exists. Names cropped for rows the list made at the top
        // and then dropped would push the difference above that number.
        EXPECT_EQ(testing::crop_calls() - before, made.size() + c.counter_crops) << c.name;
        std::vector<QQuickItem*> centred;
        collect(item(), [&](QQuickItem* i) { return i->isVisible() && i->property("text").toString() == c.name; },
                centred);
        ASSERT_EQ(centred.size(), 1U) << c.name;
        // A sound close to the start cannot be brought to the middle, because the list does not
        // scroll above its first row; "Sound 2" is only required to be shown.
        if (c.selected > 4) {
            EXPECT_NEAR(window_rect(*centred.front()).center().y(), sound_list.top() + 138, 2) << c.name;
        }
    }
}

TEST_F(BrowserScreen, ASelectedTagLowInATallCloudIsScrolledToTwoPillHeightsAboveTheBottom)
{
    struct cloud_case {
        std::uint8_t menu;
        models::filter_indexes types;
        models::filter_indexes subtypes;
        std::string selected;
    };
    // Both clouds are covered, each with 200 tags and the one at index 120 selected, far enough
    // down that the view must scroll.
    for (const cloud_case& c : {cloud_case{host_types, {120}, {}, "Type 120"},
                                cloud_case{host_subtypes, {1}, {120}, "Subtype 120"}}) {
        SCOPED_TRACE(c.selected);
        models::device_browser_filters filters;
        filters.types = tags("Type ", 200, c.types);
        filters.subtypes = tags("Subtype ", 200, c.subtypes);
        browser.setFilters(filters);
        browser.setActiveMenu(c.menu);
        settle();
        QQuickItem* view = menu();
        ASSERT_NE(view, nullptr);
        std::vector<QQuickItem*> pill;
        collect(view, [&](QQuickItem* i) { return i->property("name").toString() == QString::fromStdString(c.selected); },
                pill);
        ASSERT_EQ(pill.size(), 1U);
        const QRect at = window_rect(*pill.front());
        // bottom() is the last row inside the view, so adding 1 gives its lower edge. 96 is two
        // pill heights of 48.
        EXPECT_EQ(at.top(), window_rect(*view).bottom() + 1 - 96);
        const QImage image = grab("cloud_" + std::to_string(c.menu));
        EXPECT_TRUE(testing::near(testing::colour_at(image, at.left() + 4, at.center().y()), high)) << "selected: bright";
        // Leaving for the products unloads the cloud, so that the next one is created afresh and
        // positions itself from the start.
        browser.setActiveMenu(host_products);
        settle();
    }

    // A short cloud does not move; a selection outside the tags changes nothing.
    models::device_browser_filters filters;
    filters.types = tags("Type ", 3, {7});
    browser.setFilters(filters);
    browser.setActiveMenu(host_types);
    settle();
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->property("contentY").toDouble(), 0);
    const QImage image = grab("cloud_outside");
    EXPECT_TRUE(holds(image, menu_area, QColor(0x18, 0x18, 0x18), 2)) << "unselected pills";
}

TEST_F(BrowserScreen, AHiddenPageLoadsNoMenuUntilItIsShown)
{
    models::device_browser_filters filters;
    filters.brands = {named<models::brand_item>("Brand ", 3), 0};
    filters.products = products(3, 0);
    browser.setFilters(filters);
    settle();
    QPointer<QQuickItem> grid = menu();
    ASSERT_NE(grid, nullptr);
    item()->setVisible(false);
    browser.setActiveMenu(host_brands);
    // With the page hidden settle() does not wait for the requested menu, so what it leaves in
    // place is still the old grid.
    settle();
    EXPECT_EQ(menu(), grid.data());
    item()->setVisible(true);
    settle();
    ASSERT_NE(menu(), nullptr);
    // The request made while hidden was kept and is carried out on showing, without another call
    // to setActiveMenu().
    EXPECT_EQ(qvariant_cast<QObject*>(menu()->property("scrollListModel")), browser.brands());
}

TEST_F(BrowserScreen, WithoutModelsThePageShowsNoResultsAndLogsNoWarning)
{
    const auto empty = create(R"(
import QtQuick
import TarnCore 1.0
Browser { width: 1280; height: 426 }
)",
                              {{"globalState", QVariant::fromValue<QObject*>(nullptr)},
                               {"browserModel", QVariant::fromValue<QObject*>(nullptr)},
                               {"instanceClientState", QVariant::fromValue<QObject*>(nullptr)},
                               {"mixerModel", QVariant::fromValue<QObject*>(nullptr)}});
    ASSERT_NE(empty, nullptr) << error;
    // Hides the fixture's own page, so that the grab holds only the page without models.
    item()->setVisible(false);
    auto* shown = qobject_cast<QQuickItem*>(empty.get());
    shown->setParentItem(window.contentItem());
    settle();
    const QImage image = grab("without_models");
    // `empty` is a local and is destroyed at the end of the test, so its item leaves the window
    // first; the probes below need only the grabbed image.
    shown->setParentItem(nullptr);
    EXPECT_TRUE(holds(image, QRect(340, 150, 600, 120), high, 24)) << "the empty state";
    EXPECT_TRUE(holds(image, QRect(1080, 0, 132, 56), high, 24)) << "All Presets";
    EXPECT_TRUE(holds(image, filter_bar, low, 6)) << "the dim counter";
    // The counter must be dim and nothing else in the filter bar may be bright, as there are no
    // results to count.
    EXPECT_FALSE(holds(image, filter_bar, high, 40));
}

}  // namespace
}  // namespace vq::odr::renderer
