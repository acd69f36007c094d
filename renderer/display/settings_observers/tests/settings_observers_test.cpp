/*
 * Checks how many display jobs the settings, engine and host model observers post for their
 * notifications, and what a few of those jobs change in the view models. The fixture owns a
 * recording controller whose `updates` counter runs on through a test, so each expected number is
 * a running total. The tests read the view models straight after a notification, without waiting
 * for an event loop. Engine data is edited in place and handed to the observer again, as a real
 * change would be.
 */
#include "display/settings_observers/settings_observers.hpp"

#include "display/observers/testing/recording_display_controller.hpp"
#include "viewmodels/settings/settings_model.hpp"
#include "viewmodels/tempo/tempo_config_model.hpp"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using testing::recording_display_controller;

class SettingsObservers : public ::testing::Test {
protected:
    SingleScreenButton& sendClock()
    {
        auto* row = qobject_cast<PageButtonViewModel*>(display->model.settings()->hardwareSettingsModel()->buttonRowModel());
        return *row->defaultState()->button(HardwareSettingsModel::SendClock);
    }

    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these three
    // members stand before app and are destroyed after it.
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    std::shared_ptr<recording_display_controller> display = std::make_shared<recording_display_controller>();
    models::fluxplay_engine_model_data engines;
};

TEST_F(SettingsObservers, EverySettingsNotificationPostsOneJobWithTheWholeRecord)
{
    auto observer = std::make_shared<DeviceDisplaySettingsModelObserver>(display);
    auto settings = odr::pmx::settings::make_default_settings_model_data();
    odr::pmx::settings::settings_model::observer& asSettings = *observer;
    asSettings.model_changed(settings);
    asSettings.brightness_changed(settings);
    asSettings.active_midi_template_changed(settings);
    EXPECT_EQ(display->updates, 3);
}

TEST_F(SettingsObservers, TheEnginesMidiConfigurationShowsTheClockButton)
{
    auto observer = std::make_shared<DeviceDisplaySettingsModelObserver>(display);
    models::fluxplay_engine_model::observer& asEngine = *observer;
    engines.midi_configuration.experimental_features_enabled = true;
    engines.midi_configuration.send_midi_clock = true;
    asEngine.midi_configuration_changed(engines);
    EXPECT_TRUE(sendClock().visible());
    EXPECT_TRUE(sendClock().checked());
    // Only this flag changes and send_midi_clock stays true, so the button is seen to hide because
    // of experimental_features_enabled alone.
    engines.midi_configuration.experimental_features_enabled = false;
    asEngine.model_changed(engines);
    EXPECT_FALSE(sendClock().visible());
    // The engines' other parts: nothing.
    asEngine.scale_changed(engines);
    asEngine.arpeggiator_changed(engines);
    asEngine.focus_changed(engines);
    // One job from midi_configuration_changed and one from model_changed; the three calls above
    // add none.
    EXPECT_EQ(display->updates, 2);
}

TEST_F(SettingsObservers, EngineChangesSetTheTempoAndTheFluxplayPagesInOneJob)
{
    auto observer = std::make_shared<DeviceDisplayFluxplayEngineModelObserver>(display);
    const QString before = display->model.tempoConfigModel()->midiClockTempo();
    // The tempo must differ from the one shown at first, or the comparison with `before` proves
    // nothing.
    engines.midi_configuration.tempo = 133.0F;
    observer->model_changed(engines);
    EXPECT_EQ(display->updates, 1);
    EXPECT_NE(display->model.tempoConfigModel()->midiClockTempo(), before);
    observer->midi_configuration_changed(engines);
    observer->focus_changed(engines);
    // One job from model_changed, then one for each of the two narrower notifications.
    EXPECT_EQ(display->updates, 3);
}

TEST_F(SettingsObservers, TheHostsFluxplayModelPostsOneJobPerNotification)
{
    auto observer = std::make_shared<DeviceDisplayFluxplayModelObserver>(display);
    models::fluxplay_model model;
    model.device_owned_viewstate().focus = models::fluxplay_focus_engine::scale;
    observer->model_changed(model);
    observer->engine_state_changed(model);
    observer->device_owned_viewstate_changed(model);
    EXPECT_EQ(display->updates, 3);
}

}  // namespace
}  // namespace vq::odr::renderer
