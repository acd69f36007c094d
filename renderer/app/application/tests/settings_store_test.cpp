/*
 * Each test puts msgpack files into the registry, starts the renderer by hand, and judges the
 * result by three things: the models, the control frames the simulated coprocessor recorded, and
 * the files read back. The order matters, because a file written after start() would miss the read
 * at start. Changes enter as control frames from the coprocessor or as messages from a simulated
 * agent, which needs connectAgent() first. Work runs on other threads, so most outcomes are polled
 * for rather than checked at once. restart() swaps in a new board and application to show what
 * lasted through the files alone.
 */
#include "app/testing/standin_application.hpp"
#include "app/testing/waiting.hpp"
#include "base/testing/log_capture.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/written.hpp"
#include "protocol/testing/simulated_agent.hpp"
#include "settings/play_assist_files.hpp"
#include "settings/tests/settings_file_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <vector>

// The settings store in the running renderer on the simulated board: the
// files below the board root are read at start and reach the program, a
// pedal calibration from the coprocessor is written at once, and a setting
// from the agent a second later.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using namespace vq::odr::renderer::testing;
using odr::pmx::settings::make_default_settings_model_data;
using frame = std::vector<std::byte>;
using entries = std::vector<pedal_calibration_entry>;

// Packs with the renderer's own packer. The tests use the result both as a stored file and as the
// exact bytes expected back, so any difference in packing shows as a mismatch.
bytes pedal_file(const entries& calibrations)
{
    return models::testing::written([&](auto& packer) { pack_pedal_calibrations(packer, calibrations); });
}

// The control frame that gives the coprocessor one pedal's range: command 2,
// the pedal, a zero, then the low and the high end.
frame pedal_range_frame(std::uint8_t pedal, std::uint16_t low, std::uint16_t high)
{
    // Keeps the low eight bits, so a 16-bit value goes out low byte first: 4000 is 0x0FA0 and
    // becomes 0xA0, 0x0F.
    const auto byte = [](unsigned value) { return static_cast<std::byte>(value & 0xFFU); };
    // Eight header bytes, with the whole frame's length first and the command at index 4, then six
    // payload bytes: 8 + 6 = 14.
    return frame{byte(14),    {}, {}, {}, byte(2), {}, {}, {},
                 byte(pedal), {}, byte(low), byte(low >> 8U), byte(high), byte(high >> 8U)};
}

class SettingsStore : public testing::standin_application_test {
protected:
    // Set in the constructor because GoogleTest calls SetUp() right after it. The test body can
    // then write its files before calling start().
    SettingsStore() { start_on_set_up = false; }
    // A board that has met no agent yet.
    void prepareBoard() override {}
    void TearDown() override
    {
        // The agent was made from the simulated board's bus and coprocessor, so it goes before the
        // base class takes the rest down.
        agent.reset();
        standin_application_test::TearDown();
    }

    void start() { startApplication(chooseStartPath({})); }
    // An agent on the simulated host-data channel, past its handshake.
    void connectAgent()
    {
        agent.emplace(simulated->bus(), simulated->coprocessor().raw());
        ASSERT_TRUE(agent->wait_for_link(10s));
        using models::testing::array;
        using models::testing::map;
        ASSERT_TRUE(agent->send(array({2, "handshake",
                                       array({map({{"host_protocol_version", "2.4.0"},
                                                   {"symbol_registry", array({"handshake_reply"})},
                                                   {"agent_version", "agent 5"},
                                                   {"utc_clock", "2025-03-01T14:05:09+0000"},
                                                   {"disable_heartbeat_validation", true}})})})
                                    .encoded()));
        // The first message of any kind ends the wait; its content is not looked at.
        ASSERT_TRUE(::vq::odr::renderer::testing::process_events_until([&] { return !agent->received().empty(); }));
    }
    // The settings model, read on the Event thread where it lives.
    odr::pmx::settings::settings_model_data settings()
    {
        // Returned by value, so callers compare a copy after the Event thread has moved on.
        return on_event_thread(*application, [&] { return application->settingsModel().get_data(); });
    }
    float brightness() { return settings().led_brightness; }
    // Returns once the message is sent, not once it is applied, so callers wait for the effect.
    // The tests pass 0.25 and 0.75, which a float holds exactly, and can therefore compare with
    // ==.
    void setBrightness(double brightness)
    {
        using models::testing::array;
        using models::testing::map;
        ASSERT_TRUE(
            agent->send(array({2, "settings_set", array({map({{"led_brightness", brightness}})})}).encoded()));
    }
    // Runs the renderer a second time on a new board. The registry files are the only state meant
    // to carry over.
    void restart()
    {
        agent.reset();
        stopApplication();
        // Released explicitly first: the assignment below alone would build the new board while
        // the old one still existed.
        simulated.reset();
        standin::write_board_files();
        simulated = std::make_unique<standin::simulated_board>();
        start();
    }

