#include "app/testing/midi_handled.hpp"
#include "app/testing/midi_stream.hpp"
#include "app/testing/standin_application.hpp"
#include "app/testing/waiting.hpp"
#include "board/templates/template_reports.hpp"
#include "viewmodels/erp/midi_erp_parameter_value.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

// The renderer as the stand-in runs it without a host: the keyboard plays
// the active MIDI template on the standalone MIDI page, whose knobs follow
// the MIDI that reaches it and whose page buttons tell the coprocessor the
// template page its controls play. Only the page shown gets screen updates:
// the MIDI template pages are filled when they are opened.
namespace vq::odr::renderer {
namespace {

using testing::midi_stream;
using namespace std::chrono_literals;

constexpr unsigned page_right_button = 0;
constexpr unsigned page_left_button = 1;
constexpr int midi_parameter_page = 4;
constexpr int settings_page = 5;
constexpr int midi_template_browser_page = 6;
constexpr unsigned midi_button = 6;
constexpr unsigned browser_button = 32;

class StandaloneMidiPage : public testing::standin_application_test {
protected:
    StandaloneMIDIViewModel& midi() { return *application->displayRenderer().deviceDisplayModel().midiModel(); }
    int knob(int index)
    {
        const auto* value = qobject_cast<MidiERPParameterValue*>(midi().parameters()->parameter(index)->value());
        return value ? value->midiValue() : -1;
    }
    bool coprocessor_told_page(std::uint8_t page)
    {
        const auto reports = simulated->coprocessor().hid_output_reports();
        return std::ranges::any_of(reports, [page](const std::vector<std::uint8_t>& report) {
            return report.size() >= 2 && report[0] == vq::stm32mp1::pmx_mk3::midi_page_report_id && report[1] == page;
        });
    }
    void waitForTheStandaloneMidiPage()
    {
        // Without a host the standalone MIDI client takes the focus at start.
        ASSERT_TRUE(testing::process_events_until([&] { return page() == midi_parameter_page; }));
        ASSERT_TRUE(testing::process_events_until([&] { return midi().name() == "Default MIDI Template"; }));
    }
};

TEST_F(StandaloneMidiPage, AControlChangeOnTheControlsGroupMovesItsKnobAndPageRightMovesThePage)
{
    waitForTheStandaloneMidiPage();
    EXPECT_EQ(knob(0), 0);

    // The first knob of the default template sends controller 14 on channel
    // 1; its own output comes back on group 4.
    ASSERT_TRUE(simulated->coprocessor().send_midi(midi_stream({{{0x24B00E55, 0, 0, 0}}})));
    ASSERT_TRUE(testing::process_events_until([&] { return knob(0) == 0x55; }));
    // The same controller on channel 2 belongs to no knob.
    ASSERT_TRUE(simulated->coprocessor().send_midi(midi_stream({{{0x24B10E10, 0, 0, 0}}})));

    press(page_right_button);
    ASSERT_TRUE(testing::process_events_until([&] { return midi().parameters()->currentPage() == 1; }));
    ASSERT_TRUE(testing::process_events_until([&] { return coprocessor_told_page(1); }));
    // Back on the first page the knob still shows what arrived.
    press(page_left_button);
    ASSERT_TRUE(testing::process_events_until([&] { return midi().parameters()->currentPage() == 0; }));
    EXPECT_EQ(knob(0), 0x55);
}

// The client keeps following the MIDI while the settings page is shown, but
// its knobs reach the screen only once their page is shown again.
TEST_F(StandaloneMidiPage, ItsKnobsReachTheScreenOnlyWhileItsPageIsShown)
{
    waitForTheStandaloneMidiPage();
    press_shifted(midi_button);
    ASSERT_TRUE(testing::process_events_until([&] { return page() == settings_page; }));

    // A stream of the first knob's controller, 14 on channel 1.
    std::vector<midi::universal_packet> turns;
    for (std::uint32_t value = 1; value <= 0x55; ++value) {
        turns.push_back({{0x24B00E00U | value, 0, 0, 0}});
    }
    ASSERT_TRUE(simulated->coprocessor().send_midi(midi_stream(turns)));
    ASSERT_TRUE(testing::midi_handled(simulated->coprocessor(), 0));
    ASSERT_TRUE(testing::event_thread_caught_up(*application));
    // What the GUI thread still has queued runs meanwhile.
    EXPECT_FALSE(testing::process_events_until([] { return false; }, 300ms));
    EXPECT_EQ(knob(0), 0);

    press_shifted(midi_button);
    ASSERT_TRUE(testing::process_events_until([&] { return page() == midi_parameter_page; }));
    EXPECT_TRUE(testing::process_events_until([&] { return knob(0) == 0x55; }));
}

// One stream of the first knob's controller across two page switches: the
// values reach the screen while the page is shown, none while the settings
// page is, and the last one once the page is back.
TEST_F(StandaloneMidiPage, APageSwitchUnderAStreamOfKnobChangesLeavesTheScreensKnobWhereItWas)
{
    waitForTheStandaloneMidiPage();
    const auto turnTo = [&](std::uint32_t from, std::uint32_t to) {
        std::vector<midi::universal_packet> turns;
        for (std::uint32_t value = from; value <= to; ++value) {
            turns.push_back({{0x24B00E00U | value, 0, 0, 0}});
        }
        ASSERT_TRUE(simulated->coprocessor().send_midi(midi_stream(turns)));
    };
    turnTo(1, 0x30);
    ASSERT_TRUE(testing::process_events_until([&] { return knob(0) == 0x30; }));
    turnTo(0x31, 0x40);
    press_shifted(midi_button);
    turnTo(0x41, 0x50);
    ASSERT_TRUE(testing::process_events_until([&] { return page() == settings_page; }));
    ASSERT_TRUE(testing::midi_handled(simulated->coprocessor(), 0));
    ASSERT_TRUE(testing::event_thread_caught_up(*application));
    EXPECT_FALSE(testing::process_events_until([] { return false; }, 300ms));
    const int left = knob(0);
    EXPECT_GE(left, 0x30);
    const std::size_t back = simulated->coprocessor().midi_packets().size();
    turnTo(0x51, 0x60);
    ASSERT_TRUE(testing::midi_handled(simulated->coprocessor(), back));
    ASSERT_TRUE(testing::event_thread_caught_up(*application));
    EXPECT_FALSE(testing::process_events_until([] { return false; }, 300ms));
    EXPECT_EQ(knob(0), left);

    press_shifted(midi_button);
    ASSERT_TRUE(testing::process_events_until([&] { return page() == midi_parameter_page; }));
    EXPECT_TRUE(testing::process_events_until([&] { return knob(0) == 0x60; }));
}

TEST_F(StandaloneMidiPage, TheTemplateBrowserIsFilledWhenItIsOpened)
{
    waitForTheStandaloneMidiPage();
    const MidiTemplateListModel& templates =
        *application->displayRenderer().deviceDisplayModel().midiTemplateBrowser()->midiTemplates();
    // The settings announced at start reach no page that is not shown.
    ASSERT_TRUE(testing::event_thread_caught_up(*application));
    EXPECT_FALSE(testing::process_events_until([] { return false; }, 300ms));
    EXPECT_EQ(templates.numberOfMidiTemplates(), 0);

    press_shifted(browser_button);
    ASSERT_TRUE(testing::process_events_until([&] { return page() == midi_template_browser_page; }));
    EXPECT_TRUE(testing::process_events_until([&] { return templates.numberOfMidiTemplates() == 1; }));
    EXPECT_EQ(templates.selectedTemplateName(), QStringLiteral("Default MIDI Template"));
}

}  // namespace
}  // namespace vq::odr::renderer
