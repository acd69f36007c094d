#include "app/testing/standin_application.hpp"
#include "app/testing/waiting.hpp"
#include "base/midi/universal_packet.hpp"

#include <gtest/gtest.h>

#include <thread>

// The renderer as the stand-in runs it: the Settings and Tempo buttons of
// the coprocessor simulator open their pages, the settings page walks its
// tabs, switches experimental features on and the MIDI clock with them, and
// taps of the Tempo button set the keyboard's tempo. The screen has the
// on-screen keyboard.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;

constexpr unsigned midi_button = 6;
constexpr unsigned metro_button = 15;
// Screen buttons 1 to 4 are buttons 20 to 23, screen buttons 5 to 8 buttons
// 16 to 19.
constexpr unsigned display_button_1 = 20;
constexpr unsigned display_button_2 = 21;
constexpr unsigned display_button_3 = 22;
constexpr unsigned display_button_6 = 17;
constexpr unsigned display_button_8 = 19;
constexpr int settings_page = 5;
constexpr int tempo_page = 11;

class SettingsAndTempoPages : public testing::standin_application_test {
protected:
    // Whether a Timing Clock left the MIDI output.
    bool clockSent() const
    {
        for (const auto& packet : simulated->coprocessor().midi_packets()) {
            if (packet.message_type() == midi::message_type_system && packet.status() == 0xF8) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(SettingsAndTempoPages, TheSettingsButtonOpensTheSettingsPageWhoseTabsTheScreenButtonsWalk)
{
    press_shifted(midi_button);
    ASSERT_TRUE(testing::process_events_until([&] { return page() == settings_page; }));
    SettingsModel& settings = *application->displayRenderer().deviceDisplayModel().settings();
    EXPECT_EQ(settings.tab(), 0);

    hold({display_button_2});
    hold({});
    ASSERT_TRUE(testing::process_events_until([&] { return settings.tab() == 1; }));

    // The Settings button again leaves the page.
    press_shifted(midi_button);
    ASSERT_TRUE(testing::process_events_until([&] { return page() != settings_page; }));
}

TEST_F(SettingsAndTempoPages, TheTempoButtonOpensTheTempoPageAndTapsSetTheEnginesTempo)
{
    press_shifted(metro_button);
    ASSERT_TRUE(testing::process_events_until([&] { return page() == tempo_page; }));
    // Two taps at least 0.6 s apart on the page measure at most 100 beats a
    // minute (the engines start at 120).
    hold({shift_button});
    hold({shift_button, metro_button});
    hold({shift_button});
    std::this_thread::sleep_for(600ms);
    hold({shift_button, metro_button});
    hold({});
    ASSERT_TRUE(testing::process_events_until([&] {
        const float tempo = application->fluxplayEngineModel().data().midi_configuration.tempo;
        return tempo > 20.0F && tempo <= 100.0F;
    })) << application->fluxplayEngineModel().data().midi_configuration.tempo;
}

TEST_F(SettingsAndTempoPages, TheScreensOnScreenKeyboardHasTwentySixColumnsAndFourRows)
{
    JoycoderKeyboardViewModel& keyboard = *application->displayRenderer().deviceDisplayModel().keyboard();
    ASSERT_TRUE(testing::process_events_until([&] { return keyboard.rowCount() == 104; }));
    EXPECT_EQ(keyboard.columns(), 26);
    EXPECT_EQ(keyboard.data(keyboard.index(52), JoycoderKeyboardViewModel::Character).toString(), QStringLiteral("0"));
    EXPECT_TRUE(keyboard.data(keyboard.index(0), JoycoderKeyboardViewModel::Focus).toBool());
}

TEST_F(SettingsAndTempoPages, TheHardwareTabsMidiClockSendsOnceExperimentalFeaturesAreOnInTheGeneralTab)
{
    press_shifted(midi_button);
    ASSERT_TRUE(testing::process_events_until([&] { return page() == settings_page; }));
    SettingsModel& settings = *application->displayRenderer().deviceDisplayModel().settings();
    ASSERT_EQ(settings.tab(), 0);
    // Without experimental features the clock button does nothing.
    press(display_button_3);
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(clockSent());

    for (int tab = 1; tab <= 3; ++tab) {
        press(display_button_2);
        ASSERT_TRUE(testing::process_events_until([&] { return settings.tab() == tab; }));
    }
    // Shift and screen button 6 ask, screen button 8 confirms.
    hold({shift_button});
    hold({shift_button, display_button_6});
    hold({shift_button});
    hold({});
    press(display_button_8);
    for (int tab = 2; tab >= 0; --tab) {
        press(display_button_1);
        ASSERT_TRUE(testing::process_events_until([&] { return settings.tab() == tab; }));
    }
    press(display_button_3);
    EXPECT_TRUE(testing::process_events_until([&] { return clockSent(); }));
}

}  // namespace
}  // namespace vq::odr::renderer
