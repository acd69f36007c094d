#include "app/application/renderer_application.hpp"
#include "app/main/renderer_main.hpp"
#include "app/standin/main_screen_screenshot.hpp"
#include "app/standin/phrase_player.hpp"
#include "app/standin/termination_signals.hpp"
#include "app/testing/midi_peer.hpp"
#include "app/testing/shown_screen.hpp"
#include "app/testing/standin_application.hpp"
#include "base/testing/log_capture.hpp"
#include "dawcontrol/generic_daw/daw_messages.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "protocol/host/testing/channel_host.hpp"
#include "protocol/testing/simulated_agent.hpp"
#include "qml/screen/pages.hpp"

#include <QImage>
#include <QQuickItem>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Every page of the screen in one run of the renderer as vq-tarn-standin
// runs it (its start-up, and SIGTERM to end it), on an X server (Xvfb): a
// first boot's welcome page until the agent stand-in's handshake; the shipped
// tour phrase through the pages that need no host; then the coprocessor
// simulator's buttons through the Fluxplay page of an instance the agent adds,
// the mixer's two views of a DAW on the generic DAW protocol, the instance's
// browser and parameter page; a notification of the agent until Skip, and
// last the factory test. One PNG a page, kept in the build folder and probed.
// No Qt warning may be logged, and the event loop ends with 0.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using namespace models::testing;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;

const QColor black(0, 0, 0);
const QColor bright(0xed, 0xed, 0xed);
const QColor medium(0x7c, 0x7c, 0x7c);
const QColor line(0x2f, 0x2f, 0x2f);
const QColor mint(0x19, 0xe5, 0xa0);
const QColor blue(0x4d, 0x92, 0xfb);
const QColor plum(0x82, 0x70, 0xfa);
const QColor serial_box(0x21, 0x21, 0x21);
const QColor selection(0x18, 0x18, 0x18);

constexpr unsigned play_assist_button = 5;
constexpr unsigned display_button_8 = 19;
constexpr unsigned browser_button = 32;
constexpr unsigned plugin_button = 33;
constexpr unsigned daw_button = 34;

const client_odr_client_name synth{vq::symbol("Synth")};

// Below the 54-pixel header; the engine row of the Fluxplay page and the
// parameter row.
const QRect page_area(0, 54, 1280, 426);
const QRect below_header(0, 60, 1280, 420);
// The License tab's package name and its text.
const QRect license_name(19, 370, 300, 44);
const QRect license_text(480, 80, 800, 340);
const QRect engine_row(0, 272, 1280, 208);

// The left edge of mixer strip N.
int strip(int index)
{
    return 4 + 159 * index;
}

class StandInTour : public testing::standin_application_test {
protected:
    StandInTour() { start_on_set_up = false; }
    // A board that has met no agent: the welcome page first.
    void prepareBoard() override { std::filesystem::create_directories(VQ_SCREENSHOT_FOLDER); }

    static std::string png(const std::string& name) { return std::string(VQ_SCREENSHOT_FOLDER) + "/" + name + ".png"; }
    static QImage grabShown(const std::string& name) { return testing::grab_shown(VQ_SCREENSHOT_FOLDER, name); }
    static bool pageShown(int page) { return testing::process_events_until([&] { return testing::shown_page() == page; }); }
    static std::vector<std::string> texts() { return testing::visible_texts(*testing::shown_window()); }
    static bool showsTexts(const std::vector<std::string>& wanted)
    {
        QQuickWindow* window = testing::shown_window();
        if (window == nullptr) {
            return false;
        }
        const auto shown = testing::visible_texts(*window);
        return std::ranges::all_of(wanted, [&](const std::string& text) { return std::ranges::count(shown, text) > 0; });
    }
    // The visible item of that name, else null.
    static QQuickItem* shownItem(const QString& name)
    {
        QQuickWindow* window = testing::shown_window();
        return window != nullptr ? testing::item_named(window->contentItem(), name) : nullptr;
    }

