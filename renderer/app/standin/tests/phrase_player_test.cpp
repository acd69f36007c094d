#include "app/standin/phrase_player.hpp"

#include "app/application/renderer_application.hpp"
#include "app/standin/simulated_board.hpp"
#include "app/testing/waiting.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "engines/tracking/midi_note_on_state.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>

namespace vq::odr::renderer::standin {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

std::vector<phrase_step> steps_of(const std::string& text)
{
    std::istringstream in(text);
    auto parsed = parse_phrase(in);
    if (const auto* error = std::get_if<phrase_error>(&parsed)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->reason;
        return {};
    }
    return std::get<0>(std::move(parsed));
}

TEST(PhraseFile, PacketsAndSettingsInTimeOrder)
{
    const auto steps = steps_of("# a phrase\n"
                                "\n"
                                "20 set arpeggiator_model.enabled true\n"
                                "0 20903c64\n"
                                "10 40903c00 ffff0000\n"
                                "20 set scale_model.scale 1:3\n"
                                "5 set fluxplay_focus 1\n");
    ASSERT_EQ(steps.size(), 5U);
    EXPECT_EQ(std::get<phrase_packet>(steps[0].action).packet, (midi::universal_packet{{0x20903C64, 0, 0, 0}}));
    EXPECT_EQ(steps[1].at, 5ms);
    EXPECT_EQ(std::get<phrase_packet>(steps[2].action).packet,
              (midi::universal_packet{{0x40903C00, 0xFFFF0000, 0, 0}}));

    models::fluxplay_engine_model_data data;
    for (const auto& step : steps) {
        if (const auto* setting = std::get_if<phrase_setting>(&step.action)) {
            setting->write(data);
        }
    }
    EXPECT_TRUE(data.arpeggiator_model.enabled);
    EXPECT_EQ(data.scale_model.scale.index(), 1U);
    EXPECT_EQ(std::get<1>(data.scale_model.scale), modes_scale{3});
    EXPECT_EQ(data.fluxplay_focus, models::fluxplay_focus_kind::scale);
    EXPECT_EQ(std::get<phrase_setting>(steps[3].action).notify,
              &models::fluxplay_engine_model::notify_arpeggiator_changed);
}

TEST(PhraseFile, TheFirstBadLineIsNamed)
{
    struct row {
        const char* text;
        std::size_t line;
    };
    const std::vector<row> rows{
        {"x 20903c64", 1},
        {"0 20903c64\n-5 20903c64", 2},
        {"0", 1},
        {"0 20903c64 0", 1},                 // a one-word type with two words
        {"0 40903c00", 1},                   // a two-word type with one
        {"0 123456789", 1},                  // more than 32 bits
        {"0 zz", 1},
        {"0 f0000000 0 0 0 0", 1},           // five words
        {"0 set scale_model.nothing 1", 1},
        {"0 set scale_model.root_note 12", 1},
        {"0 set arpeggiator_model.current_shortcut 4", 1},
        {"0 set scale_model.scale 8:0", 1},
        {"0 set scale_model.scale 0:15", 1},
        {"0 set midi_configuration.input_note_group 256", 1},
        {"0 set arpeggiator_model.enabled maybe", 1},
        {"0 set arpeggiator_model.enabled", 1},
        {"0 set arpeggiator_model.enabled true extra", 1},
        {"0 press", 1},
        {"0 press shift extra", 1},
        {"0 press nothing", 1},
        {"0 press encoder_1", 1},            // an encoder is touched
        {"0 touch shift", 1},                // a button is pressed
        {"0 touch encoder_9", 1},
        {"0 release", 1},
        {"0 release Shift", 1},
        {"0 press shift\n5 release shift\n10 press shft", 3},
        {"0 turn encoder_1", 1},
        {"0 turn encoder_1 0", 1},
        {"0 turn encoder_1 10001", 1},
        {"0 turn encoder_1 -10001", 1},
        {"0 turn encoder_1 -2147483648", 1},
        {"0 turn encoder_1 1.5", 1},
        {"0 turn encoder_1 +5", 1},
        {"0 turn encoder_1 5 6", 1},
        {"0 turn shift 5", 1},
        {"0 screenshot", 1},
        {"0 screenshot   \t", 1},
    };
    for (const row& r : rows) {
        std::istringstream in(r.text);
        const auto parsed = parse_phrase(in);
        ASSERT_TRUE(std::holds_alternative<phrase_error>(parsed)) << r.text;
        EXPECT_EQ(std::get<phrase_error>(parsed).line, r.line) << r.text;
    }
}

TEST(PhraseFile, AMisspeltKeywordIsNamedAndAWordOfHexDigitsIsAPacket)
{
    const struct {
        const char* text;
        std::size_t line;
        std::string reason_start;
    } rows[] = {
        {"0 press shift\n5 prses shift", 2, "no keyword prses;"},
        {"0 Set scale_model.enabled true", 1, "no keyword Set;"},
        {"0 0x20903c64", 1, "no keyword 0x20903c64;"},
        {"0 add 1", 1, "a packet is "},  // hexadecimal digits only
        {"0 123456789", 1, "a packet is "},
    };
    for (const auto& r : rows) {
        std::istringstream in(r.text);
        const auto parsed = parse_phrase(in);
        ASSERT_TRUE(std::holds_alternative<phrase_error>(parsed)) << r.text;
        EXPECT_EQ(std::get<phrase_error>(parsed).line, r.line) << r.text;
        EXPECT_TRUE(std::get<phrase_error>(parsed).reason.starts_with(r.reason_start))
            << r.text << ": " << std::get<phrase_error>(parsed).reason;
    }
}

TEST(PhraseFile, ControlAndScreenshotLines)
{
    const auto steps = steps_of("0 press shift\n"
                                "5 release shift\n"
                                "10 touch encoder_3\n"
                                "15 release encoder_3\n"
                                "20 turn encoder_8 -1200\n"
                                "25 turn joycoder 9\n"
                                "30 press display_button_1\n"
                                "35 release display_button_5\n"
                                "40 press transpose_up\n"
                                "45 touch joycoder\n"
                                "50 screenshot   shots/the tour.png  \n");
    const std::vector<std::variant<phrase_button, phrase_turn>> expected{
        phrase_button{12, true},  phrase_button{12, false}, phrase_button{42, true},
        phrase_button{42, false}, phrase_turn{7, -1200},    phrase_turn{joycoder_encoder, 9},
        phrase_button{20, true},  phrase_button{16, false}, phrase_button{66, true},
        phrase_button{30, true},
    };
    ASSERT_EQ(steps.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::visit(
            [&](const auto& control) {
                const auto* read = std::get_if<std::decay_t<decltype(control)>>(&steps[i].action);
                ASSERT_NE(read, nullptr) << i;
                EXPECT_EQ(*read, control) << i;
            },
            expected[i]);
    }
    EXPECT_EQ(std::get<phrase_screenshot>(steps.back().action).file, "shots/the tour.png");
}

TEST(PhraseFile, TheTourIsAPhraseWithAPictureOfEachPage)
{
    std::ifstream tour(VQ_TOUR_PHRASE);
    ASSERT_TRUE(tour) << VQ_TOUR_PHRASE;
    const auto parsed = parse_phrase(tour);
    ASSERT_TRUE(std::holds_alternative<std::vector<phrase_step>>(parsed))
        << std::get<phrase_error>(parsed).line << ": " << std::get<phrase_error>(parsed).reason;
    std::vector<std::string> files;
    for (const phrase_step& step : std::get<std::vector<phrase_step>>(parsed)) {
        if (const auto* screenshot = std::get_if<phrase_screenshot>(&step.action)) {
            files.push_back(screenshot->file);
        }
    }
    EXPECT_EQ(files.size(), 20U);
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), files.size());
}

