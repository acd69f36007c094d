#include "viewmodels/browser/browser_model.hpp"
#include "viewmodels/plugin_chain/plugin_chain_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using models::browser_filters_property;
using product_list = models::single_selection_filter<models::product_item<protocol::device_asset_id>>;

models::device_sound_results sound_results(int count, std::optional<std::int32_t> selection)
{
    models::device_sound_results results;
    for (int row = 0; row < count; ++row) {
        models::device_sound_item sound;
        sound.name = "Sound " + std::to_string(row);
        results.items.push_back(sound);
    }
    results.selected_index = selection;
    return results;
}

product_list products(int count, std::optional<std::int32_t> selection)
{
    product_list list;
    for (int row = 0; row < count; ++row) {
        list.items.push_back({"Product " + std::to_string(row), std::nullopt, "Spoken " + std::to_string(row)});
    }
    list.selected_index = selection;
    return list;
}

TEST(BrowserModels, TheHostsMenuOpensItsListAndAnythingElseTheProducts)
{
    testing::qt_application app;
    BrowserModel model;
    struct menu_case {
        std::uint8_t host;
        BrowserModel::ActiveMenu shown;
    };
    for (const menu_case& entry : {menu_case{0, BrowserModel::Brands}, menu_case{2, BrowserModel::Subbanks},
                                   menu_case{5, BrowserModel::Character}, menu_case{6, BrowserModel::Product},
                                   menu_case{9, BrowserModel::Product}, menu_case{255, BrowserModel::Product}}) {
        model.setActiveMenu(entry.host);
        EXPECT_EQ(model.activeMenu(), entry.shown) << int{entry.host};
    }
}

TEST(BrowserModels, TheScreenReaderReadsTheSelectedSound)
{
    testing::qt_application app;
    BrowserModel model;
    auto* screen = qobject_cast<ScreenViewModel*>(model.screenModel());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->focusedItemText(), QStringLiteral("No Results"));
    QSignalSpy text(screen, &ScreenViewModel::focusedItemTextChanged);
    model.sounds()->setSounds({}, std::nullopt);
    EXPECT_EQ(text.count(), 0);

    std::vector<models::device_sound_item> sounds(2);
    sounds[1].name = "Strings";
    model.sounds()->setSounds(sounds, 1);
    EXPECT_EQ(screen->focusedItemText(), QStringLiteral("Strings"));
    model.setSoundSelection(5);
    EXPECT_EQ(model.sounds()->selectedIndex(), 5);
    EXPECT_EQ(screen->focusedItemText(), QStringLiteral("No Results Selected"));
    EXPECT_EQ(model.erpRowModel(), model.filterBar());
}

TEST(BrowserModels, StartsWithDisabledFiltersAndNothingToLoad)
{
    testing::qt_application app;
    PluginChainModel chain;
    BrowserModel model(&chain);
    ErpRowModel* bar = model.filterBar();
    EXPECT_EQ(bar->pageType(), 2);
    EXPECT_EQ(bar->currentPage(), -1);
    const char* names[] = {"Brand", "Product", "Bank", "Sub Bank", "Type", "Subtype", "Character", ""};
    for (int index = 0; index < 8; ++index) {
        EXPECT_TRUE(bar->parameter(index)->visible()) << index;
        EXPECT_FALSE(bar->parameter(index)->enabled()) << index;
        EXPECT_EQ(bar->parameter(index)->name(), QString::fromUtf8(names[index])) << index;
    }
    ButtonViewModel* row = model.defaultRow();
    ButtonViewModel* shift = model.shiftRow();
    EXPECT_EQ(qobject_cast<PageButtonViewModel*>(model.buttonRowModel())->defaultState(), row);
    EXPECT_EQ(row->dualButton(0), chain.currentPluginButton());
    EXPECT_EQ(shift->dualButton(0), chain.moveButton());
    EXPECT_EQ(row->button(7)->text(), QStringLiteral("Load"));
    EXPECT_FALSE(row->button(7)->enabled());
    EXPECT_FALSE(row->button(6)->enabled());
    EXPECT_TRUE(row->button(6)->checkable());
    EXPECT_FALSE(row->dualButton(2)->leftEnabled());
    EXPECT_FALSE(row->dualButton(2)->rightEnabled());
    EXPECT_EQ(shift->button(3)->text(), QStringLiteral("Speak Preset"));
    EXPECT_FALSE(shift->button(3)->visible());
    EXPECT_EQ(shift->button(7)->text(), QStringLiteral("Prehear Off"));
    auto* screen = qobject_cast<ScreenViewModel*>(model.screenModel());
    EXPECT_TRUE(screen->bypassScreenTextReadout());
    EXPECT_EQ(screen->textLinkedControls(), (LinkedControls{{3, 0}, {0, 7}, {1, 7}}));
    EXPECT_EQ(screen->buttonLinkedControls(), (LinkedControls{{4, 0}}));
    EXPECT_FALSE(model.prehearEnabled());
    EXPECT_FALSE(model.resetFiltersEnabled());
}