    // Whether `done`, asked on the Event thread, comes true within 10 s.
    bool eventuallyOnEventThread(const std::function<bool()>& done)
    {
        return testing::process_events_until([&] {
            const auto answer = std::make_shared<std::atomic<int>>(0);
            application->dispatchOnEventThread([done, answer] { answer->store(done() ? 1 : 2); });
            return testing::process_events_until([&] { return answer->load() != 0; }) && answer->load() == 1;
        });
    }
    void send(const msgpack_literal& message) { ASSERT_TRUE(agent->send(message.encoded())); }
    protocol::pmx::host& host() { return link->endpoint(); }
    // Pumps the host while the GUI thread's events run.
    bool pumpUntil(const std::function<bool()>& done)
    {
        return link->pump_until(done, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
    }

    // The whole tour, step after step until one fails; then the agent and
    // the DAW go and SIGTERM ends the event loop.
    void walk();
    void welcomeUntilTheAgentsHandshake();
    void tourOfThePagesWithoutHost();
    void fluxplayOfTheInstance();
    void mixerOfTheDaw();
    void browserAndParametersOfTheInstance();
    void notificationAndFactoryTest();

    RendererApplication* application = nullptr;
    vq::testing::log_capture log;
    std::optional<testing::qt_warning_record> qt;
    std::optional<protocol::testing::simulated_agent> agent;
    std::optional<protocol::pmx::testing::channel_host> link;
    std::unique_ptr<standin::phrase_player> player;
    std::optional<testing::midi_peer> daw;
};

void StandInTour::welcomeUntilTheAgentsHandshake()
{
    ASSERT_TRUE(testing::process_events_until([] { return testing::shown_page() == Pages::Welcome; }, 30s));
    const QImage welcome = grabShown("tour_welcome");
    ASSERT_FALSE(welcome.isNull());
    EXPECT_THAT(texts(), Contains("Welcome! Add your serial in Portavo."));
    // The serial in its five boxes; the headline below them.
    for (int box = 0; box < 5; ++box) {
        const QRect frame(64 + box * 176, 122, 160, 64);
        EXPECT_TRUE(testing::near(testing::colour_at(welcome, frame.left() + 6, frame.top() + 6), serial_box)) << box;
        EXPECT_TRUE(testing::holds(welcome, frame.adjusted(30, 14, -30, -14), bright, 24)) << box;
    }
    EXPECT_TRUE(testing::holds(welcome, QRect(64, 290, 700, 70), bright, 24));

    // The agent's first handshake ends the welcome: the standalone MIDI page.
    agent.emplace(simulated->bus(), simulated->coprocessor().raw());
    ASSERT_TRUE(agent->wait_for_link(10s));
    link.emplace(*agent, protocol::pmx::host_options{.agent_version = "agent 5",
                                                     .registry = nullptr,
                                                     .flags = {.disable_heartbeat_validation = true}});
    host().send_handshake();
    ASSERT_TRUE(pumpUntil([&] { return host().device().has_value(); }));
    ASSERT_TRUE(pageShown(Pages::MIDIParameter)) << testing::shown_page();
}

// The shipped tour. The player writes its pictures below this run's own
// board root (copies of the test may run at once), and they are kept in the
// build folder once read.
void StandInTour::tourOfThePagesWithoutHost()
{
    std::ifstream file(VQ_TOUR_PHRASE);
    ASSERT_TRUE(file);
    const std::string ownFolder = board().root().string();
    std::ostringstream text;
    std::vector<std::string> shots;
    for (std::string phraseLine; std::getline(file, phraseLine);) {
        const std::string marker = " screenshot ";
        if (const auto at = phraseLine.find(marker); at != std::string::npos && phraseLine[0] != '#') {
            const std::string name = phraseLine.substr(at + marker.size());
            shots.push_back(ownFolder + "/" + name);
            phraseLine = phraseLine.substr(0, at + marker.size()) + shots.back();
        }
        text << phraseLine << '\n';
    }
    ASSERT_EQ(shots.size(), 20U);
    std::istringstream in(text.str());
    auto parsed = standin::parse_phrase(in);
    ASSERT_TRUE(std::holds_alternative<std::vector<standin::phrase_step>>(parsed));
    RendererApplication& running = *application;
    player = std::make_unique<standin::phrase_player>(
        std::get<0>(std::move(parsed)), simulated->coprocessor(), running.fluxplayEngineModel(),
        [&running](std::function<void()> job) { running.dispatchOnEventThread(std::move(job)); },
        [&running](const std::string& shot, std::function<void()> taken) {
            standin::main_screen_screenshot::take(&running, QString::fromStdString(shot), std::move(taken));
        });
    ASSERT_TRUE(testing::process_events_until([&] { return std::filesystem::exists(shots.back()); }, 90s));
    player.reset();

    std::vector<QImage> images;
    for (const std::string& shot : shots) {
        images.push_back(QImage(QString::fromStdString(shot)).convertToFormat(QImage::Format_RGB32));
        ASSERT_EQ(images.back().size(), QSize(1280, 480)) << shot;
        EXPECT_TRUE(testing::not_uniform(images.back(), page_area)) << shot;
        EXPECT_TRUE(testing::keep_png(images.back(), VQ_SCREENSHOT_FOLDER, std::filesystem::path(shot).stem().string()));
    }
    enum shot : std::size_t {
        midi, hardware, keybed, touched, template_tab, general, usage_data, license, license_scrolled,
        template_browser,
        buttons_and_knobs, pedals, touchstrip_and_wheels, keyzones, editor_general, rename, tempo, arpeggiator,
        scale, midi_again
    };
    // Each picture another page or tab than the one before.
    for (std::size_t i = 1; i < images.size(); ++i) {
        EXPECT_TRUE(testing::difference(images[i - 1], images[i]).intersects(below_header)) << shots[i];
    }
    // The template's name over the MIDI page's row, at the start and the end.
    for (const shot page : {midi, midi_again}) {
        EXPECT_TRUE(testing::holds(images[page], QRect(440, 110, 400, 100), bright, 30));
    }
    // The settings' headlines centred above their rows, other words on each
    // tab; a touched encoder changes only its column.
    const QRect headline(500, 150, 280, 90);
    EXPECT_TRUE(testing::holds(images[hardware], headline, bright, 24));
    EXPECT_TRUE(testing::holds(images[keybed], headline, bright, 24));
    EXPECT_TRUE(testing::difference(images[hardware], images[keybed]).intersects(headline));
    EXPECT_TRUE(QRect(0, 272, 160, 208).contains(testing::difference(images[keybed], images[touched])));
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_TRUE(testing::near(testing::colour_at(images[template_tab], 268 + frame * 188, 240), line, 3)) << frame;
    }
    for (const shot scrolled : {general, license}) {
        EXPECT_TRUE(testing::holds(images[scrolled], QRect(19, 300, 440, 60), medium, 8));
        EXPECT_TRUE(testing::holds(images[scrolled], QRect(1120, 430, 110, 34), medium, 8));
    }
    EXPECT_TRUE(testing::holds(images[usage_data], page_area, bright, 24));
    // The board's licence: its name over the first encoder, its text at the
    // right, which the eighth encoder scrolls while the name stays.
    EXPECT_TRUE(testing::holds(images[license], license_name, bright, 24));
    EXPECT_TRUE(testing::holds(images[license], license_text, medium, 8));
    EXPECT_TRUE(license_text.contains(testing::difference(images[license], images[license_scrolled])));
    EXPECT_FALSE(testing::difference(images[license], images[license_scrolled]).isEmpty());
    // The template browser's one template highlighted at the right; the
    // editor's tabs; the rename's name large in the middle.
    EXPECT_TRUE(testing::holds(images[template_browser], QRect(870, 96, 400, 36), bright, 24));
    EXPECT_FALSE(testing::holds(images[template_browser], QRect(0, 250, 600, 150), bright, 24));
    for (const shot tab : {buttons_and_knobs, pedals, touchstrip_and_wheels, keyzones, editor_general}) {
        EXPECT_TRUE(testing::holds(images[tab], page_area, bright, 24));
    }
    EXPECT_TRUE(testing::holds(images[rename], QRect(400, 130, 480, 60), bright, 24));
    // The tempo in large digits with its hint; the keyboard's arpeggiator in
    // mint, its scale engine in blue.
    EXPECT_TRUE(testing::holds(images[tempo], QRect(240, 150, 800, 180), bright, 24));
    EXPECT_TRUE(testing::holds(images[tempo], QRect(0, 480 - 110, 1280, 40), medium, 16));
    EXPECT_TRUE(testing::holds(images[arpeggiator], engine_row, mint, 24));
    EXPECT_FALSE(testing::holds(images[arpeggiator], engine_row, blue, 24));
    EXPECT_TRUE(testing::holds(images[scale], engine_row, blue, 24));
    EXPECT_FALSE(testing::holds(images[scale], engine_row, mint, 24));
    ASSERT_TRUE(pageShown(Pages::MIDIParameter));
}

