#include "app/testing/screen_probes.hpp"
#include "app/testing/shown_screen.hpp"
#include "app/testing/standin_application.hpp"
#include "app/testing/waiting.hpp"
#include "base/midi/universal_packet.hpp"
#include "board/leds/led_colors.hpp"
#include "clients/settings/settings_client.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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
constexpr unsigned joycoder_push = 29;
constexpr unsigned joycoder_right = 31;
// Screen buttons 1 to 4 are buttons 20 to 23, screen buttons 5 to 8 buttons
// 16 to 19.
constexpr unsigned display_button_1 = 20;
constexpr unsigned display_button_2 = 21;
constexpr unsigned display_button_3 = 22;
constexpr unsigned display_button_6 = 17;
constexpr unsigned display_button_7 = 18;
constexpr unsigned display_button_8 = 19;
constexpr int settings_page = 5;
constexpr int tempo_page = 11;
constexpr int text_input_page = 12;

// An entry's purpose: every text is accepted and kept when saved.
class kept_text final : public text_input_handler {
public:
    text_input_validation validate(std::string_view /*text*/) const override { return text_input_validation::accept(); }
    std::string initial_text(std::string_view /*current*/) const override { return {}; }
    std::string title() const override { return "Name"; }
    void commit(std::string text) override { saved.push_back(std::move(text)); }