    // Made with the fixture, before any start(), so messages logged during the start are captured
    // too.
    vq::testing::log_capture log;
    std::optional<protocol::testing::simulated_agent> agent;
};

TEST_F(SettingsStore, AStoredUsbMidi2SwitchIsSentToTheCoprocessorAtStart)
{
    auto stored = make_default_settings_model_data();
    stored.usb_midi_2_enabled = true;
    stored.led_brightness = 0.75F;
    write_registry_file("UserData.msgpack", map_of(settings_entries(stored)).encoded());

    start();

    EXPECT_EQ(settings(), stored);
    auto& coprocessor = simulated->coprocessor();
    // The switch is expected as the second control frame, hence the wait for two and the index 1
    // below.
    ASSERT_TRUE(coprocessor.wait_for_control_frames(2, 10s));
    // Length 9 is the eight header bytes plus one payload byte, here 1 for on; the command is 6.
    EXPECT_EQ(coprocessor.control_frames()[1], (frame{std::byte{9}, {}, {}, {}, std::byte{6}, {}, {}, {}, std::byte{1}}));
}

TEST_F(SettingsStore, ACalibrationFromTheCoprocessorIsWrittenAtOnceAndReadAtTheNextStart)
{
    start();
    // Pedal 3 (Assign 2), 12 to 4000.
    const std::array payload{std::byte{3}, std::byte{0}, std::byte{12}, std::byte{0}, std::byte{0xA0}, std::byte{0x0F}};
    ASSERT_TRUE(simulated->coprocessor().send_control_frame(100, payload));

    // Entries are indexed by pedal, so pedal 3 is the fourth; the pedals without a calibration
    // keep the default entry.
    const entries expected{{}, {}, {}, {12, 4000}};
    // A file that does not exist yet compares unequal, so the wait simply goes on.
    EXPECT_TRUE(::vq::odr::renderer::testing::process_events_until(
        [&] { return read_registry_file("PedalCalibration.msgpack") == pedal_file(expected); }));

    restart();
    EXPECT_EQ(application->deviceSettings().pedal_calibration_model()->entries(), expected);
    // And it goes to the coprocessor again.
    const frame sent = pedal_range_frame(3, 12, 4000);
    EXPECT_TRUE(::vq::odr::renderer::testing::process_events_until([&] {
        return std::ranges::count(simulated->coprocessor().control_frames(), sent) == 1;
    }));
}

TEST_F(SettingsStore, TheStoredPedalRangesGoToTheCoprocessorAtStart)
{
    // Every number differs, so swapped pedals or ends would show. The last range needs both bytes
    // of each end: 700 is 0x02BC and 8000 is 0x1F40.
    write_registry_file("PedalCalibration.msgpack", pedal_file({{1, 2}, {3, 4}, {5, 6}, {700, 8000}}));

    start();

    for (const frame& sent : {pedal_range_frame(0, 1, 2), pedal_range_frame(1, 3, 4), pedal_range_frame(2, 5, 6),
                              pedal_range_frame(3, 700, 8000)}) {
        EXPECT_TRUE(::vq::odr::renderer::testing::process_events_until([&] {
            return std::ranges::count(simulated->coprocessor().control_frames(), sent) == 1;
        }));
    }
}

// Calibrations from the coprocessor while the start-up announces the stored
// ranges on the Event thread: the coprocessor is given each pedal's range
// once, whole, as stored or as it came, and the file and the model keep
// what came last. Which comes first is the threads' choice; the model's own
// test forces a store into the announcement.
TEST_F(SettingsStore, CalibrationsSentDuringTheStartAreKeptAndTheCoprocessorGetsWholeRanges)
{
    write_registry_file("PedalCalibration.msgpack", pedal_file({{1, 2}, {3, 4}, {5, 6}, {700, 8000}}));
    const auto payload = [](std::uint8_t pedal, std::uint16_t low, std::uint16_t high) {
        const auto byte = [](unsigned value) { return static_cast<std::byte>(value & 0xFFU); };
        return std::array{byte(pedal), std::byte{0}, byte(low), byte(low >> 8U), byte(high), byte(high >> 8U)};
    };

    start();
    auto& coprocessor = simulated->coprocessor();
    // Repeated until the send succeeds, as the start may still be under way. The sends after it
    // must succeed at the first try.
    ASSERT_TRUE(::vq::odr::renderer::testing::process_events_until(
        [&] { return coprocessor.send_control_frame(100, payload(0, 100, 900)); }));
    // Twenty ranges in a row for pedal 3, from 10 to 1000 up to 10 to 1019; only the last may
    // remain in the file and the model.
    for (std::uint16_t high = 1000; high < 1020; ++high) {
        ASSERT_TRUE(coprocessor.send_control_frame(100, payload(3, 10, high)));
    }

    const entries expected{{100, 900}, {3, 4}, {5, 6}, {10, 1019}};
    EXPECT_TRUE(::vq::odr::renderer::testing::process_events_until(
        [&] { return read_registry_file("PedalCalibration.msgpack") == pedal_file(expected); }));
    EXPECT_EQ(application->deviceSettings().pedal_calibration_model()->entries(), expected);
    // Collects every range frame for a pedal whatever its ends, so a second frame with other
    // numbers would count as well.
    const auto given = [&](std::uint8_t pedal) {
        std::vector<frame> ranges;
        for (const frame& sent : coprocessor.control_frames()) {
            if (sent.size() == 14 && sent[4] == std::byte{2} && sent[8] == static_cast<std::byte>(pedal)) {
                ranges.push_back(sent);
            }
        }
        return ranges;
    };
    EXPECT_TRUE(::vq::odr::renderer::testing::process_events_until([&] { return given(3).size() == 1; }));
    // Checked without a wait: pedal 0's frame must already be there once pedal 3's is.
    ASSERT_EQ(given(0).size(), 1U);
    EXPECT_TRUE(given(0)[0] == pedal_range_frame(0, 1, 2) || given(0)[0] == pedal_range_frame(0, 100, 900));
    const frame last = given(3)[0];
    // Either the stored range or one of the twenty sent is right. A mixture, such as 10 with 8000,
    // matches none of them and fails.
    bool whole = last == pedal_range_frame(3, 700, 8000);
    for (std::uint16_t high = 1000; high < 1020; ++high) {
        whole = whole || last == pedal_range_frame(3, 10, high);
    }
    EXPECT_TRUE(whole);
}

