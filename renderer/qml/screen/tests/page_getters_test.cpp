/*
 * Asks the page view models for their four optional parts and compares the nulls with a table,
 * then deletes parts that a page holds and asks again. All pages but the bare base come from one
 * DeviceDisplayModel built by the fixture, so no QML is loaded. Each getter is called through a
 * function, which lets the same question be repeated after a deletion.
 */
#include "qml/screen/device_display_model.hpp"
#include "viewmodels/settings/general_settings_model.hpp"
#include "viewmodels/settings/hardware_settings_model.hpp"
#include "viewmodels/settings/keybed_settings_model.hpp"
#include "viewmodels/settings/license_model.hpp"
#include "viewmodels/settings/settings_tabs.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What each page answers when the screen asks for its button row, encoder
// row, dialog and screen-reader model: null where the page has none, and
// null again once a row it holds is gone.
namespace vq::odr::renderer {
namespace {

// One bit for each getter, so the nulls of a page add up to one number: tempo, with no encoder row
// and no dialog, is 2 | 4 = 6.
enum getter : unsigned { button_row = 1U, erp_row = 2U, dialog = 4U, screen = 8U };

struct getters_case {
    const char* page;
    // The fixed return type lets lambdas that return different page classes share one table, each
    // pointer being converted to the base.
    std::function<AbstractPageViewModel*(DeviceDisplayModel&)> model;
    // The getters that answer null.
    unsigned null;
};

class PageGetters : public ::testing::Test {
protected:
    DeviceDisplayModel model{std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "serial")};
};

TEST_F(PageGetters, EachPageAnswersNullExactlyForWhatItHasNot)
{
    AbstractPageViewModel base;
    const std::vector<getters_case> cases{
        {"the base", [&](DeviceDisplayModel&) { return &base; }, button_row | erp_row | dialog | screen},
        {"mixer", [](DeviceDisplayModel& m) { return m.mixerModel(); }, dialog},
        {"browser", [](DeviceDisplayModel& m) { return m.browserModel(); }, dialog},
        {"settings", [](DeviceDisplayModel& m) { return m.settings(); }, screen},
        {"general", [](DeviceDisplayModel& m) { return m.settings()->generalSettingsModel(); }, screen},
        {"hardware", [](DeviceDisplayModel& m) { return m.settings()->hardwareSettingsModel(); }, screen},
        {"keybed", [](DeviceDisplayModel& m) { return m.settings()->keybedSettingsModel(); }, dialog | screen},
        {"licences", [](DeviceDisplayModel& m) { return m.settings()->licenseModel(); }, dialog | screen},
        {"usage data", [](DeviceDisplayModel& m) { return m.settings()->usageDataModel(); }, dialog | screen},
        {"Fluxplay", [](DeviceDisplayModel& m) { return m.fluxplayModel(); }, dialog | screen},
        {"parameters", [](DeviceDisplayModel& m) { return m.parameterPageModel(); }, dialog | screen},
        {"standalone MIDI", [](DeviceDisplayModel& m) { return m.midiModel(); }, dialog | screen},
        {"tempo", [](DeviceDisplayModel& m) { return m.tempoConfigModel(); }, erp_row | dialog},
        {"text input", [](DeviceDisplayModel& m) { return m.textInput(); }, erp_row | dialog},
        {"MIDI template tab", [](DeviceDisplayModel& m) { return m.settings()->accessMidiTemplateModel(); },
         erp_row | dialog | screen},
        {"notifications", [](DeviceDisplayModel& m) { return m.notifications(); }, button_row | erp_row | screen},
        {"touch strip and wheels",
         [](DeviceDisplayModel& m) { return m.midiTemplateEditor()->touchstripWheelsSettingsModel(); },
         button_row | dialog},
        {"key zones", [](DeviceDisplayModel& m) { return m.midiTemplateEditor()->keyzonesSettingsModel(); }, dialog},
        {"template general", [](DeviceDisplayModel& m) { return m.midiTemplateEditor()->generalTemplateSettingsModel(); },
         button_row | dialog | screen},
    };
    for (const auto& test : cases) {
        AbstractPageViewModel* page = test.model(model);
        ASSERT_NE(page, nullptr) << test.page;
        // Built from what the page really answers and compared for equality, so an unexpected part
        // fails as surely as a missing one. The mixer lacks just its dialog and must give 4.
        const unsigned null = (page->buttonRowModel() == nullptr ? button_row : 0U) |
                              (page->erpRowModel() == nullptr ? erp_row : 0U) |
                              (page->dialog() == nullptr ? dialog : 0U) |
                              (page->screenModel() == nullptr ? screen : 0U);
        EXPECT_EQ(null, test.null) << test.page;
    }
}

TEST_F(PageGetters, ARowOrScreenModelThatIsGoneIsAnsweredAsNull)
{
    // Functions instead of stored pointers, because a pointer taken before the delete would say
    // nothing about what the page answers afterwards. Every entry needs an object of its own: one
    // shared with an earlier entry would already be null at the assertion.
    const std::vector<std::function<QObject*()>> held{
        [&] { return model.settings()->licenseModel()->buttonRowModel(); },
        [&] { return model.settings()->licenseModel()->erpRowModel(); },
        [&] { return model.settings()->usageDataModel()->buttonRowModel(); },
        [&] { return model.settings()->usageDataModel()->erpRowModel(); },
        [&] { return model.tempoConfigModel()->buttonRowModel(); },
        [&] { return model.tempoConfigModel()->screenModel(); },
        [&] { return model.fluxplayModel()->buttonRowModel(); },
    };
    for (std::size_t index = 0; index < held.size(); ++index) {
        QObject* row = held[index]();
        ASSERT_NE(row, nullptr) << index;
        // Deletes the object behind the page's back. The page has to notice, since returning the
        // old address would hand the screen a dangling pointer; the model itself is destroyed
        // later with these parts already gone.
        delete row;
        EXPECT_EQ(held[index](), nullptr) << index;
    }
}

}  // namespace
}  // namespace vq::odr::renderer