    std::vector<std::string> saved;
};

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
    // The first report after the first `seen` that `wanted` takes, waiting
    // up to 10 s; empty when none came.
    template <class Wanted>
    std::vector<std::uint8_t> reportAfter(std::size_t seen, Wanted wanted)
    {
        std::vector<std::uint8_t> found;
        testing::process_events_until([&] {
            const auto reports = simulated->coprocessor().hid_output_reports();
            for (std::size_t i = seen; i < reports.size(); ++i) {
                if (wanted(reports[i])) {
                    found.assign(reports[i].begin(), reports[i].end());
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    std::size_t reportsSoFar() const { return simulated->coprocessor().hid_output_reports().size(); }
    // Encoder `encoder` (1 to 8) touched and turned by `turn` (1000 a turn,
    // positions counted modulo a turn) from where the simulator starts it.
    void touchAndTurn(unsigned encoder, int turn)
    {
        const auto touched = static_cast<std::uint8_t>(1U << (encoder - 1U));
        std::array<std::uint16_t, 8> positions{};
        encoders(positions, touched);
        positions.at(encoder - 1U) = static_cast<std::uint16_t>((turn + 1000) % 1000);
        encoders(positions, touched);
        encoders(positions);
    }
    void openSettings()
    {
        press_shifted(midi_button);
        ASSERT_TRUE(testing::process_events_until([&] { return page() == settings_page; }));
        ASSERT_EQ(application->displayRenderer().deviceDisplayModel().settings()->tab(), 0);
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

// No settings tab starts an entry of its own: the test begins one on the
// page's text entry, then types it on the screen's keyboard with the
// coprocessor simulator's joycoder and saves it with screen button 8.
TEST_F(SettingsAndTempoPages, ATextTypedOnTheScreensKeyboardFromTheSettingsPageIsShownAndSaved)
{
    openSettings();
    const auto entry = std::make_shared<kept_text>();
    const auto begin = [&] {
        return testing::on_event_thread(*application, [&] {
            const auto client = std::dynamic_pointer_cast<settings_client>(
                application->clientManager().focusSwitcher().find_client(settings_client::client_name()));
            if (client) {
                client->text_input().begin(entry);
            }
            return client != nullptr;
        });
    };
    ASSERT_TRUE(begin());
    TextInputViewModel& shown = *application->displayRenderer().deviceDisplayModel().textInput();
    ASSERT_TRUE(testing::process_events_until([&] { return page() == text_input_page && shown.context() == "Name"; }));

    // The input line drawn with `text`: its picture and where the line is.
    const auto inputShown = [](const char* text, QImage& picture, QRect& where) {
        return testing::process_events_until([&] {
            QQuickWindow* window = testing::shown_window();
            QQuickItem* input = window ? testing::item_named(window->contentItem(), QStringLiteral("input")) : nullptr;
            if (input == nullptr || !input->isVisible() || input->property("text").toString() != text) {
                return false;
            }
            where = testing::window_rect(*input);
            picture = testing::grab(*window);
            return testing::not_uniform(picture, where);
        });
    };
    // The keyboard's focus starts on "A": one step right, pushed twice.
    press(joycoder_right);
    press(joycoder_push);
    QImage before;
    QRect input;
    ASSERT_TRUE(inputShown("B", before, input));
    press(joycoder_push);
    QImage after;
    ASSERT_TRUE(inputShown("BB", after, input));
    const QRect changed = testing::difference(before, after);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(input.intersects(changed));
    // Screen button 8 saves: the settings page comes back on its tab.
    press(display_button_8);
    ASSERT_TRUE(testing::process_events_until([&] { return page() == settings_page; }));
    EXPECT_THAT(testing::on_event_thread(*application, [&] { return entry->saved; }), ::testing::ElementsAre("BB"));
    EXPECT_EQ(application->displayRenderer().deviceDisplayModel().settings()->tab(), 0);

    // Leaving the page ends an entry unsaved. A new entry starts on "A".
    ASSERT_TRUE(begin());
    ASSERT_TRUE(testing::process_events_until([&] { return page() == text_input_page; }));
    press(joycoder_push);
    ASSERT_TRUE(testing::process_events_until([&] { return shown.input() == "A"; }));
    press_shifted(midi_button);
    ASSERT_TRUE(testing::process_events_until([&] { return page() != text_input_page && page() != settings_page; }));
    EXPECT_THAT(testing::on_event_thread(*application, [&] { return entry->saved; }), ::testing::ElementsAre("BB"));
}

TEST_F(SettingsAndTempoPages, TheTempoButtonOpensTheTempoPageAndTapsSetTheEnginesTempo)
{
    press_shifted(metro_button);
    ASSERT_TRUE(testing::process_events_until([&] { return page() == tempo_page; }));
    // Two taps a second apart on the page measure at most 100 beats a minute
    // (the engines start at 120), however late a loaded machine passes on
    // the first.
    hold({shift_button});
    hold({shift_button, metro_button});
    hold({shift_button});
    std::this_thread::sleep_for(1s);
    hold({shift_button, metro_button});
    hold({});
    // The engine model lives on the Event thread: read there.
    const auto tempo = [&] {
        return testing::on_event_thread(*application,
                                        [&] { return application->fluxplayEngineModel().data().midi_configuration.tempo; });
    };
    ASSERT_TRUE(testing::process_events_until([&] {
        const float now = tempo();
        return now > 20.0F && now <= 100.0F;
    })) << tempo();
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

TEST_F(SettingsAndTempoPages, TheHardwareTabsEncodersSetTheLedBrightnessAndRecolourTheRing)
{
    openSettings();
    // The settings model lives on the Event thread: read there.
    const auto settings = [&] {
        return testing::on_event_thread(*application, [&] { return application->settingsModel().get_data(); });
    };

    // Encoder 1 turned down a tenth: the coprocessor gets the LEDs'
    // brightness in report 0xF3, 127 at full.
    std::size_t seen = reportsSoFar();
    touchAndTurn(1, -100);
    const auto brightness = reportAfter(seen, [](const auto& report) { return report.size() == 2 && report[0] == 0xF3; });
    ASSERT_EQ(brightness.size(), 2U);
    const float led_brightness = settings().led_brightness;
    EXPECT_LT(led_brightness, 1.0F);
    EXPECT_EQ(brightness[1], static_cast<std::uint8_t>(led_brightness * 127.0F));
    EXPECT_LT(brightness[1], 127);

    // Encoder 3 a tenth on: the next colour of the palette, in which the
    // ring's segments light.
    const vq::symbol before = settings().global_led_color;
    seen = reportsSoFar();
    touchAndTurn(3, 100);
    vq::symbol after = before;
    ASSERT_TRUE(testing::process_events_until([&] { return (after = settings().global_led_color) != before; }));
    const auto colour = led_color_code_from_symbol(after);
    ASSERT_TRUE(colour.has_value());
    EXPECT_EQ(stm32mp1::pmx_mk3::led_color_index_from_symbol(after),
              *stm32mp1::pmx_mk3::led_color_index_from_symbol(before) + 1);
    const auto ring = reportAfter(seen, [&](const auto& report) {
        return report.size() == 43 && report[0] == 0x80 && report[1 + 26] / 4 == *colour;
    });
    EXPECT_FALSE(ring.empty()) << "no ring report in " << after.view();
}

TEST_F(SettingsAndTempoPages, TheMidiVersionDialogHoldsTheFocusUntilCancelled)
{
    openSettings();
    SettingsModel& view = *application->displayRenderer().deviceDisplayModel().settings();
    // Screen button 8 chooses MIDI 2.0, which needs a restart: the dialog.
    press(display_button_8);
    ASSERT_TRUE(testing::process_events_until([&] { return (view.viewState() & (1U << 8U)) != 0; }));
    // The Tempo button cannot take the focus from it.
    press_shifted(metro_button);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(page(), settings_page);

    // Screen button 7 cancels: MIDI 1.0 stays, and the Tempo button works.
    press(display_button_7);
    ASSERT_TRUE(testing::process_events_until([&] { return (view.viewState() & (1U << 8U)) == 0; }));
    EXPECT_FALSE(
        testing::on_event_thread(*application, [&] { return application->settingsModel().get_data().usb_midi_2_enabled; }));
    press_shifted(metro_button);
    EXPECT_TRUE(testing::process_events_until([&] { return page() == tempo_page; }));
}

}  // namespace
}  // namespace vq::odr::renderer
