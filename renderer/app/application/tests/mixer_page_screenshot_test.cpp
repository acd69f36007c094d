#include "app/testing/midi_peer.hpp"
#include "app/testing/shown_screen.hpp"
#include "app/testing/standin_agent.hpp"
#include "dawcontrol/generic_daw/daw_messages.hpp"
#include "models/mixer/mixer_viewmodel.hpp"
#include "viewmodels/plugin_chain/plugin_chain_model.hpp"

#include <QQuickWindow>
#include <boost/asio/post.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The mixer page in the renderer as the stand-in runs it, drawn on an X
// server: a host instance's mixer reaches the device (as a DAW control
// client would hand it over) and the agent turns the focused instance to
// the mixer page; the grabbed screen is probed.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

const QColor black(0, 0, 0);
const QColor high(0xed, 0xed, 0xed);
const QColor empty_channel(0x12, 0x12, 0x12);
const QColor selection(0x18, 0x18, 0x18);
const QColor track_colour(0x1a, 0xca, 0xfa);

class MixerPage : public testing::standin_agent_test {
protected:
    void prepareBoard() override
    {
        standin_agent_test::prepareBoard();
        std::filesystem::create_directories(VQ_SCREENSHOT_FOLDER);
    }
    void TearDown() override
    {
        standin_agent_test::TearDown();
        EXPECT_THAT(qt.warnings(), IsEmpty());
    }

    // Lets the page draw for a moment, grabs it and keeps it as <name>.png.
    static QImage grabShown(const std::string& name) { return testing::grab_shown(VQ_SCREENSHOT_FOLDER, name); }

    testing::qt_warning_record qt;
};

// Whether a visible text of the shown window reads `text`.
bool shows(const char* text)
{
    QQuickWindow* window = testing::shown_window();
    return window != nullptr && std::ranges::count(testing::visible_texts(*window), std::string(text)) > 0;
}

// Strip N's left edge and the parts of it the probes look at.
int strip(int index)
{
    return 4 + 159 * index;
}