TEST(BrowserModels, SettingsDriveTheShiftRowAndAnnounceEveryTime)
{
    testing::qt_application app;
    BrowserModel model;
    QSignalSpy settings(&model, &BrowserModel::settingsChanged);
    ButtonViewModel* shift = model.shiftRow();

    model.setSettings({true, true, true, true});
    EXPECT_TRUE(model.prehearEnabled());
    EXPECT_TRUE(model.resetFiltersEnabled());
    EXPECT_EQ(shift->button(7)->text(), QStringLiteral("Prehear On"));
    EXPECT_TRUE(shift->button(7)->checked());
    EXPECT_TRUE(shift->button(2)->enabled());
    EXPECT_TRUE(shift->button(6)->enabled());
    // The speak preset setting is the device application's.
    EXPECT_FALSE(shift->button(3)->checked());

    model.setSettings({});
    model.setSettings({});
    EXPECT_EQ(settings.count(), 3);
    EXPECT_EQ(shift->button(7)->text(), QStringLiteral("Prehear Off"));
    EXPECT_FALSE(shift->button(7)->checked());
    EXPECT_FALSE(shift->button(2)->enabled());
    EXPECT_FALSE(shift->button(6)->enabled());
}

TEST(BrowserModels, LoadAndSetFavoriteNeedASoundInsideTheList)
{
    testing::qt_application app;
    BrowserModel model;
    auto* screen = qobject_cast<ScreenViewModel*>(model.screenModel());
    ButtonViewModel* row = model.defaultRow();
    struct sound_case {
        int count;
        std::optional<std::int32_t> selection;
        bool enabled;
        const char* spoken;
    };
    for (const sound_case& entry : {sound_case{10, 3, true, "Sound 3"}, sound_case{10, -1, false, "No Results Selected"},
                                    sound_case{10, 10, false, "No Results Selected"},
                                    sound_case{10, std::nullopt, false, "No Results Selected"},
                                    sound_case{0, 0, false, "No Results"}}) {
        model.setSounds(sound_results(entry.count, entry.selection));
        EXPECT_EQ(row->button(7)->enabled(), entry.enabled) << entry.spoken;
        EXPECT_EQ(row->button(6)->enabled(), entry.enabled) << entry.spoken;
        EXPECT_EQ(screen->focusedItemText(), QString::fromUtf8(entry.spoken));
    }

    models::device_browser_data data;
    data.sounds = sound_results(2, 1);
    data.sounds.items[1].is_favorite = true;
    model.setData(data);
    EXPECT_TRUE(row->button(6)->checked());
    models::device_sound_item renamed = data.sounds.items[1];
    renamed.name = "Renamed";
    renamed.is_favorite = false;
    model.setSoundItem(1, renamed);
    EXPECT_EQ(model.sounds()->soundName(1), QStringLiteral("Renamed"));
    EXPECT_FALSE(row->button(6)->checked());
}

