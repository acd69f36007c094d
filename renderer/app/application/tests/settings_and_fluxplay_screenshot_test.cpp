#include "app/testing/shown_screen.hpp"
#include "app/testing/standin_application.hpp"
#include "device/client_manager/instance_client.hpp"
#include "models/fluxplay/fluxplay_model.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "protocol/testing/simulated_agent.hpp"

#include <QPointer>
#include <QQuickItem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The settings and Fluxplay pages of the renderer as the stand-in runs it,
// reached with the coprocessor simulator's buttons (and, for the Fluxplay
// page of an instance, the agent's data), drawn on an X server (Xvfb),
// grabbed into PNG files in the build folder and probed. Any warning Qt
// logs meanwhile fails the test.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::IsEmpty;

const QColor black(0, 0, 0);
const QColor bright(0xed, 0xed, 0xed);
const QColor medium(0x7c, 0x7c, 0x7c);
const QColor line(0x2f, 0x2f, 0x2f);
const QColor plum(0x82, 0x70, 0xfa);
const QColor mint(0x19, 0xe5, 0xa0);

constexpr unsigned play_assist_button = 5;
constexpr unsigned midi_button = 6;
constexpr unsigned display_button_1 = 20;
constexpr unsigned display_button_2 = 21;
constexpr unsigned display_button_7 = 18;

class SettingsAndFluxplayScreens : public testing::standin_application_test {
protected:
    void prepareBoard() override
    {
        standin_application_test::prepareBoard();
        std::filesystem::create_directories(VQ_SCREENSHOT_FOLDER);
    }
    void SetUp() override
    {
        standin_application_test::SetUp();
        ASSERT_TRUE(testing::process_events_until([] { return testing::thread_exists("MIDI"); }));
    }
    void TearDown() override
    {
        agent.reset();
        standin_application_test::TearDown();
        EXPECT_THAT(qt.warnings(), IsEmpty());
    }

    static QQuickWindow* window() { return testing::shown_window(); }
    // The item of that name shown, else null.
    static QQuickItem* shownItem(const QString& name)
    {
        QQuickWindow* shown = window();
        if (shown == nullptr) {
            return nullptr;
        }
        for (QQuickItem* item : testing::visible_items(shown->contentItem(), "QQuickItem")) {
            if (item->objectName() == name) {
                return item;
            }
        }
        return nullptr;
    }
    // Lets the page draw, grabs it and keeps it as <name>.png.
    static QImage grab(const std::string& name) { return testing::grab_shown(VQ_SCREENSHOT_FOLDER, name); }
    void send(const models::testing::msgpack_literal& message) { ASSERT_TRUE(agent->send(message.encoded())); }

    testing::qt_warning_record qt;
    std::optional<protocol::testing::simulated_agent> agent;
};

// Line N of a settings row, 4 in from the row 4 in from the left.
bool rowLine(const QImage& image, int n)
{
    return testing::near(testing::colour_at(image, 8 + 159 * n, 470), line, 3);
}