TEST(PhraseFile, ControlsAreTheCoprocessorsInputReports)
{
    using report = phrase_input_reports::report;
    phrase_input_reports reports;
    // Shift is button 12 of report 0x01; the touch of encoder 3 button 42,
    // the third touch bit of report 0x02; transpose up button 66, in 0x03.
    EXPECT_EQ(reports.button({12, true}), (report{0x01, 0, 0x10, 0, 0, 0, 0, 0}));
    const report touched{0x02, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(reports.button({42, true}), touched);
    EXPECT_EQ(reports.button({66, true}), (report{0x03, 0x04}));
    EXPECT_EQ(reports.button({66, false}), (report{0x03, 0}));

    // Encoder 8 from 0 down 1200 of its 1000 positions a turn: where it
    // stands, then parts of at most a quarter turn, its touch still held.
    const auto down = reports.turn({7, -1200});
    ASSERT_EQ(down.size(), 6U);
    EXPECT_EQ(down[0], touched);
    std::vector<unsigned> positions;
    for (const report& r : down) {
        ASSERT_EQ(r.size(), 18U);
        EXPECT_EQ(r[1], 0x04);
        positions.push_back(r[16] | unsigned{r[17]} << 8);
    }
    EXPECT_EQ(positions, (std::vector<unsigned>{0, 750, 500, 250, 0, 800}));

    // The joycoder's 4-bit position in report 0x01 goes up by 7 at most, Shift still held.
    const auto up = reports.turn({joycoder_encoder, 9});
    ASSERT_EQ(up.size(), 3U);
    EXPECT_EQ(up[0], (report{0x01, 0, 0x10, 0, 0, 0, 0, 0}));
    EXPECT_EQ(up[1], (report{0x01, 0, 0x10, 0, 0, 0, 7, 0}));
    EXPECT_EQ(up[2], (report{0x01, 0, 0x10, 0, 0, 0, 9, 0}));
    EXPECT_EQ(reports.turn({joycoder_encoder, -10}).back(), (report{0x01, 0, 0x10, 0, 0, 0, 15, 0}));
}

// Stands between the engine controller and the key glow on the Event thread:
// keeps the newest table of sounding notes and passes each on.
class note_table_recorder final : public midi_note_on_state::observer {
public:
    explicit note_table_recorder(std::shared_ptr<midi_note_on_state::observer> key_glow)
        : key_glow_(std::move(key_glow))
    {
    }

    void note_on_state_changed(const midi_note_on_state& state) override
    {
        {
            const std::lock_guard lock(mutex_);
            newest_ = state;
            sounded_ = sounded_ || state != midi_note_on_state{};
        }
        key_glow_->note_on_state_changed(state);
    }

    // Whether some note sounded and none sounds now.
    bool sounded_and_ended_empty() const
    {
        const std::lock_guard lock(mutex_);
        return sounded_ && newest_ == midi_note_on_state{};
    }

private:
    const std::shared_ptr<midi_note_on_state::observer> key_glow_;
    mutable std::mutex mutex_;
    midi_note_on_state newest_;
    bool sounded_ = false;
};

class PhrasePlayer : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        write_board_files();
        simulated = std::make_unique<simulated_board>();
        application.emplace(chooseStartPath({}), argc, argv);
        ASSERT_TRUE(testing::process_events_until([] { return testing::thread_exists("MIDI"); }));
    }
    void TearDown() override
    {
        application.reset();
        simulated.reset();
    }
    // These phrases take no screenshots.
    std::unique_ptr<phrase_player> play(const std::vector<phrase_step>& steps)
    {
        return std::make_unique<phrase_player>(
            steps, simulated->coprocessor(), application->fluxplayEngineModel(),
            [this](std::function<void()> job) { application->dispatchOnEventThread(std::move(job)); },
            [](const std::string& file, const std::function<void()>& taken) {
                ADD_FAILURE() << "screenshot " << file;
                taken();
            });
    }

    vq::testing::log_capture log;
    std::unique_ptr<simulated_board> simulated;
    int argc = 1;
    char name[8] = "vq-tarn";
    char* argv[2] = {name, nullptr};
    std::optional<RendererApplication> application;
};