TEST_F(MixerPage, TheFocusedInstancesMixerShowsItsChannelsAndThenItsParameterView)
{
    using namespace models::testing;
    send(array({2, "handshake",
                array({map({{"host_protocol_version", "2.4.0"},
                            {"symbol_registry", array({})},
                            {"agent_version", "agent 5"},
                            {"utc_clock", "2025-03-01T14:05:09+0000"},
                            {"disable_heartbeat_validation", true}})})}));
    send(array({2, "client_instance_add", array({"Synth", map({{"name", "Synth"}, {"type", "vst3"}})})}));
    send(array({2, "client_focus_acquire", array({"Synth"})}));

    // Four tracks, the first selected, the second muted, the fourth muted by
    // another's solo; the rest empty.
    auto mixer = std::make_shared<models::mixer_viewmodel>();
    models::mixer_track track;
    track.type = models::track_type::audio;
    track.volume = 0.5F;
    track.volume_label = "-6.0 dB";
    track.pan_label = "C";
    track.meter = {0.75F, 0.5F};
    mixer->data().track_infos.assign(8, track);
    auto& tracks = mixer->data().track_infos;
    tracks[0].name = "Drums";
    tracks[0].color = "#1acafa";
    tracks[0].selected = true;
    tracks[1].name = "Bass";
    tracks[1].mute = true;
    tracks[2].name = "Keys";
    tracks[3].name = "Pads";
    tracks[3].mute_by_solo = true;
    for (std::size_t empty = 4; empty < tracks.size(); ++empty) {
        tracks[empty].type = models::track_type::empty;
    }
    pmx_mk3::PMX_MK3& device = application->deviceApplication();
    boost::asio::post(application->eventLoop(), [&device, mixer] {
        device.handle_action(actions::device_actions::set_odr_model{vq::symbol("mixer"), mixer});
    });
    send(array({2, "client_page_set", array({"Synth", "mixer"})}));
    MixerModel& model = *application->displayRenderer().deviceDisplayModel().mixerModel();
    ASSERT_TRUE(testing::process_events_until([] { return shows("Keys"); }));

    const QImage channels = grabShown("mixer_channels");
    ASSERT_FALSE(channels.isNull());
    const auto texts = testing::visible_texts(*testing::shown_window());
    for (const char* shown : {"Drums", "Bass", "Keys", "-6.0 dB"}) {
        EXPECT_THAT(texts, Contains(shown));
    }
    // Names 84 below the top, the muted one dimmed; the selected strip on its
    // background; meters in the track's colour (mint without one) up to
    // their levels; the empty strips dark.
    EXPECT_TRUE(testing::holds(channels, QRect(strip(0) + 15, 84, 129, 24), high, 24));
    EXPECT_TRUE(testing::holds(channels, QRect(strip(2) + 15, 84, 129, 24), high, 24));
    EXPECT_FALSE(testing::holds(channels, QRect(strip(1) + 15, 84, 129, 24), high, 60));
    EXPECT_TRUE(testing::not_uniform(channels, QRect(strip(1) + 15, 84, 129, 24)));
    EXPECT_TRUE(testing::near(testing::colour_at(channels, strip(0) + 4, 70), selection));
    EXPECT_TRUE(testing::near(testing::colour_at(channels, strip(2) + 4, 70), black));
    const int meterBottom = 417;  // the fader meter's bottom row, above the volume text
    EXPECT_TRUE(testing::near(testing::colour_at(channels, strip(0) + 57, meterBottom - 100), track_colour));
    EXPECT_TRUE(testing::near(testing::colour_at(channels, strip(0) + 57, meterBottom - 180), empty_channel));
    EXPECT_TRUE(testing::near(testing::colour_at(channels, strip(2) + 101, meterBottom - 50), QColor(0x19, 0xe5, 0xa0)));
    for (int empty = 4; empty < 8; ++empty) {
        EXPECT_FALSE(testing::not_uniform(channels, QRect(strip(empty), 60, 159, 60))) << empty;
        EXPECT_TRUE(testing::near(testing::colour_at(channels, strip(empty) + 57, meterBottom - 10), empty_channel))
            << empty;
    }

    // The fourth track's mute square blinks with the page's flash, a second
    // each phase; the muted track's stays blue. Each grab follows a change
    // of phase at once.
    const QPoint muteSquare(strip(3) + 135 + 7, 365 + 2 * 19 + 1);
    const QPoint mutedSquare(strip(1) + 135 + 7, 365 + 2 * 19 + 1);
    const QColor dimmedBlue(0x14, 0x27, 0x43);  // 27 % of the blue
    const QColor dimmedLow(0x0d, 0x0d, 0x0d);
    for (const char* phase : {"mixer_flash_a", "mixer_flash_b"}) {
        const bool before = model.flashState();
        ASSERT_TRUE(testing::process_events_until([&] { return model.flashState() != before; }));
        const QImage image = grabShown(phase);
        const QColor mute = testing::colour_at(image, muteSquare.x(), muteSquare.y());
        EXPECT_TRUE(testing::near(mute, model.flashState() ? dimmedBlue : dimmedLow, 4))
            << phase << ": " << mute.name().toStdString();
        EXPECT_TRUE(testing::near(testing::colour_at(image, mutedSquare.x(), mutedSquare.y()), dimmedBlue, 4));
    }

    // The DAW control side turns the encoders to the selected track's
    // plug-in: the banner with the hint over it and the track in the info bar.
    model.setMixerFocus(MixerModel::Parameters);
    ASSERT_TRUE(testing::process_events_until([] { return shows("Add plugin in DAW to see its parameters"); }));
    const QImage parameters = grabShown("mixer_parameters");
    ASSERT_FALSE(parameters.isNull());
    EXPECT_THAT(testing::visible_texts(*testing::shown_window()), Not(Contains("Bass")));
    EXPECT_TRUE(testing::not_uniform(parameters, QRect(0, 120, 200, 150)));
    EXPECT_TRUE(testing::holds(parameters, QRect(212, 120, 856, 150), high, 24));
    EXPECT_TRUE(testing::holds(parameters, QRect(16, 60, 200, 56), high, 24)) << "the track's name";
    EXPECT_FALSE(testing::not_uniform(parameters, QRect(0, 280, 1280, 60))) << "no parameter mapped";
}