TEST(BrowserModels, TheFilterBarShowsEachFiltersSelection)
{
    testing::qt_application app;
    BrowserModel model;
    ErpRowModel* bar = model.filterBar();
    models::device_browser_filters filters;
    filters.brands = {{{"Acme"}, {"Brandt"}}, 1};
    filters.banks = {{{"Bank A"}}, 0};
    filters.subbanks = {{{"Sub"}}, std::nullopt};
    filters.products = products(3, 2);
    filters.types.items = {{"Keys", false}, {"Pads", false}};
    filters.types.selected_indexes = {1};
    filters.file_types.items = {{"Preset"}, {"Patch"}};
    filters.file_types.selected_index = 1;
    filters.favorites = true;
    model.setFilters(filters);

    EXPECT_TRUE(bar->parameter(0)->enabled());
    EXPECT_EQ(bar->parameter(0)->valueString(), QStringLiteral("Brandt"));
    EXPECT_EQ(bar->parameter(1)->valueString(), QStringLiteral("Product 2"));
    EXPECT_EQ(bar->parameter(1)->accessibleText(), "Spoken 2");
    EXPECT_EQ(bar->parameter(2)->valueString(), QStringLiteral("Bank A"));
    EXPECT_TRUE(bar->parameter(3)->enabled());
    EXPECT_EQ(bar->parameter(3)->valueString(), QString());
    EXPECT_TRUE(bar->parameter(4)->enabled());
    EXPECT_EQ(bar->parameter(4)->valueString(), QStringLiteral("Pads"));
    EXPECT_FALSE(bar->parameter(5)->enabled());
    EXPECT_FALSE(bar->parameter(7)->enabled());
    EXPECT_EQ(model.defaultRow()->dualButton(2)->text(), QStringLiteral("Patch"));
    EXPECT_FALSE(model.defaultRow()->button(4)->checked());
    EXPECT_TRUE(model.defaultRow()->button(5)->checked());

    // One filter and one selection at a time.
    model.setFilter(browser_filters_property::brands, models::single_selection_filter<models::brand_item>{});
    EXPECT_FALSE(bar->parameter(0)->enabled());
    EXPECT_EQ(bar->parameter(0)->valueString(), QString());
    model.setFilterSelection(browser_filters_property::types, models::filter_indexes{0});
    EXPECT_EQ(bar->parameter(4)->valueString(), QStringLiteral("Keys"));
    model.setFilterSelection(browser_filters_property::products, std::optional<std::int32_t>(0));
    EXPECT_EQ(bar->parameter(1)->valueString(), QStringLiteral("Product 0"));
    model.setFilterSelection(browser_filters_property::file_types, std::int32_t{0});
    EXPECT_EQ(model.defaultRow()->dualButton(2)->text(), QStringLiteral("Preset"));
    model.setFilterSelection(browser_filters_property::user_saved, true);
    EXPECT_TRUE(model.defaultRow()->button(4)->checked());

    QSignalSpy brands(model.brands(), &BrandModel::dataChanged);
    model.setFilter(browser_filters_property::favorites, false);
    EXPECT_FALSE(model.defaultRow()->button(5)->checked());
    EXPECT_EQ(brands.count(), 0);
    EXPECT_THROW(model.setFilter(browser_filters_property::banks, true), std::bad_variant_access);
}

TEST(BrowserModels, TheFilterBarPagesThroughTheProductsByEight)
{
    testing::qt_application app;
    BrowserModel model;
    ErpRowModel* bar = model.filterBar();
    struct page_case {
        int count;
        std::optional<std::int32_t> selection;
        int page;
        int pages;
        const char* name;
    };
    // The count is rounded up so that the selected product's page is one
    // of them.
    for (const page_case& entry : {page_case{17, 9, 1, 3, "Product 9"}, page_case{17, 16, 2, 3, "Product 16"},
                                   page_case{12, 0, 0, 2, "Product 0"}, page_case{7, std::nullopt, 0, 1, "Not Selected"},
                                   page_case{0, std::nullopt, 0, 0, "Not Selected"}}) {
        model.setFilter(browser_filters_property::products, products(entry.count, entry.selection));
        EXPECT_EQ(bar->currentPage(), entry.page) << entry.count;
        EXPECT_EQ(bar->numPages(), entry.pages) << entry.count;
        EXPECT_EQ(bar->pageName(), QString::fromUtf8(entry.name)) << entry.count;
        EXPECT_EQ(bar->parameter(1)->enabled(), entry.count > 0);
    }
}

TEST(BrowserModels, SpeakPresetReadsThePageOnlyWhenItChanges)
{
    testing::qt_application app;
    BrowserModel model;
    auto* screen = qobject_cast<ScreenViewModel*>(model.screenModel());
    QSignalSpy bypass(screen, &ScreenViewModel::bypassScreenTextReadoutChanged);
    model.setSpeakPresetState(true);
    model.setSpeakPresetState(true);
    EXPECT_TRUE(model.shiftRow()->button(3)->checked());
    EXPECT_FALSE(screen->bypassScreenTextReadout());
    EXPECT_EQ(bypass.count(), 1);
    model.setSpeakPresetVisible(true);
    EXPECT_TRUE(model.shiftRow()->button(3)->visible());
}

}  // namespace
}  // namespace vq::odr::renderer