// The agent adds an instance offering its browser and Fluxplay, with its
// host's arpeggiator playing, and focuses it; Play Assist opens its Fluxplay
// page.
void StandInTour::fluxplayOfTheInstance()
{
    protocol::host_model_observers::instance_models hosted;
    auto& browser = hosted.browser->data();
    for (const char* name : {"Grand", "Upright", "Felt"}) {
        browser.sounds.items.emplace_back().name = name;
    }
    browser.sounds.selected_index = 1;
    browser.filters.brands = {{{"Acme"}}, 0};
    browser.filters.products = {{{"Keys Collection", std::nullopt, std::nullopt}}, 0};
    hosted.browser->settings().reset_filters_enabled = true;
    auto& plugin = hosted.parameter_page->data().plugin_data;
    plugin.name = "Reverb";
    plugin.vts_control_color = models::rgb_color{0x19, 0xe5, 0xa0};
    plugin.parameters.emplace(parameter_id(7), models::continuous_parameter{{.value = 0.25F, .display_value = "25 %"}, {}});
    hosted.parameter_page->data().host_owned_viewstate.vts1_layout =
        models::vts1_layout{{models::layout_section{"Filter", {models::layout_parameter{7, "Cutoff"}}}}};
    host().add_instance(synth, {.name = "Synth", .version = "1", .type = instance_type::vst3}, hosted);
    send(array({2, "client_instance_set_host_owned_instance_client_state",
                array({"Synth", map({{"current_track_name", "Keys"},
                                     {"fluxplay_enabled", true},
                                     {"browser_enabled", true}})})}));
    host().focus(synth);
    ASSERT_TRUE(pumpUntil([] { return testing::shown_page() == Pages::Parameter; })) << testing::shown_page();
    // After the models the focus sends whole.
    const auto rate = map({{"items", array({"1/8", "1/16", "1/32T"})}, {"selection", 2}});
    send(array({2, "client_instance_fluxplay_set_data",
                array({"Synth", map({{"arpeggiator_engine",
                                      map({{"enabled", true},
                                           {"engine_model", map({{"arpeggiator", map({{"rate", rate}})}})}})}})})}));

    press(play_assist_button);
    const FluxplayModel& fluxplay = *application->displayRenderer().deviceDisplayModel().fluxplayModel();
    ASSERT_TRUE(testing::process_events_until([&] {
        return testing::shown_page() == Pages::Fluxplay && shownItem("arpPage") != nullptr &&
               !fluxplay.onBoardSelected() && fluxplay.externalEnabled();
    })) << testing::shown_page() << " on board " << fluxplay.onBoardSelected() << ", external "
        << fluxplay.externalEnabled() << ", arpeggiator page " << (shownItem("arpPage") != nullptr);
    // The host's arpeggiator with its rate in plum once faded in; the
    // track's name in the info bar.
    QImage image;
    EXPECT_TRUE(testing::process_events_until([&] {
        image = grabShown("tour_fluxplay_instance");
        return testing::holds(image, engine_row, plum, 24);
    })) << "the arpeggiator's rate in plum";
    EXPECT_FALSE(testing::holds(image, engine_row, mint, 24));
    EXPECT_TRUE(testing::not_uniform(image, QRect(0, 60, 1280, 212))) << "the banner";
    EXPECT_THAT(texts(), IsSupersetOf({"1/32T", "Keys"}));
}