// A DAW of the generic DAW protocol on the computer, over the simulator's
// MIDI: its tracks fill the mixer page that the DAW control client shows.
TEST_F(MixerPage, TheDawsTracksAreDrawnOnTheMixerPage)
{
    using generic_daw::make_daw_sysex;
    const auto text = [](std::string_view bytes) { return std::vector<std::uint8_t>(bytes.begin(), bytes.end()); };
    testing::midi_peer daw(*simulated, 1);
    ASSERT_TRUE(daw.control_change(1, 4));
    ASSERT_TRUE(daw.receives({0xBF, 1, 4}));
    // Two audio tracks, the first selected, the second muted; six empty ones.
    for (const std::uint8_t track : {0, 1}) {
        ASSERT_TRUE(daw.send(make_daw_sysex(0x40, 3, track, {})));
        ASSERT_TRUE(daw.send(make_daw_sysex(0x46, 0, track, text("-6.0 dB"))));
    }
    ASSERT_TRUE(daw.send(make_daw_sysex(0x48, 0, 0, text("Drums"))));
    ASSERT_TRUE(daw.send(make_daw_sysex(0x48, 0, 1, text("Bass"))));
    ASSERT_TRUE(daw.send(make_daw_sysex(0x42, 1, 0, {})));
    ASSERT_TRUE(daw.send(make_daw_sysex(0x43, 1, 1, {})));
    ASSERT_TRUE(daw.send(make_daw_sysex(7, 5, 0, text("Bitwig"))));
    // The page shows once the strips carry the DAW's names and labels.
    ASSERT_TRUE(testing::process_events_until([&] {
        if (testing::shown_page() != Pages::Mixer || testing::shown_window() == nullptr) {
            return false;
        }
        const auto texts = testing::visible_texts(*testing::shown_window());
        return std::ranges::all_of(std::array{"Drums", "Bass", "-6.0 dB"}, [&](const char* shown) {
            return std::ranges::count(texts, std::string(shown)) > 0;
        });
    }));

    const QImage channels = grabShown("mixer_daw_channels");
    ASSERT_FALSE(channels.isNull());
    EXPECT_TRUE(testing::holds(channels, QRect(strip(0) + 15, 84, 129, 24), high, 24));
    EXPECT_FALSE(testing::holds(channels, QRect(strip(1) + 15, 84, 129, 24), high, 60)) << "the muted track dimmed";
    EXPECT_TRUE(testing::not_uniform(channels, QRect(strip(1) + 15, 84, 129, 24)));
    EXPECT_TRUE(testing::near(testing::colour_at(channels, strip(0) + 4, 70), selection));
    EXPECT_TRUE(testing::near(testing::colour_at(channels, strip(1) + 4, 70), black));
    for (int empty = 2; empty < 8; ++empty) {
        EXPECT_FALSE(testing::not_uniform(channels, QRect(strip(empty), 60, 159, 60))) << empty;
    }
    // The DAW's name chose the page's style on the device; the page takes it.
    const MixerModel& model = *application->displayRenderer().deviceDisplayModel().mixerModel();
    EXPECT_TRUE(testing::process_events_until([&] { return model.pageStyle() == MixerModel::BitwigStyle; }));
}