TEST_F(SettingsAndFluxplayScreens, TheSettingsAndDisplayButtonsReachEverySettingsTab)
{
    press_shifted(midi_button);
    ASSERT_TRUE(testing::process_events_until([&] { return testing::shown_page() == Pages::Settings; }));
    SettingsModel& settings = *application->displayRenderer().deviceDisplayModel().settings();

    struct tab {
        const char* item;
        const char* png;
        const char* text;  // a text the tab shows
    };
    const std::array<tab, 6> tabs{{{"settingsTabHardware", "settings_hardware", "Hardware"},
                                   {"settingsTabKeybed", "settings_keybed", "Keybed"},
                                   {"settingsTabAccessMidiTemplate", "settings_midi_template", "Touch Strip"},
                                   {"settingsTabGeneral", "settings_general_tab", "Scroll"},
                                   {"settingsTabUsageData", "settings_usage_data", "Allow Usage Data Tracking?"},
                                   {"settingsTabLicense", "settings_license", "Scroll"}}};
    std::array<QPointer<QQuickItem>, 6> made;
    for (int index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        const tab& t = tabs[static_cast<std::size_t>(index)];
        if (index > 0) {
            press(display_button_2);
        }
        ASSERT_TRUE(testing::process_events_until([&] { return shownItem(t.item) != nullptr; }));
        EXPECT_EQ(settings.tab(), index);
        made[static_cast<std::size_t>(index)] = shownItem(t.item);
        const QImage image = grab(t.png);
        ASSERT_FALSE(image.isNull());
        EXPECT_THAT(testing::visible_texts(*window()), Contains(t.text));
        // The header shows the tab's own buttons: the MIDI versions only on
        // the Hardware tab.
        EXPECT_EQ(std::ranges::count(testing::visible_texts(*window()), "MIDI 1.0"), index == 0 ? 1 : 0);
        // The tab below the header, never black there.
        EXPECT_TRUE(testing::not_uniform(image, QRect(0, 54, 1280, 426)));
        EXPECT_TRUE(testing::holds(image, QRect(0, 54, 1280, 426), bright, 24) ||
                    testing::holds(image, QRect(0, 54, 1280, 426), medium, 8));
        switch (index) {
        case 0:
            // "Hardware" centred between the header and the row; the lines
            // between the row's pairs of settings.
            EXPECT_TRUE(testing::holds(image, QRect(500, 150, 280, 90), bright, 24));
            EXPECT_FALSE(testing::not_uniform(image, QRect(0, 60, 1280, 80)));
            for (const int n : {2, 4, 6}) {
                EXPECT_TRUE(rowLine(image, n)) << n;
            }
            break;
        case 1:
            EXPECT_TRUE(testing::holds(image, QRect(500, 150, 280, 90), bright, 24));
            EXPECT_TRUE(rowLine(image, 2));
            break;
        case 2:
            // The four frames' borders, centred.
            for (int frame = 0; frame < 4; ++frame) {
                EXPECT_TRUE(testing::near(testing::colour_at(image, 268 + frame * 188, 240), line, 3)) << frame;
            }
            break;
        case 4: {
            // The answer in use is the bright one.
            const auto* toggle = qobject_cast<ToggleErpValueModel*>(
                settings.usageDataModel()->dataTrackingParam()->value());
            ASSERT_NE(toggle, nullptr);
            const QRect on = testing::window_rect(*shownItem("onAnswer"));
            const QRect off = testing::window_rect(*shownItem("offAnswer"));
            EXPECT_EQ(testing::holds(image, on, bright, 24), toggle->on());
            EXPECT_EQ(testing::holds(image, off, bright, 24), !toggle->on());
            break;
        }
        default:
            // The headline over the first column, "Scroll" over the eighth.
            EXPECT_TRUE(testing::holds(image, QRect(19, 300, 440, 60), medium, 8));
            EXPECT_TRUE(testing::holds(image, QRect(1120, 430, 110, 34), medium, 8));
            break;
        }
    }

    // Back through the tabs: each is the one made before.
    for (int index = 4; index >= 0; --index) {
        press(display_button_1);
        ASSERT_TRUE(testing::process_events_until([&] { return settings.tab() == index; }));
        EXPECT_TRUE(testing::process_events_until(
            [&] { return shownItem(tabs[static_cast<std::size_t>(index)].item) != nullptr; }));
        EXPECT_EQ(shownItem(tabs[static_cast<std::size_t>(index)].item), made[static_cast<std::size_t>(index)].data())
            << index;
    }
}

// The pixels of the banner are those of the picture itself.
bool showsBanner(const QImage& image, const char* picture)
{
    const QImage banner =
        QImage(QStringLiteral(":/qt/qml/TarnCore/resources/qt/images/") + picture).convertToFormat(QImage::Format_RGB32);
    if (banner.size() != QSize(1280, 212)) {
        return false;
    }
    // The page starts 6 below the header, at y 60.
    for (const QPoint at : {QPoint(2, 120), QPoint(400, 200), QPoint(1000, 100), QPoint(1278, 205)}) {
        if (!testing::near(testing::colour_at(image, at.x(), 60 + at.y()), banner.pixelColor(at), 3)) {
            return false;
        }
    }
    return true;
}

// The engine row of the Fluxplay page.
const QRect engineRow(0, 272, 1280, 208);

// The page grabbed as <name>.png once its banner and its controls in that
// colour have faded in (slow on a loaded machine).
QImage grabEngines(const std::string& name, const char* banner, const QColor& controls)
{
    QImage image;
    EXPECT_TRUE(testing::process_events_until([&] {
        image = testing::grab_shown(VQ_SCREENSHOT_FOLDER, name);
        return showsBanner(image, banner) && testing::holds(image, engineRow, controls, 24);
    })) << name << ": the banner " << banner << " and the engine row's controls";
    return image;
}

// Whether the instance named Synth holds the focus with its Fluxplay page, as
// the Event thread sees it.
bool synthShowsFluxplay(RendererApplication& application)
{
    const auto answer = std::make_shared<std::atomic<int>>(0);
    application.dispatchOnEventThread([&application, answer] {
        const auto& instances = application.clientManager().instanceClients();
        const auto found = instances.find(client_odr_client_name(vq::symbol("Synth")));
        const bool shown = found != instances.end() && found->second->focused() &&
                           found->second->page() == odr::pmx::instance::instance_page::fluxplay;
        answer->store(shown ? 1 : 2);
    });
    return testing::process_events_until([&] { return answer->load() != 0; }) && answer->load() == 1;
}