// A DAW on the generic DAW protocol, with two tracks and a plug-in chain:
// DAW shows its mixer's channels, Plugin the mixer's parameter view; its
// goodbye hands the focus back.
void StandInTour::mixerOfTheDaw()
{
    using generic_daw::make_daw_sysex;
    const auto bytes = [](std::string_view text) { return std::vector<std::uint8_t>(text.begin(), text.end()); };
    daw.emplace(*simulated, 1);
    ASSERT_TRUE(daw->control_change(1, 4));
    ASSERT_TRUE(daw->receives({0xBF, 1, 4}));
    for (const std::uint8_t track : {0, 1}) {
        ASSERT_TRUE(daw->send(make_daw_sysex(0x40, 3, track, {})));
        // -6.0 dB on MIDI's volume curve, 40 log10(value / 127) dB.
        ASSERT_TRUE(daw->control_change(80 + track, 90));
        ASSERT_TRUE(daw->send(make_daw_sysex(0x46, 0, track, bytes("-6.0 dB"))));
    }
    ASSERT_TRUE(daw->send(make_daw_sysex(0x48, 0, 0, bytes("Drums"))));
    ASSERT_TRUE(daw->send(make_daw_sysex(0x48, 0, 1, bytes("Bass"))));
    ASSERT_TRUE(daw->send(make_daw_sysex(0x42, 1, 0, {})));
    ASSERT_TRUE(daw->send(make_daw_sysex(0x43, 1, 1, {})));
    ASSERT_TRUE(daw->send(make_daw_sysex(0x71, 0, 0, bytes(std::string_view("EQ\0Compressor", 13)))));
    ASSERT_TRUE(eventuallyOnEventThread(
        [this] { return application->clientManager().globalStateModel().plugin_button_available(); }));

    press(daw_button);
    ASSERT_TRUE(testing::process_events_until([&] {
        return testing::shown_page() == Pages::Mixer && showsTexts({"Drums", "Bass", "-6.0 dB"});
    })) << testing::shown_page();
    const QImage channels = grabShown("tour_mixer_channels");
    ASSERT_FALSE(channels.isNull());
    // The selected first strip on its background, the muted second's name
    // dimmed, the empty strips dark.
    EXPECT_TRUE(testing::holds(channels, QRect(strip(0) + 15, 84, 129, 24), bright, 24));
    EXPECT_FALSE(testing::holds(channels, QRect(strip(1) + 15, 84, 129, 24), bright, 60));
    EXPECT_TRUE(testing::not_uniform(channels, QRect(strip(1) + 15, 84, 129, 24)));
    EXPECT_TRUE(testing::near(testing::colour_at(channels, strip(0) + 4, 70), selection));
    EXPECT_TRUE(testing::near(testing::colour_at(channels, strip(1) + 4, 70), black));
    for (int empty = 2; empty < 8; ++empty) {
        EXPECT_FALSE(testing::not_uniform(channels, QRect(strip(empty), 60, 159, 60))) << empty;
    }

    MixerModel& mixer = *application->displayRenderer().deviceDisplayModel().mixerModel();
    for (const int track : {0, 1}) {
        EXPECT_NEAR(mixer.channel(track)->volume(), 90.0F / 127.0F, 1e-4F) << track;
    }
    press(plugin_button);
    ASSERT_TRUE(testing::process_events_until([&] { return mixer.mixerFocus() == MixerModel::Parameters; }));
    const QImage parameters = grabShown("tour_mixer_parameters");
    ASSERT_FALSE(parameters.isNull());
    EXPECT_EQ(testing::shown_page(), Pages::Mixer);
    // The banner with its text instead of the strips; the track in the info bar.
    EXPECT_FALSE(testing::difference(channels, parameters).isEmpty());
    EXPECT_TRUE(testing::not_uniform(parameters, QRect(0, 120, 1280, 150)));
    EXPECT_TRUE(testing::holds(parameters, QRect(16, 60, 200, 56), bright, 24)) << "the track's name";
    EXPECT_THAT(texts(), ::testing::Not(Contains("Bass")));

    ASSERT_TRUE(daw->control_change(2, 0));
    ASSERT_TRUE(testing::process_events_until([] { return testing::shown_page() != Pages::Mixer; }));
}