TEST_F(PhrasePlayer, PlaysNotesAndModelWritesAndLogsWhatComesBack)
{
    // The scale engines (C major) play a note of the keybed's group 4 on
    // group 0. Switched off, they leave the second note to the coprocessor:
    // it does not come back. Switched on again, the third does.
    const auto steps = steps_of("0 set scale_model.scale 0:1\n"
                                "0 set scale_model.enabled true\n"
                                "100 24903c64\n"
                                "130 24803c00\n"
                                "200 set scale_model.enabled false\n"
                                "400 24904064\n"
                                "430 24804000\n"
                                "500 set scale_model.enabled true\n"
                                "700 24904564\n");
    {
        const auto player = play(steps);
        ASSERT_TRUE(simulated->coprocessor().wait_for_midi_packets(3, 10s));
        ASSERT_TRUE(testing::process_events_until([&] { return log.contains("20904564 00000000"); }));
    }
    EXPECT_THAT(simulated->coprocessor().midi_packets(),
                ElementsAre(midi::universal_packet{{0x20903C64, 0, 0, 0}}, midi::universal_packet{{0x20803C00, 0, 0, 0}},
                            midi::universal_packet{{0x20904564, 0, 0, 0}}));
    const auto times = simulated->coprocessor().midi_packet_times();
    ASSERT_EQ(times.size(), 3U);
    EXPECT_GE(times[2] - times[0], 500ms);
    EXPECT_TRUE(log.contains("info: phrase_player: received at "));
}