TEST_F(SettingsAndFluxplayScreens, ThePlayAssistButtonOpensTheFluxplayPageOfTheFocusedInstance)
{
    using namespace models::testing;
    agent.emplace(simulated->bus(), simulated->coprocessor().raw());
    ASSERT_TRUE(agent->wait_for_link(10s));
    send(array({2, "handshake",
                array({map({{"host_protocol_version", "2.4.0"},
                            {"symbol_registry", array({})},
                            {"agent_version", "agent 5"},
                            {"utc_clock", "2025-03-01T14:05:09+0000"},
                            {"disable_heartbeat_validation", true}})})}));
    send(array({2, "client_instance_add", array({"Synth", map({{"name", "Synth"}, {"type", "vst3"}})})}));
    send(array({2, "client_instance_set_host_owned_instance_client_state",
                array({"Synth", map({{"current_track_name", "Keys"},
                                     {"fluxplay_enabled", true},
                                     {"browser_enabled", true}})})}));
    // The host's arpeggiator plays (the keyboard's own engines are off).
    const auto rate = map({{"items", array({"1/8", "1/16", "1/32T"})}, {"selection", 2}});
    send(array({2, "client_instance_fluxplay_set_data",
                array({"Synth", map({{"arpeggiator_engine",
                                      map({{"enabled", true},
                                           {"engine_model", map({{"arpeggiator", map({{"rate", rate}})}})}})}})})}));
    send(array({2, "client_focus_acquire", array({"Synth"})}));
    ASSERT_TRUE(testing::process_events_until([&] { return testing::shown_page() == Pages::Parameter; })) << testing::shown_page();

    press(play_assist_button);
    ASSERT_TRUE(testing::process_events_until([&] { return shownItem("arpPage") != nullptr; })) << testing::shown_page();
    EXPECT_EQ(testing::shown_page(), Pages::Fluxplay);
    const FluxplayModel& fluxplay = *application->displayRenderer().deviceDisplayModel().fluxplayModel();

    // The instance's engines: the host's arpeggiator with its banner, the
    // agent's rate in plum, no mint controls and, since the instance offers
    // a browser, the keyboard host's logo at the right of the info bar; the
    // track's name in the info bar. The page is the instance's own.
    EXPECT_TRUE(testing::process_events_until([&] { return !fluxplay.onBoardSelected() && fluxplay.externalEnabled(); }));
    QPointer<QQuickItem> arp = shownItem("arpPage");
    const QImage host = grabEngines("fluxplay_instance", "pluginArp.webp", plum);
    ASSERT_FALSE(host.isNull());
    EXPECT_TRUE(showsBanner(host, "pluginArp.webp"));
    EXPECT_TRUE(testing::holds(host, engineRow, plum, 24));
    EXPECT_FALSE(testing::holds(host, engineRow, mint, 24));
    EXPECT_THAT(testing::visible_texts(*window()), Contains("1/32T"));
    EXPECT_THAT(testing::visible_texts(*window()), Contains("Keys"));
    EXPECT_TRUE(synthShowsFluxplay(*application));
    const auto logo = [&]() -> QQuickItem* {
        for (QQuickItem* picture : testing::visible_items(window()->contentItem(), "QQuickImage")) {
            if (picture->property("source").toString().contains("/logo")) {
                return picture;
            }
        }
        return nullptr;
    };
    QQuickItem* shownLogo = logo();
    ASSERT_NE(shownLogo, nullptr);
    EXPECT_TRUE(shownLogo->property("source").toString().endsWith("logoPlenaraTamsor.webp"));
    const QRect logoAt = testing::window_rect(*shownLogo);
    EXPECT_EQ(shownLogo->width(), 248.0);
    EXPECT_LT(logoAt.bottom(), 60 + 56);
    EXPECT_TRUE(testing::holds(host, logoAt, bright, 8));

    // Shift and screen button 7 choose the keyboard's own engines: the
    // keyboard's banner and mint controls, no logo; the same page, switched,
    // now the play-assist page's.
    hold({shift_button, display_button_7});
    hold({});
    ASSERT_TRUE(testing::process_events_until([&] { return fluxplay.onBoardSelected(); }));
    const QImage keyboard = grabEngines("fluxplay_keyboard", "keyboardArp.webp", mint);
    EXPECT_TRUE(showsBanner(keyboard, "keyboardArp.webp"));
    EXPECT_TRUE(testing::holds(keyboard, engineRow, mint, 24));
    EXPECT_FALSE(testing::holds(keyboard, engineRow, plum, 24));
    EXPECT_EQ(logo(), nullptr);
    EXPECT_FALSE(testing::holds(keyboard, logoAt, bright, 8));
    EXPECT_FALSE(synthShowsFluxplay(*application));
    EXPECT_EQ(shownItem("arpPage"), arp.data());
}

}  // namespace
}  // namespace vq::odr::renderer