// Browser and Plugin bring back the instance with its browser and its
// parameter page.
void StandInTour::browserAndParametersOfTheInstance()
{
    press(browser_button);
    BrowserModel& browser = *application->displayRenderer().deviceDisplayModel().browserModel();
    ASSERT_TRUE(pumpUntil([&] {
        return testing::shown_page() == Pages::Browser && browser.sounds()->numberOfSounds() == 3 &&
               shownItem("browser") != nullptr && showsTexts({"3 Results", "Upright"});
    })) << testing::shown_page();
    // The menu settles, loads and fades in.
    EXPECT_TRUE(testing::process_events_until([&] {
        QQuickItem* menu = shownItem("filterMenu");
        return menu != nullptr && menu->property("status").toInt() == 1 && menu->opacity() == 1.0;
    })) << "the browser's menu loaded and faded in";
    const QImage sounds = grabShown("tour_browser");
    ASSERT_FALSE(sounds.isNull());
    EXPECT_THAT(texts(), IsSupersetOf({"Load", "Keys", "Acme", "Keys Collection", "Grand", "Upright", "Felt"}));
    // The track's name in the info bar, the product's tile with the folder
    // picture, the second sound highlighted, the counter at the eighth
    // encoder.
    EXPECT_TRUE(testing::holds(sounds, QRect(12, 54, 200, 56), bright, 24));
    EXPECT_TRUE(testing::holds(sounds, QRect(36, 114, 176, 88), medium, 4));
    EXPECT_TRUE(testing::near(testing::colour_at(sounds, 845, 110 + 60), line, 2));
    EXPECT_FALSE(testing::near(testing::colour_at(sounds, 845, 110 + 20), line, 2));
    EXPECT_TRUE(testing::holds(sounds, QRect(1120, 424, 159, 56), bright, 24));

    press(plugin_button);
    ASSERT_TRUE(pumpUntil([&] {
        QQuickItem* page = shownItem("vtsPage");
        return testing::shown_page() == Pages::Parameter && page != nullptr && page->isVisible() &&
               showsTexts({"Reverb", "Filter"});
    })) << testing::shown_page();
    const QImage parameters = grabShown("tour_parameter_page");
    ASSERT_FALSE(parameters.isNull());
    // The name over the striped fallback banner, the section over the knob's
    // name and its dial in the plug-in's colour; the rest of the row empty.
    EXPECT_TRUE(testing::holds(parameters, QRect(440, 120, 400, 100), bright, 30));
    EXPECT_TRUE(testing::holds(parameters, QRect(20, 282, 139, 24), medium, 30));
    EXPECT_TRUE(testing::holds(parameters, QRect(8, 314, 144, 32), bright, 30));
    EXPECT_TRUE(testing::holds(parameters, QRect(32, 368, 96, 96), mint, 10));
    EXPECT_FALSE(testing::not_uniform(parameters, QRect(160, 280, 1120, 200)));
}