TEST_F(PhrasePlayer, AKeyHeldWhileTheInputGroupChangesIsNotPlayedByTheArpeggiator)
{
    // Key 60 goes down on the keybed's group 4; the engines then listen to
    // group 5, so its release passes them by. The arpeggiator switched on
    // afterwards has nothing to play. The last note, played by the scale
    // engines on the keybed's group again, shows that all before it was
    // handled.
    const auto steps = steps_of("0 24903c64\n"
                                "50 set midi_configuration.input_note_group 5\n"
                                "100 24803c00\n"
                                "150 set arpeggiator_model.enabled true\n"
                                "250 set arpeggiator_model.enabled false\n"
                                "250 set midi_configuration.input_note_group 4\n"
                                "250 set scale_model.scale 0:1\n"
                                "250 set scale_model.enabled true\n"
                                "400 24904564\n");
    // The key goes down once the start-up's settings hold: the keybed's group is heard.
    ASSERT_TRUE(testing::event_thread_caught_up(*application));
    {
        const auto player = play(steps);
        ASSERT_TRUE(testing::process_events_until([&] { return log.contains("20904564 00000000"); }));
    }
    EXPECT_THAT(simulated->coprocessor().midi_packets(), ElementsAre(midi::universal_packet{{0x20904564, 0, 0, 0}}));
}

