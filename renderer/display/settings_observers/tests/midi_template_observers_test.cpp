/*
 * Checks that the two template observers bring the settings record to their own page and leave the
 * other page alone. Most tests notify an observer directly and read the view models straight
 * afterwards, through a recording controller that also counts the updates. One test replaces it
 * with a controller that holds the jobs back, to show that a job carries the record of its own
 * notification.
 */
#include "display/settings_observers/midi_template_observers.hpp"

#include "display/observers/testing/recording_display_controller.hpp"
#include "display/settings_observers/settings_observers.hpp"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using odr::pmx::settings::settings_model_data;
using testing::recording_display_controller;

// The default settings with a second template.
settings_model_data two_templates()
{
    settings_model_data settings = odr::pmx::settings::make_default_settings_model_data();
    // A copy of an existing template is complete; only the name has to differ, because the record
    // refers to its active template by name.
    settings.midi_templates.push_back(settings.midi_templates.front());
    settings.midi_templates.back().template_name = "Second";
    return settings;
}

class MidiTemplateObservers : public ::testing::Test {
protected:
    // Reads the controller's own model without running an event loop, so the tests rely on the
    // update having been applied when the notification returns.
    const MidiTemplateListModel& list() const { return *display->model.midiTemplateBrowser()->midiTemplates(); }
    QString editedName() const { return display->model.midiTemplateEditor()->templateName(); }

    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    std::shared_ptr<recording_display_controller> display = std::make_shared<recording_display_controller>();
    // Built anew for each test, so a test may rename templates or switch the active one freely.
    settings_model_data settings = two_templates();
};

TEST_F(MidiTemplateObservers, TheBrowserObserverListsTheTemplatesAndLeavesTheEditorAlone)
{
    DeviceDisplayMidiTemplateBrowserObserver observer(display);
    observer.model_changed(settings);
    EXPECT_EQ(display->updates, 1);
    EXPECT_EQ(list().numberOfMidiTemplates(), static_cast<int>(settings.midi_templates.size()));
    EXPECT_EQ(list().activeIndex(), static_cast<int>(*settings.get_active_midi_template_index()));
    // An empty name means that the editor's view model has received no record.
    EXPECT_TRUE(editedName().isEmpty());
}

TEST_F(MidiTemplateObservers, TheEditorObserverShowsTheActiveTemplateAndLeavesTheBrowserAlone)
{
    // Activates the entry at index 1, so an editor that simply showed the first template would
    // fail.
    settings.active_midi_template = settings.midi_templates.at(1).template_name;
    DeviceDisplayMidiTemplateEditorObserver observer(display);
    observer.model_changed(settings);
    EXPECT_EQ(display->updates, 1);
    EXPECT_EQ(editedName().toStdString(), settings.midi_templates.at(1).template_name);
    EXPECT_EQ(list().numberOfMidiTemplates(), 0);
}

// A new active template, and any other settings notification through the
// interface's defaults, refresh each page with the whole record.
TEST_F(MidiTemplateObservers, EverySettingsNotificationRefreshesBothTemplatePages)
{
    auto browser = std::make_shared<DeviceDisplayMidiTemplateBrowserObserver>(display);
    auto editor = std::make_shared<DeviceDisplayMidiTemplateEditorObserver>(display);
    const std::vector<std::shared_ptr<odr::pmx::settings::settings_model::observer>> observers{browser, editor};
    // Index 1 comes first and 0 second, so the last round has to move the selection back and
    // cannot pass on a value left standing.
    for (const std::size_t active : {std::size_t{1}, std::size_t{0}}) {
        settings.active_midi_template = settings.midi_templates.at(active).template_name;
        for (const auto& observer : observers) {
            observer->active_midi_template_changed(settings);
        }
        EXPECT_EQ(list().activeIndex(), static_cast<int>(active));
        EXPECT_EQ(editedName().toStdString(), settings.active_midi_template);
    }
    // The entry and the active name change together; with only one of them renamed, the active
    // name would match no template.
    settings.midi_templates.at(0).template_name = "Renamed";
    settings.active_midi_template = "Renamed";
    for (const auto& observer : observers) {
        // Neither observer overrides this notification, so it reaches model_changed by way of the
        // interface.
        observer->brightness_changed(settings);
    }
    EXPECT_EQ(editedName(), QStringLiteral("Renamed"));
    EXPECT_EQ(list().selectedTemplateName(), QStringLiteral("Renamed"));
    // Two rounds with two observers make 4 updates, and the brightness notification adds one for
    // each observer: 6.
    EXPECT_EQ(display->updates, 6);
}

// The jobs wait until the GUI thread runs them: each applies the record as
// it was when the model notified.
TEST_F(MidiTemplateObservers, AJobAppliesTheRecordOfItsNotification)
{
    // Stores the jobs instead of running them, standing in for a GUI thread that is still busy
    // when the model changes again.
    class deferring_controller final : public AbstractDeviceDisplayController {
    public:
        void updateDeviceModel(vq::nonnull_function<void(DeviceDisplayModel&)> change) override
        {
            jobs.push_back(std::move(change));
        }
        void withDeviceModel(const std::function<void(DeviceDisplayModel&)>& use) override { use(model); }

        DeviceDisplayModel model{std::make_shared<DeviceInfoModel>("1.0", "os", "fw", "K61", "serial")};
        std::vector<vq::nonnull_function<void(DeviceDisplayModel&)>> jobs;
    };
    auto deferred = std::make_shared<deferring_controller>();
    DeviceDisplayMidiTemplateBrowserObserver browser(deferred);
    DeviceDisplayMidiTemplateEditorObserver editor(deferred);
    // A copy of the name, taken before the record is altered below.
    const std::string notified = settings.active_midi_template;
    browser.active_midi_template_changed(settings);
    editor.active_midi_template_changed(settings);
    // Altered after the notifications but before the jobs run: a job that merely referred to the
    // settings would now show the new name.
    settings.midi_templates.front().template_name = notified + " renamed";
    settings.active_midi_template = notified + " renamed";
    for (auto& job : deferred->jobs) {
        job(deferred->model);
    }
    // Both pages show the old name, which only the copies inside the jobs still hold.
    EXPECT_EQ(deferred->model.midiTemplateBrowser()->midiTemplates()->selectedTemplateName().toStdString(), notified);
    EXPECT_EQ(deferred->model.midiTemplateEditor()->templateName().toStdString(), notified);
}

// The settings page's observer shows the settings only.
TEST_F(MidiTemplateObservers, TheSettingsObserverLeavesTheTemplatePagesAlone)
{
    DeviceDisplaySettingsModelObserver observer(display);
    observer.model_changed(settings);
    EXPECT_EQ(list().numberOfMidiTemplates(), 0);
    EXPECT_TRUE(editedName().isEmpty());
}

}  // namespace
}  // namespace vq::odr::renderer
