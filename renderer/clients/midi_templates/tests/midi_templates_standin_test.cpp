#include "app/testing/screen_probes.hpp"
#include "app/testing/shown_screen.hpp"
#include "app/testing/standin_application.hpp"
#include "app/testing/waiting.hpp"
#include "board/templates/template_reports.hpp"
#include "clients/midi_templates/midi_templates_client.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

// The MIDI templates page in the renderer as the stand-in runs it: the
// coprocessor simulator's buttons open it and edit the active template; the
// simulator receives the template and the page's lights, the pedal
// calibration steps, and the template is still there after a restart.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
namespace reports = vq::stm32mp1::pmx_mk3;

constexpr unsigned browser_button = 32;
constexpr unsigned joycoder_down = 28;
constexpr unsigned joycoder_push = 29;
constexpr unsigned joycoder_right = 31;
// Screen buttons 1 to 4 are buttons 20 to 23, screen buttons 5 to 8 buttons
// 16 to 19.
constexpr unsigned display_button_2 = 21;
constexpr unsigned display_button_6 = 17;
constexpr unsigned display_button_7 = 18;
constexpr unsigned display_button_8 = 19;
constexpr int browser_page = 6;
constexpr int editor_page = 7;
// LED of screen button 7, dim white while it can rename the control.
constexpr std::uint8_t rename_led = 21;
constexpr std::uint8_t white_dim = 31 * 4;

class MidiTemplatesPage : public testing::standin_application_test {
protected:
    // Runs on the Event thread and waits for it.
    void onEventThread(const std::function<void()>& job)
    {
        std::promise<void> done;
        application->dispatchOnEventThread([&] {
            job();
            done.set_value();
        });
        ASSERT_EQ(done.get_future().wait_for(5s), std::future_status::ready);
    }
    // Waits for an output report after the first `seen` that `matches`.
    bool reportArrives(std::size_t seen, const std::function<bool(const std::vector<std::uint8_t>&)>& matches)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            const auto sent = simulated->coprocessor().hid_output_reports();
            for (std::size_t i = seen; i < sent.size(); ++i) {
                if (matches(sent[i])) {
                    return true;
                }
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    std::size_t reportsSent() { return simulated->coprocessor().hid_output_reports().size(); }
    // The template browser's way into the editor.
    void openEditor()
    {
        onEventThread([&] {
            const auto client = std::dynamic_pointer_cast<midi_templates_client>(
                application->clientManager().focusSwitcher().find_client(midi_templates_client::client_name()));
            ASSERT_TRUE(client);
            client->open_editor();
        });
    }
};

TEST_F(MidiTemplatesPage, AJoycoderPushAssignsAKnobThatTheCoprocessorReceivesAndTheFileKeeps)
{
    press_shifted(browser_button);
    ASSERT_TRUE(testing::process_events_until([&] { return page() == browser_page; }));
    openEditor();
    ASSERT_TRUE(testing::process_events_until([&] { return page() == editor_page; }));

    // A new, empty page after the first, then its first knob.
    press_shifted(display_button_6);
    press(joycoder_down);
    const std::size_t seen = reportsSent();
    press(joycoder_push);
    EXPECT_TRUE(reportArrives(seen, [](const std::vector<std::uint8_t>& report) {
        // Knob 1 of page 2 (index 1): a control change 0 on channel 1.
        return report.size() == reports::page_report{}.size() && report[0] == reports::page_report_id &&
               report[203] == 1 && report[97] == 3 && report[98] == 0 && report[99] == 0;
    }));
    EXPECT_TRUE(reportArrives(seen, [](const std::vector<std::uint8_t>& report) {
        return report.size() == 43 && report[0] == 0x80 && report[1 + rename_led] == white_dim;
    }));
    // The screen names the new knob.
    EXPECT_TRUE(testing::process_events_until([] {
        QQuickWindow* window = testing::shown_window();
        return window != nullptr && ::testing::Value(testing::visible_texts(*window), ::testing::Contains("CC 0"));
    }));

    // The settings file keeps the template for the next start.
    stopApplication();
    simulated.reset();
    standin::write_board_files();
    simulated = std::make_unique<standin::simulated_board>();
    startApplication();
    onEventThread([&] {
        const auto& active = application->settingsModel().get_data().get_active_midi_template();
        ASSERT_EQ(active.pages.size(), 3U);
        EXPECT_FALSE(active.pages[1].buttons);
        ASSERT_TRUE(active.pages[1].knobs[0]);
        EXPECT_EQ(active.pages[1].knobs[0]->label, "CC 0");
    });
}

TEST_F(MidiTemplatesPage, ThePedalCalibrationStepsReachTheCoprocessor)
{
    press_shifted(browser_button);
    ASSERT_TRUE(testing::process_events_until([&] { return page() == browser_page; }));
    openEditor();
    ASSERT_TRUE(testing::process_events_until([&] { return page() == editor_page; }));
    press(display_button_2);
    // The default template's expression pedal is continuous.
    press(joycoder_right);
    const std::size_t seen = reportsSent();
    press(display_button_7);
    for (int step = 0; step < 3; ++step) {
        press(display_button_8);
    }
    for (const std::uint8_t command : {0x11, 0x13, 21}) {
        EXPECT_TRUE(reportArrives(seen, [command](const std::vector<std::uint8_t>& report) {
            return report.size() >= 4 && report[0] == reports::command_report_id && report[1] == command &&
                   report[2] == 1 && report[3] == reports::config_item_pedal;
        })) << int(command);
    }
}

}  // namespace
}  // namespace vq::odr::renderer