TEST_F(PhrasePlayer, TheScaleEnginesMapChordAndHarmonizeTheKeysPlayed)
{
    // The keybed plays on group 4, the engines answer on group 0. C major,
    // mapped: key 61 plays 62. Then the chord set with automatic position:
    // the first chord (key 61, over its bass 52) is the anchor, and key 72's
    // chord 76 79 84 is steered down to 64 67 72 (its bass stays 60). Then
    // the diatonic harmonizer adds the third.
    const auto steps = steps_of("0 set scale_model.scale 0:1\n"
                                "0 set scale_model.enabled true\n"
                                "100 24903d64\n"
                                "130 24803d40\n"
                                "160 set scale_model.scale_mode 2\n"
                                "160 set scale_model.auto_position true\n"
                                "260 24903d64\n"
                                "290 24803d40\n"
                                "320 24904864\n"
                                "350 24804840\n"
                                "380 set scale_model.scale_mode 1\n"
                                "380 set scale_model.diatonic_chord 1\n"
                                "480 24903d64\n"
                                "510 24803d40\n");
    std::shared_ptr<note_table_recorder> notes_sounding;
    std::promise<void> recording;
    application->dispatchOnEventThread([&] {
        notes_sounding = std::make_shared<note_table_recorder>(application->deviceApplication().keyglowEngine());
        application->midiEngine().controller()->set_active_note_observer(notes_sounding);
        recording.set_value();
    });
    recording.get_future().wait();
    {
        const auto player = play(steps);
        ASSERT_TRUE(simulated->coprocessor().wait_for_midi_packets(22, 10s));
    }
    const auto notes = [](std::uint32_t status, std::vector<std::uint32_t> keys, std::uint32_t velocity) {
        std::vector<midi::universal_packet> packets;
        for (const std::uint32_t key : keys) {
            packets.push_back({{0x20000000u | status << 16 | key << 8 | velocity, 0, 0, 0}});
        }
        return packets;
    };
    std::vector<midi::universal_packet> expected;
    for (const auto& part : {notes(0x90, {62}, 100), notes(0x80, {62}, 64),
                             notes(0x90, {52, 64, 67, 71}, 100), notes(0x80, {52, 64, 67, 71}, 64),
                             notes(0x90, {60, 64, 67, 72}, 100), notes(0x80, {60, 64, 67, 72}, 64),
                             notes(0x90, {62, 65}, 100), notes(0x80, {62, 65}, 64)}) {
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(simulated->coprocessor().midi_packets(), expected);
    EXPECT_TRUE(testing::process_events_until([&] { return notes_sounding->sounded_and_ended_empty(); }));
}

TEST_F(PhrasePlayer, TheArpeggiatorPlaysTheMappedKeysInTimeWithTheClock)
{
    // C major, mapped: keys 60 and 61 play 60 and 62. The arpeggiator plays
    // them upwards in eighths at 120 beats a minute (250 ms a step), each
    // note for half a step, until the keys are released.
    const auto steps = steps_of("0 set scale_model.scale 0:1\n"
                                "0 set scale_model.enabled true\n"
                                "0 set arpeggiator_model.mode 0\n"
                                "0 set arpeggiator_model.type 0\n"
                                "0 set arpeggiator_model.rate 9\n"
                                "0 set arpeggiator_model.gate 0.5\n"
                                "0 set arpeggiator_model.enabled true\n"
                                "100 24903c64\n"
                                "100 24903d64\n"
                                "1200 24803c40\n"
                                "1200 24803d40\n");
    {
        const auto player = play(steps);
        ASSERT_TRUE(simulated->coprocessor().wait_for_midi_packets(10, 10s));
    }
    const auto packets = simulated->coprocessor().midi_packets();
    const auto times = simulated->coprocessor().midi_packet_times();
    ASSERT_EQ(packets.size(), 10U);
    for (std::size_t step = 0; step < 5; ++step) {
        const std::uint32_t key = step % 2 == 0 ? 60 : 62;
        EXPECT_EQ(packets[2 * step], (midi::universal_packet{{0x20900064u | key << 8, 0, 0, 0}})) << step;
        EXPECT_EQ(packets[2 * step + 1], (midi::universal_packet{{0x20800040u | key << 8, 0, 0, 0}})) << step;
        // Half a step, 125 ms. A loaded machine delivers either end late, a
        // late Note On shortening the note as much as a late Note Off
        // lengthens it: the bounds tell half a step from none and a whole one.
        const auto length = times[2 * step + 1] - times[2 * step];
        EXPECT_GT(length, 50ms) << step;
        EXPECT_LT(length, 200ms) << step;
    }
    const auto four_steps = times[8] - times[0];
    EXPECT_GT(four_steps, 980ms);
    EXPECT_LT(four_steps, 1100ms);
}

TEST_F(PhrasePlayer, ADinOverloadStopsTheArpeggioOnceWithOneNotification)
{
    // Chords on all 16 channels of the keybed's group played at the fastest
    // rate as chords: with their copies for the DIN port far above its 1000
    // messages a second.
    std::string phrase = "0 set arpeggiator_model.mode 0\n"
                         "0 set arpeggiator_model.type 4\n"
                         "0 set arpeggiator_model.rate 21\n"
                         "0 set arpeggiator_model.gate 0.5\n"
                         "0 set arpeggiator_model.enabled true\n";
    for (std::uint32_t channel = 0; channel < 16; ++channel) {
        for (const std::uint32_t key : {60u, 64u, 67u}) {
            phrase += fmt::format("100 {:08x}\n", 0x24900064u | channel << 16 | key << 8);
        }
    }
    // The start-up job queued on the Event thread routes the engine's output
    // by the settings: the test's routing comes after it.
    ASSERT_TRUE(testing::event_thread_caught_up(*application));
    application->setMIDIOutputToDIN(true);
    const auto player = play(steps_of(phrase));
    constexpr const char* warning = "showGlobalNotification: MIDI output overload warning: "
                                    "MIDI DIN output is limited to 1000 messages per second";
    ASSERT_TRUE(testing::process_events_until([&] { return log.contains(warning); }, 20s))
        << simulated->coprocessor().midi_packets().size() << " packets came back";

    const auto note_ons = [&] {
        const auto packets = simulated->coprocessor().midi_packets();
        return std::count_if(packets.begin(), packets.end(), [](const midi::universal_packet& packet) {
            return (packet.words[0] & 0xFFF00000u) == 0x20900000u;
        });
    };
    EXPECT_GE(note_ons(), 10 * 48) << "at least ten steps of 48 notes";
    // What went out before the stop may still be on its way to the
    // simulator; then 60 ms, about four steps, pass with none, the keys still
    // held. A running arpeggio is never quiet that long.
    auto played = note_ons();
    const auto quiet = [&] {
        std::this_thread::sleep_for(60ms);
        return std::exchange(played, note_ons()) == played;
    };
    EXPECT_TRUE(testing::process_events_until(quiet, 5s)) << played << " notes";
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(warning) != std::string::npos; }),
              1);
}

