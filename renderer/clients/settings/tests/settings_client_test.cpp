#include "clients/settings/settings_client.hpp"

#include "base/testing/log_capture.hpp"
#include "device/delegates/testing/stub_delegate_factory.hpp"
#include "device/pmx_mk3/delegates/testing/recording_led_controller.hpp"
#include "qml/screen/device_display_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace actions = client_actions;

class display_controller final : public AbstractDeviceDisplayController {
public:
    void updateDeviceModel(vq::nonnull_function<void(DeviceDisplayModel&)> change) override { change(model); }
    void withDeviceModel(const std::function<void(DeviceDisplayModel&)>& use) override { use(model); }

    DeviceDisplayModel model{std::make_shared<DeviceInfoModel>("v", "os", "fw", "K61", "SN-7"), nullptr};
};

class settings_delegate final : public abstract_settings_device_specific_delegate {
public:
    void refresh_leds() override { ++refreshes; }
    bool shift_held() const override { return false; }
    void set_ring_active(bool active) override { rings.push_back(active); }

    int refreshes = 0;
    std::vector<bool> rings;
};

class factory final : public testing::stub_delegate_factory {
public:
    std::shared_ptr<abstract_led_hardware_controller> led_hardware_controller() const override { return leds; }
    std::unique_ptr<abstract_settings_device_specific_delegate> create_settings_delegate(
        std::shared_ptr<const settings_model>, std::shared_ptr<const settings_page_view_state_model> view,
        std::shared_ptr<const text_input_model>) override
    {
        seen_view = std::move(view);
        auto made = std::make_unique<settings_delegate>();
        delegate = made.get();
        return made;
    }

    std::shared_ptr<testing::recording_led_controller> leds = std::make_shared<testing::recording_led_controller>();
    std::shared_ptr<const settings_page_view_state_model> seen_view;
    settings_delegate* delegate = nullptr;
};

class SettingsClient : public ::testing::Test {
protected:
    SettingsClient()
    {
        client.set_action_callback([this](const device_action& action) { log.push_back(fmt::format("{}", action)); });
    }

    void press(std::uint8_t button)
    {
        client.handle_client_action(actions::display_button{true, button}, true);
        client.handle_client_action(actions::display_button{false, button}, true);
    }
    settings_tab tab() const { return client.view_state().tab; }
    int shown_tab() const { return display->model.settings()->tab(); }

    testing::qt_application app;
    std::shared_ptr<display_controller> display = std::make_shared<display_controller>();
    std::shared_ptr<odr::pmx::settings::settings_model> settings =
        std::make_shared<odr::pmx::settings::settings_model>(odr::pmx::settings::make_default_settings_model_data());
    factory delegates;
    int resets = 0;
    settings_client client{display, settings, delegates, [this] {
                               ++resets;
                               return true;
                           }};
    std::vector<std::string> log;
};

TEST_F(SettingsClient, ScreenButtonsOneAndTwoWalkTheTabsOnPressOnlyAndStopAtBothEnds)
{
    EXPECT_EQ(client.name().value().view(), "settings");
    EXPECT_EQ(delegates.seen_view.get(), &client.view_state());
    const int before = delegates.delegate->refreshes;
    press(1);  // already the first tab
    EXPECT_EQ(tab(), settings_tab::hardware);
    EXPECT_EQ(delegates.delegate->refreshes, before + 2);  // press and release both refresh

    for (int i = 0; i < 7; ++i) {
        press(2);
    }
    EXPECT_EQ(tab(), settings_tab::license);
    EXPECT_EQ(shown_tab(), static_cast<int>(settings_tab::license));
    client.handle_client_action(actions::display_button{false, 1}, true);
    EXPECT_EQ(tab(), settings_tab::license);
    press(1);
    EXPECT_EQ(tab(), settings_tab::usage_data);
    EXPECT_EQ(display->model.settings()->viewState(), 4U);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(SettingsClient, ActionsReachOnlyTheFocusedClientAndTheSettingsButtonLeaves)
{
    press(2);
    client.handle_client_action(actions::display_button{true, 2}, false);
    EXPECT_EQ(tab(), settings_tab::keybed);
    client.handle_client_action(actions::button_settings{false}, true);
    client.handle_client_action(actions::button_settings{true}, false);
    EXPECT_THAT(log, IsEmpty());
    client.handle_client_action(actions::button_settings{true}, true);
    EXPECT_THAT(log, ElementsAre("release_focus settings"));

    client.focus_acquired();
    EXPECT_EQ(log.back(), "set_page settings");
    EXPECT_EQ(tab(), settings_tab::keybed);  // the tab survives the focus
}

TEST_F(SettingsClient, TheTabShownTakesTheOtherActions)
{
    settings->data().usage_data_tracking_enabled = false;
    for (int i = 0; i < 4; ++i) {
        press(2);
    }
    ASSERT_EQ(tab(), settings_tab::usage_data);
    client.handle_client_action(actions::erp_touch_event{1, true}, true);
    client.handle_client_action(actions::erp_event{1, 0.1F}, true);
    EXPECT_TRUE(settings->get_data().usage_data_tracking_enabled);

    // The Access MIDI Template tab has no handler: its encoders do nothing.
    press(1);
    press(1);
    ASSERT_EQ(tab(), settings_tab::access_midi_template);
    client.handle_client_action(actions::erp_event{1, -0.5F}, true);
    press(2);
    press(2);
    client.handle_client_action(actions::erp_touch_event{1, true}, true);
    EXPECT_TRUE(settings->get_data().usage_data_tracking_enabled);

    // General: "Reset" asks first, the second press resets.
    press(1);
    ASSERT_EQ(tab(), settings_tab::general);
    press(8);
    EXPECT_TRUE(client.view_state().reset_dialog_open);
    EXPECT_EQ(display->model.settings()->viewState(), 3U | 1U << 16U);
    press(8);
    EXPECT_EQ(resets, 1);
}

TEST_F(SettingsClient, KindsNoTabTakesAreLoggedAsUnhandled)
{
    for (int i = 0; i < 3; ++i) {
        press(2);
    }
    vq::testing::log_capture captured;
    client.handle_client_action(actions::joycoder_left_event{true}, true);
    client.handle_client_action(actions::button_midi{true}, true);
    EXPECT_THAT(captured.lines(), IsEmpty());
    client.handle_client_action(actions::button_play{true}, true);
    EXPECT_TRUE(captured.contains("Unhandled action: "));
}

TEST_F(SettingsClient, TheJoycodersSecondaryFocusOnceAndOnlyForItsDomain)
{
    const vq::symbol joycoder("joycoder");
    EXPECT_FALSE(client.handle_unfocused_action(actions::focus_events_secondary_focus_acquired{vq::symbol("midi")}));
    EXPECT_FALSE(client.handle_unfocused_action(actions::focus_events_secondary_focus_released{joycoder}));
    EXPECT_TRUE(client.handle_unfocused_action(actions::focus_events_secondary_focus_acquired{joycoder}));
    EXPECT_FALSE(client.handle_unfocused_action(actions::focus_events_secondary_focus_acquired{joycoder}));
    EXPECT_TRUE(client.handle_unfocused_action(actions::focus_events_secondary_focus_released{joycoder}));
    EXPECT_THAT(delegates.delegate->rings, ElementsAre(true, false));
    EXPECT_FALSE(client.handle_unfocused_action(actions::button_tempo{true}));
}

}  // namespace
}  // namespace vq::odr::renderer
