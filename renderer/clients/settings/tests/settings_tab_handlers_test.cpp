/*
 * Feeds button, touch and encoder events straight into the settings tab handlers and checks the
 * settings, the view state, the display model and the number of notifications. The fixture's
 * handlers share one settings model, display and view state, so a single press can be followed
 * into all of them. The display controller here applies changes at once on the calling thread, so
 * no test has to wait. Factory reset runs either as a counter or as the real function against the
 * board's files and recorded program calls.
 */
#include "clients/settings/settings_tab_handlers.hpp"

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "qml/screen/device_display_model.hpp"
#include "viewmodels/testing/qt_application.hpp"
#include "vqcore/board_root.hpp"

#include <QSignalSpy>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;

// Runs each change before the call returns, so a test can read the model right after an event.
class display_controller final : public AbstractDeviceDisplayController {
public:
    void updateDeviceModel(vq::nonnull_function<void(DeviceDisplayModel&)> change) override
    {
        ++posted;
        change(model);
    }
    void withDeviceModel(const std::function<void(DeviceDisplayModel&)>& use) override { use(model); }

    DeviceDisplayModel model{std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "SN-7"), nullptr};
    // Counts updateDeviceModel() only; withDeviceModel() leaves it alone.
    int posted = 0;
};

// `shift` is what a test feeds in, `refreshes` is what the handler causes.
class settings_delegate final : public abstract_settings_device_specific_delegate {
public:
    void refresh_leds() override { ++refreshes; }
    bool shift_held() const override { return shift; }
    void set_ring_active(bool) override {}

    bool shift = false;
    int refreshes = 0;
};

// Counts notifications whatever their content, so a redundant write to the settings would show as
// an extra change.
class settings_observer final : public odr::pmx::settings::settings_model::observer {
public:
    void model_changed(const odr::pmx::settings::settings_model_data&) override { ++changes; }
    int changes = 0;
};

class SettingsTabHandlers : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        settings->add_observer(observer);
    }

    settings_client_general_tab_event_handler general(factory_reset_function reset)
    {
        // The braced return builds the handler in the caller's variable, with no copy or move.
        return {settings, display, view, delegate, std::move(reset)};
    }

    // Sends both edges, which also shows that a release does not act again: after one press of
    // button 8 the dialog is still open and not yet confirmed.
    void press(abstract_settings_client_tab_event_handler& handler, std::uint8_t button)
    {
        handler.handle_display_button({true, button});
        handler.handle_display_button({false, button});
    }

    GeneralSettingsModel& generalTab() const { return *display->model.settings()->generalSettingsModel(); }
    LicenseModel& licenses() const { return *display->model.settings()->licenseModel(); }

    // Declared first, so the Qt application exists before the models below and is destroyed after
    // them.
    testing::qt_application app;
    std::shared_ptr<odr::pmx::settings::settings_model> settings =
        std::make_shared<odr::pmx::settings::settings_model>(odr::pmx::settings::make_default_settings_model_data());
    std::shared_ptr<display_controller> display = std::make_shared<display_controller>();
    std::shared_ptr<settings_page_view_state_model> view = std::make_shared<settings_page_view_state_model>();
    std::shared_ptr<settings_delegate> delegate = std::make_shared<settings_delegate>();
    std::shared_ptr<settings_observer> observer = std::make_shared<settings_observer>();
    int resets = 0;
    // Deletes nothing and only counts, so `resets` staying 0 proves that no reset ran.
    factory_reset_function counting_reset = [this] {
        ++resets;
        return true;
    };
};

TEST_F(SettingsTabHandlers, UsageDataStepsSwitchTheSettingOncePerCrossing)
{
    // Writing through data() notifies no observer, so the count still starts at 0.
    settings->data().usage_data_tracking_enabled = false;
    settings_client_usage_data_tab_event_handler usage(settings);
    usage.handle_touch({1, true});
    // Movements add up: 0.05 alone changes nothing, and the second 0.05 brings the total to 0.1
    // and switches the setting on. The 0.5 after that finds it on already and notifies nobody.
    usage.handle({1, 0.05F});
    EXPECT_EQ(observer->changes, 0);
    usage.handle({1, 0.05F});
    EXPECT_TRUE(settings->get_data().usage_data_tracking_enabled);
    EXPECT_EQ(observer->changes, 1);
    usage.handle({1, 0.5F});
    EXPECT_EQ(observer->changes, 1);

    usage.handle_touch({1, true});
    // The 0.5 turned past "on" need not be turned back first: after the new touch, -0.07 is enough
    // to switch off.
    usage.handle({1, -0.07F});
    EXPECT_FALSE(settings->get_data().usage_data_tracking_enabled);
    EXPECT_EQ(observer->changes, 2);
    // Encoder 2 does not belong to this setting, so even a large turn is ignored.
    usage.handle({2, 0.5F});
    EXPECT_EQ(observer->changes, 2);

    // Touching loads the setting: a step to the right of "on" changes nothing.
    settings->data().usage_data_tracking_enabled = true;
    usage.handle_touch({1, true});
    usage.handle({1, 0.1F});
    EXPECT_EQ(observer->changes, 2);
}