TEST_F(PhrasePlayer, TheInternalClockSendsTimingClockAndBarMarkers)
{
    // 120 beats a minute: a Timing Clock every 20.83 ms, a Bar Marker with
    // the bar's number before the first clock of each bar after bar 0 (the
    // 97th, the 193rd, ...).
    const auto steps = steps_of("0 set midi_configuration.experimental_features_enabled true\n"
                                "0 set midi_configuration.send_midi_clock true\n");
    constexpr midi::universal_packet timing_clock{{0x10F80000, 0, 0, 0}};
    constexpr std::size_t clocks_per_bar = 96;
    constexpr std::uint32_t bars = 3;
    const auto bar_marker = [](std::uint32_t bar) {
        return midi::universal_packet{{0x30067F7F, 0x03010000u | (bar & 0x7F) << 8 | (bar >> 7 & 0x7F), 0, 0}};
    };
    {
        // Half a bar more than the bars' clocks and markers, for wakes a
        // loaded machine delays.
        const auto player = play(steps);
        ASSERT_TRUE(simulated->coprocessor().wait_for_midi_packets(
            bars * clocks_per_bar + 1 + bars + clocks_per_bar / 2, 20s))
            << simulated->coprocessor().midi_packets().size() << " packets came back";
    }
    const auto packets = simulated->coprocessor().midi_packets();
    const auto times = simulated->coprocessor().midi_packet_times();
    ASSERT_EQ(times.size(), packets.size());
    ASSERT_EQ(packets.front(), timing_clock);
    std::size_t clocks = 0;
    std::vector<std::chrono::steady_clock::time_point> bar_lines{times.front()};
    for (std::size_t i = 0; i < packets.size(); ++i) {
        if (packets[i] == timing_clock) {
            ++clocks;
            continue;
        }
        const auto marker = static_cast<std::uint32_t>(bar_lines.size());
        ASSERT_EQ(packets[i], bar_marker(marker)) << i;
        // Right before the first clock of its bar. A wake later than a step
        // sends one clock for the steps it passed, so a loaded machine may
        // have sent fewer before it.
        ASSERT_LT(i + 1, packets.size());
        ASSERT_EQ(packets[i + 1], timing_clock) << i;
        EXPECT_LE(clocks, marker * clocks_per_bar) << marker;
        EXPECT_GT(clocks, (marker - 1) * clocks_per_bar) << marker;
        bar_lines.push_back(times[i + 1]);
    }
    ASSERT_GT(bar_lines.size(), bars);
    // A 4/4 bar is 2 s; a loaded machine may deliver late, never early.
    for (std::uint32_t bar = 1; bar <= bars; ++bar) {
        const auto length = bar_lines[bar] - bar_lines[bar - 1];
        EXPECT_GT(length, 1900ms) << bar;
        EXPECT_LT(length, 3s) << bar;
    }
}

}  // namespace
}  // namespace vq::odr::renderer::standin
