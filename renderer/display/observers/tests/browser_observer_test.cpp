/*
 * Checks how browser notifications become view-model changes, batch by batch. A test edits the
 * model's data in place, sends the matching notifications, and then lets the event loop run until
 * the observer's timer has applied them in one withDeviceModel() call. Since the edits themselves
 * send nothing, the assertions show which parts a notification carries. Signal spies count how
 * often a view model was told, which separates a single change from a whole replacement.
 */
#include "display/observers/browser_observer.hpp"
#include "display/observers/testing/recording_display_controller.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

namespace m = models;
using m::browser_filters_property;

// Starts from a shown browser: six sounds with row 0 selected, two brands with Acme selected, two
// products and two types. The constructor already waits for the first batch, so a test's spies
// count from a settled display.
class BrowserObserver : public ::testing::Test {
protected:
    BrowserObserver()
    {
        auto& data = model.data();
        for (int row = 0; row < 6; ++row) {
            m::device_sound_item sound;
            sound.name = "Sound " + std::to_string(row);
            data.sounds.items.push_back(sound);
        }
        data.sounds.selected_index = 0;
        data.filters.brands = {{{"Acme"}, {"Brandt"}}, 0};
        data.filters.products.items = {{"Piano", std::nullopt, std::nullopt}, {"Organ", std::nullopt, std::nullopt}};
        data.filters.types.items = {{"Keys", false}, {"Pads", false}};
        model.set_observer(observer);
        model.notify_model_changed();
        apply_batch();
    }

    // A failed ASSERT_TRUE returns from this helper alone; the test that called it goes on, marked
    // as failed.
    void apply_batch() { ASSERT_TRUE(testing::wait_for_batch(*controller)) << "a batch on the display model"; }
    m::device_sound_item& sound(int row) { return model.data().sounds.items[static_cast<std::size_t>(row)]; }

    // Declared first, so it is built before the observer and its timers and destroyed after them.
    testing::qt_application app;
    std::shared_ptr<testing::recording_display_controller> controller =
        std::make_shared<testing::recording_display_controller>();
    BrowserModel& page = *controller->model.browserModel();
    m::device_browser_model model;
    std::shared_ptr<DeviceDisplayBrowserDataObserver> observer =
        std::make_shared<DeviceDisplayBrowserDataObserver>(controller);
};

TEST_F(BrowserObserver, RowsAndTheSelectionArriveWithoutANewList)
{
    EXPECT_EQ(page.sounds()->numberOfSounds(), 6);
    EXPECT_EQ(page.brands()->selectedName(), QStringLiteral("Acme"));
    QSignalSpy reset(page.sounds(), &SoundModel::modelReset);
    // Two rows change in one batch and both must survive the merge. The focused text at the end
    // reads row 5's new name, so the row and the selection both arrived.
    sound(3).name = "Three";
    model.notify_sound_item_changed(3);
    sound(5).name = "Five";
    model.notify_sound_item_changed(5);
    model.data().sounds.selected_index = 5;
    model.notify_sound_selection_changed();
    // Outside the list: nothing read or written.
    model.notify_sound_item_changed(6);
    model.notify_sound_item_changed(-1);
    apply_batch();
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(page.sounds()->soundName(3), QStringLiteral("Three"));
    EXPECT_EQ(page.sounds()->selectedIndex(), 5);
    auto* screen = qobject_cast<ScreenViewModel*>(page.screenModel());
    EXPECT_EQ(screen->focusedItemText(), QStringLiteral("Five"));
}