// The agent's notification holds the screen until Skip; the factory's
// command 300 paints the factory test page.
void StandInTour::notificationAndFactoryTest()
{
    send(array({2, "global_notification",
                array({map({{"blocking_state", "focus_unreleasable"},
                            {"notification", map({{"level", "update"}, {"title", "New sounds are ready"}})}})})}));
    ASSERT_TRUE(testing::process_events_until([] {
        return testing::shown_page() == Pages::Notification && showsTexts({"Skip", "New sounds are ready"});
    })) << testing::shown_page();
    const QImage notification = grabShown("tour_notification");
    ASSERT_FALSE(notification.isNull());
    // Skip on the eighth display button; the headline right of its icon;
    // the bottom margin black.
    EXPECT_TRUE(testing::holds(notification, QRect(1120, 6, 160, 48), bright, 40));
    const auto icons = testing::visible_items(testing::shown_window()->contentItem(), "QQuickImage");
    ASSERT_EQ(icons.size(), 1U);
    const QRect icon = testing::window_rect(*icons[0]);
    EXPECT_TRUE(testing::not_uniform(notification, icon));
    EXPECT_TRUE(testing::holds(notification, QRect(icon.right() + 16, icon.top(), 600, 64), bright, 24));
    EXPECT_FALSE(testing::not_uniform(notification, QRect(0, 480 - 60, 1280, 60)));
    press(display_button_8);
    ASSERT_TRUE(testing::process_events_until([] { return testing::shown_page() == Pages::Parameter; }))
        << testing::shown_page();

    const std::array colour{std::byte{10}, std::byte{200}, std::byte{30}};
    ASSERT_TRUE(simulated->coprocessor().send_control_frame(300, colour));
    ASSERT_TRUE(pageShown(Pages::FactoryTest));
    const QImage factory = grabShown("tour_factory_test");
    ASSERT_FALSE(factory.isNull());
    EXPECT_TRUE(testing::near(testing::colour_at(factory, 640, 240), QColor(10, 200, 30), 2));
    EXPECT_FALSE(testing::not_uniform(factory, factory.rect()));
}