TEST_F(SettingsTabHandlers, LicenceEncoderOneMovesOneLicencePerEventAndEightScrolls)
{
    board().write_board_file("/usr/share/common-licenses/a/COPYING", "A");
    board().write_board_file("/usr/share/common-licenses/b/COPYING", "B");
    board().write_board_file("/usr/share/common-licenses/c/COPYING", "C");
    display->model.settings()->setViewState(static_cast<std::uint32_t>(settings_tab::license));
    ASSERT_EQ(licenses().licenseCount(), 3);

    settings_client_license_tab_event_handler license(display);
    license.handle({1, 0.3F});
    EXPECT_EQ(licenses().currentLicenseIndex(), 1);
    // The first of these events goes from index 1 to 2, the last of three licences; the second
    // stays there and does not wrap to 0.
    license.handle({1, 0.3F});
    license.handle({1, 0.3F});
    EXPECT_EQ(licenses().currentLicenseIndex(), 2);
    // The text shown is the file's content followed by two line feeds.
    EXPECT_EQ(licenses().currentLicenseText(), "C\n\n");
    license.handle({1, -0.1F});
    EXPECT_EQ(licenses().currentLicenseIndex(), 1);

    QSignalSpy scroll(&licenses(), &LicenseModel::scrollByRequested);
    // The turn of -0.02 becomes one scroll step of -1.0, while 0.005 is too small to send a
    // signal.
    license.handle({8, -0.02F});
    license.handle({8, 0.005F});
    ASSERT_EQ(scroll.count(), 1);
    EXPECT_FLOAT_EQ(scroll.at(0).at(0).toFloat(), -1.0F);
    license.handle({3, 1.0F});
    EXPECT_EQ(scroll.count(), 1);
}

TEST_F(SettingsTabHandlers, GeneralResetDialogShownAndCancelledDeletesNothing)
{
    auto handler = general(counting_reset);
    press(handler, 8);
    EXPECT_TRUE(view->reset_dialog_open);
    EXPECT_TRUE(generalTab().factoryResetDialog()->showing());
    // Button 7 cancels, and both the view state and the dialog on the display must follow.
    press(handler, 7);
    EXPECT_FALSE(view->reset_dialog_open);
    EXPECT_FALSE(generalTab().factoryResetDialog()->showing());
    EXPECT_EQ(resets, 0);

    // Cancel with no dialog is ignored, no light refresh on the press.
    const int refreshes = delegate->refreshes;
    // Called directly instead of through press(), so that the comparison covers the pressed edge
    // alone.
    handler.handle_display_button({true, 7});
    EXPECT_EQ(delegate->refreshes, refreshes);
    handler.handle_display_button({true, 4});
    EXPECT_EQ(delegate->refreshes, refreshes);
}

