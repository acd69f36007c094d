/*
 * Runs the settings page inside a complete RendererApplication on a simulated board. The fixture
 * writes the board files, starts the simulation and then the application, and takes the two down
 * in reverse order. Button presses go to the tab handler on the Event thread, while the test
 * thread reads the page's models, the files under the board root and the recorded program calls.
 * Display changes may arrive later than the press, so the tests process events until a dialog
 * shows or hides.
 */
#include "app/application/renderer_application.hpp"
#include "app/standin/simulated_board.hpp"
#include "app/testing/waiting.hpp"
#include "base/os/testing/board_test.hpp"
#include "board/versions/version_files.hpp"
#include "clients/settings/settings_tab_handlers.hpp"
#include "vqcore/board_root.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class no_delegate final : public abstract_settings_device_specific_delegate {
public:
    void refresh_leds() override {}
    bool shift_held() const override { return false; }
    void set_ring_active(bool) override {}
};

// The running renderer on the simulated board: its settings page and the
// General tab's handler with the application's settings and display.
class SettingsPageStandIn : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        standin::write_board_files();
        simulated = std::make_unique<standin::simulated_board>();
        // The version check is an argument of emplace, so it runs with the board files written and
        // the simulation up.
        application.emplace(chooseStartPath(vq::stm32mp1::check_firmware_versions()), argc, argv);
    }
    void TearDown() override
    {
        // The application goes first, so the simulated board outlives it.
        application.reset();
        simulated.reset();
    }

    SettingsModel& settingsPage() { return *application->displayRenderer().deviceDisplayModel().settings(); }

    // Runs on the Event thread and waits for it.
    void onEventThread(const std::function<void()>& job)
    {
        std::promise<void> done;
        application->dispatchOnEventThread([&] {
            job();
            done.set_value();
        });
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_EQ(done.get_future().wait_for(5s), std::future_status::ready);
    }

    std::unique_ptr<standin::simulated_board> simulated;
    // Declared before the application, so these are destroyed after it.
    int argc = 1;
    char name[8] = "vq-tarn";
    char* argv[2] = {name, nullptr};
    std::optional<RendererApplication> application;
};

TEST_F(SettingsPageStandIn, TheGeneralTabShowsTheBoardsSerialAndVersions)
{
    // A bare tab value leaves the upper bytes zero, which means no dialog is open.
    settingsPage().setViewState(static_cast<std::uint32_t>(settings_tab::general));
    const QString info = settingsPage().generalSettingsModel()->deviceGeneralInfo();
    EXPECT_THAT(info.toStdString(), HasSubstr("Serial Number: K61SI-MULAT-EDBOA-RD000-00001\n"));
    EXPECT_THAT(info.toStdString(), HasSubstr("OS Version: " + std::string(standin::lumeros_version) + "\n"));
    EXPECT_EQ(settingsPage().generalSettingsModel()->currentHardwareParam()->valueString(),
              application->deviceInfo().hardwareModel());
}

TEST_F(SettingsPageStandIn, AFactoryResetDeletesTheRegistryAndRebootsThroughSystemctl)
{
    board().write_board_file("/vq/registry/PedalCalibration.msgpack", "x");
    board().write_board_file("/vq/registry/PlayAssistData.msgpack", "x");
    // The application keeps ownership of the controller, hence the deleter that does nothing.
    std::shared_ptr<AbstractDeviceDisplayController> display(&application->displayController(),
                                                             [](AbstractDeviceDisplayController*) {});
    // No reset function is passed, so the constructor's default does the deleting and rebooting.
    settings_client_general_tab_event_handler general(application->deviceSettings().settings_model(), display,
                                                      std::make_shared<settings_page_view_state_model>(),
                                                      std::make_shared<no_delegate>());
    onEventThread([&] { general.handle_display_button({true, 8}); });
    EXPECT_TRUE(testing::process_events_until(
        [&] { return settingsPage().generalSettingsModel()->factoryResetDialog()->showing(); }));
    EXPECT_THAT(board().fake_program_calls(), ::testing::Not(::testing::Contains("systemctl reboot")));

    // The second press confirms. The helper returns after the handler has finished, so files and
    // program calls can be checked without waiting.
    onEventThread([&] { general.handle_display_button({true, 8}); });
    EXPECT_FALSE(std::filesystem::exists(os::board_path("/vq/registry/PedalCalibration.msgpack")));
    EXPECT_FALSE(std::filesystem::exists(os::board_path("/vq/registry/PlayAssistData.msgpack")));
    EXPECT_THAT(board().fake_program_calls(), ::testing::Contains("systemctl reboot"));
    EXPECT_TRUE(testing::process_events_until(
        [&] { return !settingsPage().generalSettingsModel()->factoryResetDialog()->showing(); }));
}

}  // namespace
}  // namespace vq::odr::renderer