void StandInTour::walk()
{
    for (void (StandInTour::*step)() :
         {&StandInTour::welcomeUntilTheAgentsHandshake, &StandInTour::tourOfThePagesWithoutHost,
          &StandInTour::fluxplayOfTheInstance, &StandInTour::mixerOfTheDaw,
          &StandInTour::browserAndParametersOfTheInstance, &StandInTour::notificationAndFactoryTest}) {
        (this->*step)();
        if (HasFatalFailure()) {
            break;
        }
    }
    player.reset();
    daw.reset();
    link.reset();
    agent.reset();
    // As Ctrl-C ends vq-tarn-standin.
    ::kill(::getpid(), SIGTERM);
}

TEST_F(StandInTour, TheControlsReachEveryPageInOneRunThatEndsWithExitCodeZero)
{
    standin::termination_signals termination;
    const int result = runRenderer(argc, argv, [&](RendererApplication& running) {
        termination.quitOn(running);
        application = &running;
        // After the start-up's own message handler, which it passes on to.
        qt.emplace();
        QTimer::singleShot(0, &running, [this] { walk(); });
    });
    application = nullptr;

    EXPECT_EQ(result, 0);
    EXPECT_TRUE(log.contains("RendererApplication: coprocessor stopped"));
    ASSERT_TRUE(qt.has_value());
    EXPECT_THAT(qt->warnings(), IsEmpty());
    // Nor a QML warning while the screen was made, before the record began.
    for (const std::string& logged : log.lines()) {
        const bool warning = logged.starts_with("warning: ") || logged.starts_with("error: ");
        EXPECT_FALSE(warning && logged.find(".qml") != std::string::npos) << logged;
    }
}

}  // namespace
}  // namespace vq::odr::renderer