TEST_F(SettingsTabHandlers, GeneralExperimentalFeaturesOnOnlyThroughTheDialogOffAtOnce)
{
    auto handler = general(counting_reset);
    // Without shift, button 6 does not open the dialog.
    press(handler, 6);
    EXPECT_FALSE(view->experimental_dialog_open);

    delegate->shift = true;
    press(handler, 6);
    EXPECT_TRUE(view->experimental_dialog_open);
    EXPECT_EQ(generalTab().dialog(), generalTab().experimentalFeaturesDialog());
    EXPECT_FALSE(settings->get_data().experimental_features_enabled);

    // Scrolling still works under this dialog.
    QSignalSpy scroll(&generalTab(), &GeneralSettingsModel::scrollByRequested);
    handler.handle({8, 0.02F});
    EXPECT_EQ(scroll.count(), 1);

    delegate->shift = false;
    // Button 8 confirms whichever dialog is open, here without shift. It must not reach the
    // factory reset, which the check of `resets` at the end confirms.
    press(handler, 8);
    EXPECT_TRUE(settings->get_data().experimental_features_enabled);
    EXPECT_FALSE(view->experimental_dialog_open);
    EXPECT_EQ(observer->changes, 1);

    delegate->shift = true;
    // An unchanged count proves that switching off sends nothing to the display, so no dialog can
    // have flashed up.
    const int posted = display->posted;
    press(handler, 6);
    EXPECT_FALSE(settings->get_data().experimental_features_enabled);
    EXPECT_FALSE(view->experimental_dialog_open);
    EXPECT_EQ(observer->changes, 2);
    EXPECT_EQ(display->posted, posted);
    EXPECT_EQ(resets, 0);
}

TEST_F(SettingsTabHandlers, GeneralScrollIsBlockedByTheResetDialogAndMovesOneStepPerEvent)
{
    auto handler = general(counting_reset);
    QSignalSpy scroll(&generalTab(), &GeneralSettingsModel::scrollByRequested);
    // The step is 1.0 whatever the size of the turn.
    handler.handle({8, 0.07F});
    ASSERT_EQ(scroll.count(), 1);
    EXPECT_FLOAT_EQ(scroll.at(0).at(0).toFloat(), 1.0F);
    // Unlike the experimental features dialog, an open reset dialog swallows the same scroll
    // event.
    press(handler, 8);
    handler.handle({8, 0.07F});
    EXPECT_EQ(scroll.count(), 1);
}

TEST_F(SettingsTabHandlers, FactoryResetDeletesTheRegistryAndRebootsOnce)
{
    board().write_board_file("/vq/registry/UserData.msgpack", "x");
    board().write_board_file("/vq/registry/PedalCalibration.msgpack", "x");
    auto handler = general(reset_and_reboot);
    press(handler, 8);
    // The first press only asks; no program may have been started yet.
    EXPECT_THAT(board().fake_program_calls(), ElementsAre());
    press(handler, 8);
    EXPECT_FALSE(std::filesystem::exists(os::board_path("/vq/registry/UserData.msgpack")));
    EXPECT_FALSE(std::filesystem::exists(os::board_path("/vq/registry/PedalCalibration.msgpack")));
    // ElementsAre demands exactly this one call, so a second reboot would fail here.
    EXPECT_THAT(board().fake_program_calls(), ElementsAre("systemctl reboot"));
    EXPECT_FALSE(view->reset_dialog_open);
    EXPECT_FALSE(generalTab().factoryResetDialog()->showing());
    EXPECT_EQ(observer->changes, 0);
}

TEST_F(SettingsTabHandlers, AFailedRebootPutsTheDeviceDefaultsIntoTheSettings)
{
    // Makes the fake systemctl exit with 1, which the reset takes as a failed reboot.
    board().script_exit_codes("systemctl", {1});
    // Set through data(), so the single change counted below comes from the return to the
    // defaults.
    settings->data().led_brightness = 0.2F;
    settings->data().experimental_features_enabled = true;
    auto handler = general(reset_and_reboot);
    // Created before the presses, as the message is logged during the second one.
    vq::testing::log_capture log;
    press(handler, 8);
    press(handler, 8);
    EXPECT_EQ(settings->get_data(), odr::pmx::settings::make_default_settings_model_data());
    EXPECT_EQ(observer->changes, 1);
    EXPECT_FALSE(view->reset_dialog_open);
    EXPECT_THAT(log.lines(), ::testing::Contains("error: Factory reset: the reboot failed; the device defaults are in effect"));
}

TEST(SettingsViewState, PacksTheTabAndTheThreeDialogsIntoBytes)
{
    settings_page_view_state_model view;
    view.tab = settings_tab::general;
    view.reset_dialog_open = true;
    // The lowest byte holds the tab, 3 for general, and the third byte the reset dialog. The other
    // two dialogs fill the remaining bytes, giving 0x01010103 with all three open.
    EXPECT_EQ(pack_settings_view_state(view), 0x00010003U);
    view.restart_dialog_open = true;
    view.experimental_dialog_open = true;
    EXPECT_EQ(pack_settings_view_state(view), 0x01010103U);
}

}  // namespace
}  // namespace vq::odr::renderer