TEST_F(BrowserObserver, AWholeReplacementAbsorbsTheChangesAroundIt)
{
    // A list change, then all filters: the filters carry the list along.
    QSignalSpy products(page.products(), &ProductModel::dataChanged);
    model.data().filters.types.items.push_back({"Bass", false});
    model.notify_filter_changed(browser_filters_property::types);
    model.data().filters.products.selected_index = 1;
    model.notify_filters_changed();
    apply_batch();
    EXPECT_EQ(page.types()->rowCount(), 3);
    EXPECT_EQ(page.products()->selectedName(), QStringLiteral("Organ"));
    EXPECT_EQ(products.count(), 1);

    // A whole browser, then a row: the whole browser holds the new row.
    QSignalSpy reset(page.sounds(), &SoundModel::modelReset);
    model.data().sounds.items.resize(3);
    model.notify_data_changed();
    // Row 2 is the last of the three that remain. Its change comes after the whole browser was
    // requested, and the one reset already brings the name "Late".
    sound(2).name = "Late";
    model.notify_sound_item_changed(2);
    apply_batch();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(page.sounds()->numberOfSounds(), 3);
    EXPECT_EQ(page.sounds()->soundName(2), QStringLiteral("Late"));
}

TEST_F(BrowserObserver, SingleListsAndSelectionsGoOneByOne)
{
    QSignalSpy brands(page.brands(), &BrandModel::dataChanged);
    model.data().filters.products.items.push_back({"Synth", std::nullopt, std::nullopt});
    model.notify_filter_changed(browser_filters_property::products);
    model.data().filters.brands.selected_index = 1;
    // Sends the selection without the list: the brand goes from Acme to Brandt while dataChanged
    // on the brands stays silent.
    model.notify_filter_selection_changed(browser_filters_property::brands);
    model.data().filters.favorites = true;
    model.notify_filter_changed(browser_filters_property::favorites);
    apply_batch();
    EXPECT_EQ(page.products()->count(), 3);
    EXPECT_EQ(page.brands()->selectedName(), QStringLiteral("Brandt"));
    EXPECT_TRUE(page.defaultRow()->button(5)->checked());
    // The brands' list itself was not sent again.
    EXPECT_EQ(brands.count(), 0);
}

TEST_F(BrowserObserver, SettingsComeBeforeTheDataAndAnEmptyBatchChangesNothing)
{
    QSignalSpy settings(&page, &BrowserModel::settingsChanged);
    model.settings().prehear_enabled = true;
    model.notify_settings_changed();
    model.notify_data_changed();
    EXPECT_TRUE(observer->hasPendingChanges());
    apply_batch();
    EXPECT_EQ(settings.count(), 1);
    EXPECT_TRUE(page.prehearEnabled());
    EXPECT_FALSE(observer->hasPendingChanges());

    // A flush with nothing waiting applies nothing.
    const int calls = controller->direct_calls;
    flush(*observer);
    EXPECT_EQ(controller->direct_calls, calls);
    EXPECT_EQ(settings.count(), 1);
}

TEST_F(BrowserObserver, TheOpenMenuFollowsTheFocusedFilterAlsoWhenAWholeBrowserComesInTheSameBatch)
{
    QSignalSpy menu(&page, &BrowserModel::activeMenuChanged);
    // The settings first, then the open menu, then the data.
    std::vector<std::string> applied;
    // These connections capture the local vector by reference and end with the page, not with the
    // test body, so no batch may be applied once the body has returned.
    QObject::connect(&page, &BrowserModel::settingsChanged, [&] { applied.push_back("settings"); });
    QObject::connect(&page, &BrowserModel::activeMenuChanged, [&] { applied.push_back("menu"); });
    QObject::connect(page.sounds(), &SoundModel::dataChanged, [&] { applied.push_back("data"); });
    // Sent in the order menu, settings, data; the list loses one sound so that the data step is
    // seen too. The recorded order comes from how the observer applies a batch, not from the order
    // of the notifications.
    model.set_focused_filter(3);
    model.notify_focused_filter_changed();
    model.settings().speak_preset_enabled = true;
    model.notify_settings_changed();
    model.data().sounds.items.pop_back();
    model.notify_data_changed();
    apply_batch();
    EXPECT_EQ(applied, (std::vector<std::string>{"settings", "menu", "data"}));
    EXPECT_EQ(page.activeMenu(), BrowserModel::Type);
    // The products' column and anything past it.
    model.set_focused_filter(6);
    model.notify_focused_filter_changed();
    apply_batch();
    EXPECT_EQ(page.activeMenu(), BrowserModel::Product);
    EXPECT_EQ(menu.count(), 2);
}

}  // namespace
}  // namespace vq::odr::renderer