TEST_F(SettingsStore, ACorruptUserFileLogsItsErrorWhileTheOtherFilesLoad)
{
    // In MessagePack this opens a map of 14 entries whose first key should have 14 characters, but
    // the data ends after three.
    const bytes corrupt{0x8E, 0xAE, 'l', 'e', 'd'};
    write_registry_file("UserData.msgpack", corrupt);
    write_registry_file("PedalCalibration.msgpack", pedal_file({{1, 2}, {3, 4}, {5, 6}, {7, 8}}));
    models::fluxplay_engine_model_data engines;
    engines.arpeggiator_model.enabled = true;
    write_registry_file("PlayAssistData.msgpack", models::testing::written([&](auto& packer) {
                            pack_play_assist_data(packer, engines);
                        }));
    write_registry_file("GlobalPlayAssistModelData.msgpack", models::testing::written([](auto& packer) {
                            pack_global_play_assist_focus(packer, models::play_assist_focus::onboard);
                        }));

    start();

    EXPECT_TRUE(log.contains("error: DeviceSettings: cannot load user data"));
    EXPECT_EQ(settings(), make_default_settings_model_data());
    EXPECT_EQ(application->deviceSettings().pedal_calibration_model()->entries(),
              (entries{{1, 2}, {3, 4}, {5, 6}, {7, 8}}));
    EXPECT_TRUE(application->deviceSettings().fluxplay_engine_model()->data().arpeggiator_model.enabled);
    EXPECT_EQ(application->deviceSettings().global_play_assist_model()->data().preferred_focus,
              models::play_assist_focus::onboard);
    // The unreadable file stays as it was, and a copy with the same bytes lies beside it under
    // .bad.
    EXPECT_EQ(read_registry_file("UserData.msgpack"), corrupt);
    EXPECT_EQ(read_registry_file("UserData.msgpack.bad"), corrupt);
}

TEST_F(SettingsStore, AnAgentsSettingReachesTheUserFileASecondLaterAndTheNextStart)
{
    start();
    connectAgent();
    // Taken before the send, so the measured time covers the whole way from the agent to the file.
    const auto sent = std::chrono::steady_clock::now();
    setBrightness(0.25);

    // No user file was stored beforehand, so its appearance marks the write.
    ASSERT_TRUE(::vq::odr::renderer::testing::process_events_until(
        [&] { return read_registry_file("UserData.msgpack").has_value(); }));
    // The very coarse timer keeps whole seconds only: it may fire up to half
    // a second early.
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 500ms);

    restart();
    EXPECT_EQ(brightness(), 0.25F);
}

TEST_F(SettingsStore, AChangeJustBeforeTheEndIsStillWritten)
{
    start();
    connectAgent();
    setBrightness(0.75);
    // The change must have reached the model before the application goes; otherwise there might be
    // nothing to write.
    ASSERT_TRUE(::vq::odr::renderer::testing::process_events_until([&] { return brightness() == 0.75F; }));
    agent.reset();
    // Destroying the application has to write the pending change itself, since the file is looked
    // for directly afterwards.
    application.reset();
    EXPECT_TRUE(read_registry_file("UserData.msgpack").has_value());

    restart();
    EXPECT_EQ(brightness(), 0.75F);
}

}  // namespace
}  // namespace vq::odr::renderer