// The DAW's plug-in chain of the selected track: the parameter view of the
// mixer page shows it on the display buttons, the selected plug-in checked,
// and the DAW's own selection moves the check.
TEST_F(MixerPage, TheDawsPluginChainIsTheParameterViewsButtonRow)
{
    using generic_daw::make_daw_sysex;
    const auto text = [](std::string_view bytes) { return std::vector<std::uint8_t>(bytes.begin(), bytes.end()); };
    testing::midi_peer daw(*simulated, 1);
    ASSERT_TRUE(daw.control_change(1, 4));
    ASSERT_TRUE(daw.receives({0xBF, 1, 4}));
    ASSERT_TRUE(daw.send(make_daw_sysex(0x40, 3, 0, {})));
    ASSERT_TRUE(daw.send(make_daw_sysex(0x48, 0, 0, text("Drums"))));
    ASSERT_TRUE(daw.send(make_daw_sysex(7, 5, 0, text("Bitwig"))));
    // EQ, a rack holding Comp, and Delay; items end at single NULs.
    using namespace std::string_view_literals;
    ASSERT_TRUE(daw.send(make_daw_sysex(0x71, 0, 0, text("EQ\0{\"n\":\"Rack\",\"c\":[\"Comp\"]}\0Delay"sv))));

    PluginChainModel& chain = *application->displayRenderer().deviceDisplayModel().pluginChain();
    MixerModel& model = *application->displayRenderer().deviceDisplayModel().mixerModel();
    ASSERT_TRUE(testing::process_events_until([&] {
        return testing::shown_page() == Pages::Mixer && chain.dawChainActive() && chain.dawChain().size() == 4;
    }));
    EXPECT_EQ(chain.dawChain()[1].container, 1);
    EXPECT_EQ(chain.dawChain()[2].child, 1);
    ASSERT_NE(chain.selectedDawEntry(), nullptr);
    EXPECT_EQ(chain.selectedDawEntry()->name, "EQ");

    // The Plug-in button turns the DAW's encoders to the selected track's
    // plug-in. The names in the display buttons' row above the banner, left
    // to right; the selected one on the checked button's lighter ground, the
    // rack with its container icon in the corner. The page is grabbed once
    // the parameter view shows them.
    constexpr unsigned plugin_button = 33;
    press(plugin_button);
    std::vector<QRect> names;
    ASSERT_TRUE(testing::process_events_until([&] {
        if (model.mixerFocus() != MixerModel::Parameters) {
            return false;
        }
        names.clear();
        for (const char* shown : {"EQ", "Rack", "Comp", "Delay"}) {
            for (QQuickItem* item : testing::visible_items(testing::shown_window()->contentItem(), "QQuickText")) {
                const QRect rect = testing::window_rect(*item);
                if (item->property("text").toString() == QString::fromUtf8(shown) && rect.bottom() < 60) {
                    names.push_back(rect);
                }
            }
        }
        return names.size() == 4;
    }));
    const QImage parameters = grabShown("mixer_daw_plugin_chain");
    ASSERT_FALSE(parameters.isNull());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(testing::not_uniform(parameters, names[i])) << i;
        if (i > 0) {
            EXPECT_GT(names[i].left(), names[i - 1].right()) << i;
        }
    }
    const auto ground = [&](std::size_t i) {
        return testing::colour_at(parameters, names[i].center().x() - 50, names[i].center().y());
    };
    EXPECT_GT(ground(0).lightness(), ground(1).lightness() + 20);
    EXPECT_TRUE(testing::near(ground(1), ground(2)));
    const int rack = 6 + 159;
    const int comp = 6 + 2 * 159;
    EXPECT_TRUE(testing::not_uniform(parameters, QRect(rack + 2, 8, 12, 10)));
    EXPECT_FALSE(testing::not_uniform(parameters, QRect(comp + 2, 8, 12, 10)));

    // The DAW selects the rack's Comp (path 1, 0): its button is checked.
    ASSERT_TRUE(daw.send(make_daw_sysex(0x70, 0, 1, {0})));
    ASSERT_TRUE(testing::process_events_until(
        [&] { return chain.selectedDawEntry() != nullptr && chain.selectedDawEntry()->name == "Comp"; }));
    const QImage selected = grabShown("mixer_daw_plugin_selected");
    ASSERT_FALSE(selected.isNull());
    const auto selectedGround = [&](std::size_t i) {
        return testing::colour_at(selected, names[i].center().x() - 50, names[i].center().y());
    };
    EXPECT_GT(selectedGround(2).lightness(), selectedGround(0).lightness() + 20);
    EXPECT_TRUE(testing::near(selectedGround(0), ground(1)));
}

}  // namespace
}  // namespace vq::odr::renderer
