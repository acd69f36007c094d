#include "engines/embedded/fluxplay_midi_engine.hpp"

#include "base/midi/notation_messages.hpp"
#include "base/midi/tests/recording_midi_sender.hpp"
#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using vq::midi_support::testing::recording_midi_sender;

constexpr midi::universal_packet channel_pressure{{0x20D02000, 0, 0, 0}};
constexpr midi::universal_packet outside_clock{{0x10F80000, 0, 0, 0}};

// The scale engine in learn mode on C major.
scale_engine_settings c_major_learning()
{
    scale_engine_settings learn;
    learn.enabled = true;
    learn.engine = simple_scale_engine_settings{models::mapping_mode::learn, 60, *scale_offsets(main_scale{1})};
    return learn;
}

class FluxplayMidiEngine : public ::testing::Test {
protected:
    void enable_scales(bool on)
    {
        scale_engine_settings settings;
        settings.enabled = on;
        engine.apply_scale_settings(settings);
    }
    void enable_arpeggiator(bool on)
    {
        arpeggiator_settings settings;
        settings.enabled = on;
        engine.apply_arpeggiator_settings(settings);
    }

    std::shared_ptr<recording_midi_sender> target = std::make_shared<recording_midi_sender>();
    std::shared_ptr<midi_note_on_state_tracking_sender> output =
        std::make_shared<midi_note_on_state_tracking_sender>(target);
    boost::asio::io_context midi;
    fluxplay_midi_engine engine{midi, output};
};

TEST_F(FluxplayMidiEngine, IsActiveWhileScalesOrArpeggiatorAreOn)
{
    EXPECT_FALSE(engine.is_active());
    enable_scales(true);
    EXPECT_TRUE(engine.is_active());
    enable_scales(false);
    enable_arpeggiator(true);
    EXPECT_TRUE(engine.is_active());
}

TEST_F(FluxplayMidiEngine, ChannelPressureWithScalesOnFollowsTheRouting)
{
    enable_scales(true);
    engine.handle_input(channel_pressure);
    ASSERT_EQ(target->calls.size(), 1U) << "scales on, arpeggiator off: straight out";
    EXPECT_EQ(target->calls[0].packets[0], channel_pressure);

    // The arpeggiator does not take channel pressure: it passes on at once.
    enable_arpeggiator(true);
    engine.handle_input(channel_pressure);
    ASSERT_EQ(target->calls.size(), 2U) << "arpeggiator on: through the arpeggiator";
    EXPECT_EQ(target->calls[1].packets[0], channel_pressure);

    enable_arpeggiator(false);
    engine.handle_input(channel_pressure);
    EXPECT_EQ(target->calls.size(), 3U) << "arpeggiator off again: straight out";
}

TEST_F(FluxplayMidiEngine, WithScalesOffTheArpeggiatorHearsTheInputGroupOnly)
{
    engine.handle_input({{0x20903C64, 0, 0, 0}});
    engine.handle_input({{0x21904064, 0, 0, 0}});
    EXPECT_EQ(engine.arpeggiator().held_notes().size(), 1U);

    // With the scales on the arpeggiator hears only what they send: a key
    // off the scale plays nothing, a key on it its note.
    const scale_engine_settings learn = c_major_learning();
    engine.apply_scale_settings(learn);
    engine.handle_input({{0x20903D64, 0, 0, 0}});
    EXPECT_EQ(engine.arpeggiator().held_notes().size(), 1U);
    EXPECT_TRUE(target->calls.empty());
    engine.handle_input({{0x20904364, 0, 0, 0}});
    EXPECT_EQ(engine.arpeggiator().held_notes().size(), 2U);
    ASSERT_EQ(target->calls.size(), 1U);
    EXPECT_EQ(target->calls[0].packets.at(0), (midi::universal_packet{{0x20904364, 0, 0, 0}}));
}

TEST_F(FluxplayMidiEngine, TheRoadOfANoteFollowsTheScalesAndTheArpeggiator)
{
    // Learn mode on C major: key 61 is off the scale and silent, key 67 plays 67.
    const scale_engine_settings learn = c_major_learning();
    arpeggiator_engine_settings sixteenths;
    sixteenths.rate = models::arpeggiator_rate::sixteenth;
    const struct {
        const char* name;
        bool scales, arpeggiator;
        std::vector<std::uint32_t> out;
    } rows[] = {
        {"scales", true, false, {0x20904364}},
        // The arpeggiator's first step plays the first key at once; the
        // second waits for the next step.
        {"arpeggiator", false, true, {0x20903D64}},
        {"scales and arpeggiator", true, true, {0x20904364}},
    };
    for (const auto& row : rows) {
        boost::asio::io_context context;
        auto sink = std::make_shared<recording_midi_sender>();
        fluxplay_midi_engine fluxplay{context, std::make_shared<midi_note_on_state_tracking_sender>(sink)};
        if (row.scales) {
            fluxplay.apply_scale_settings(learn);
        }
        fluxplay.apply_arpeggiator_settings({row.arpeggiator, sixteenths});
        // Another group is dropped.
        fluxplay.handle_input({{0x20903D64, 0, 0, 0}});
        fluxplay.handle_input({{0x20904364, 0, 0, 0}});
        fluxplay.handle_input({{0x21904564, 0, 0, 0}});
        std::vector<std::uint32_t> out;
        for (const auto& call : sink->calls) {
            for (const auto& packet : call.packets) {
                out.push_back(packet.words[0]);
            }
        }
        EXPECT_EQ(out, row.out) << row.name;
    }
}

// A group is a four-bit field: a larger number must not change the packet's
// type (group 16 in the type's bits made every note a SysEx7 packet).
TEST_F(FluxplayMidiEngine, NotesStayMidi1ChannelVoiceOnAnyDestinationGroup)
{
    const scale_engine_settings learn = c_major_learning();
    arpeggiator_engine_settings sixteenths;
    sixteenths.rate = models::arpeggiator_rate::sixteenth;
    for (const bool arpeggiator : {false, true}) {
        for (const std::uint8_t group : {16, 19, 255}) {
            boost::asio::io_context context;
            auto sink = std::make_shared<recording_midi_sender>();
            fluxplay_midi_engine fluxplay{context, std::make_shared<midi_note_on_state_tracking_sender>(sink)};
            models::midi_configuration_data configuration;
            configuration.destination_group = group;
            fluxplay.apply_midi_configuration(configuration);
            fluxplay.apply_scale_settings(learn);
            fluxplay.apply_arpeggiator_settings({arpeggiator, sixteenths});
            fluxplay.handle_input({{0x20904364, 0, 0, 0}});
            ASSERT_EQ(sink->calls.size(), 1U) << int{group};
            EXPECT_EQ(sink->calls[0].packets.at(0).words[0], 0x20904364U | std::uint32_t{group & 0x0FU} << 24)
                << int{group} << (arpeggiator ? " with the arpeggiator" : "");
        }
    }
}

TEST_F(FluxplayMidiEngine, MidiConfigurationSetsTheGroups)
{
    models::midi_configuration_data configuration;
    configuration.input_note_group = 4;
    configuration.destination_group = 6;
    engine.apply_midi_configuration(configuration);
    EXPECT_EQ(engine.input_note_group(), 4);
    EXPECT_EQ(engine.scale_engines().output_group(), 6);
    EXPECT_EQ(engine.arpeggiator().output_group(), 6);

    engine.handle_input({{0x20903C64, 0, 0, 0}});
    engine.handle_input({{0x24903C64, 0, 0, 0}});
    EXPECT_EQ(engine.arpeggiator().held_notes().size(), 1U);
}

TEST_F(FluxplayMidiEngine, ANewInputGroupLetsGoOfTheKeysHeldFromTheOldOne)
{
    // A key goes down on group 0; the input group becomes 4 before the key
    // comes up, so its release is never heard. The engines let go of it at
    // the change: the arpeggiator switched on later plays nothing.
    const scale_engine_settings learn = c_major_learning();
    const struct {
        const char* name;
        bool scales, arpeggiator;
        // What the change itself sends.
        std::vector<std::uint32_t> released;
    } rows[] = {
        {"direct path", false, false, {}},
        {"scales", true, false, {0x20804340}},
        // The note the first step played ends on its own note-off time.
        {"arpeggiator", false, true, {}},
        {"scales and arpeggiator", true, true, {}},
    };
    for (const auto& row : rows) {
        boost::asio::io_context context;
        auto sink = std::make_shared<recording_midi_sender>();
        fluxplay_midi_engine fluxplay{context, std::make_shared<midi_note_on_state_tracking_sender>(sink)};
        if (row.scales) {
            fluxplay.apply_scale_settings(learn);
        }
        fluxplay.apply_arpeggiator_settings({row.arpeggiator, arpeggiator_engine_settings{}});
        fluxplay.handle_input({{0x20904364, 0, 0, 0}});
        const auto sent_before = sink->calls.size();
        models::midi_configuration_data configuration;
        configuration.input_note_group = 4;
        fluxplay.apply_midi_configuration(configuration);
        std::vector<std::uint32_t> released;
        for (auto call = sink->calls.begin() + static_cast<std::ptrdiff_t>(sent_before); call != sink->calls.end();
             ++call) {
            for (const auto& packet : call->packets) {
                released.push_back(packet.words[0]);
            }
        }
        EXPECT_EQ(released, row.released) << row.name;
        EXPECT_EQ(fluxplay.arpeggiator().held_notes().size(), 0U) << row.name;
        EXPECT_FALSE(fluxplay.arpeggiator().running()) << row.name;
        EXPECT_FALSE(fluxplay.scale_engines().holds_key(0, 0x43)) << row.name;

        fluxplay.handle_input({{0x20804340, 0, 0, 0}});
        const auto sent_at_enable = sink->calls.size();
        fluxplay.apply_arpeggiator_settings({true, arpeggiator_engine_settings{}});
        EXPECT_EQ(sink->calls.size(), sent_at_enable) << row.name << ": the released key plays";
    }
}

TEST_F(FluxplayMidiEngine, MidiClockIsSentOnlyWithExperimentalFeaturesSendingAndTheInternalClock)
{
    constexpr midi::universal_packet timing_clock{{0x15F80000, 0, 0, 0}};
    const struct {
        bool experimental, send, external, sends;
    } cases[] = {
        {true, true, false, true},
        {false, true, false, false},
        {true, false, false, false},
        {true, true, true, false},
        {true, true, false, true},
    };
    for (const auto& c : cases) {
        models::midi_configuration_data configuration;
        configuration.destination_group = 5;
        configuration.experimental_features_enabled = c.experimental;
        configuration.send_midi_clock = c.send;
        configuration.use_external_midi_clock = c.external;
        target->calls.clear();
        engine.apply_midi_configuration(configuration);
        EXPECT_EQ(engine.clock().transport_running(), c.sends) << c.experimental << c.send << c.external;
        const bool clock_sent = !target->calls.empty() && target->calls.back().packets == std::vector{timing_clock};
        EXPECT_EQ(clock_sent, c.sends) << c.experimental << c.send << c.external;
    }
    // A second configuration while sending neither restarts nor resends.
    models::midi_configuration_data same;
    same.destination_group = 5;
    same.experimental_features_enabled = true;
    same.send_midi_clock = true;
    target->calls.clear();
    engine.apply_midi_configuration(same);
    EXPECT_TRUE(target->calls.empty());
}

TEST_F(FluxplayMidiEngine, AnOutsideClockDrivesTheTransportAndTheConfiguredTempoWaits)
{
    vq::testing::log_capture log;
    models::midi_configuration_data configuration;
    configuration.tempo = 100.0F;
    engine.apply_midi_configuration(configuration);
    EXPECT_EQ(engine.clock().tempo(), 100.0F);
    configuration.use_external_midi_clock = true;
    configuration.tempo = 140.0F;
    engine.apply_midi_configuration(configuration);
    EXPECT_EQ(engine.clock().tempo(), 100.0F);

    // Start and continue take effect with the next timing clock, a stop at once.
    engine.handle_input({{0x1AFA0000, 0, 0, 0}});  // start, on any group
    EXPECT_FALSE(engine.clock().transport_running());
    engine.handle_input(outside_clock);
    EXPECT_TRUE(engine.clock().transport_running());
    engine.handle_input({{0x10FC0000, 0, 0, 0}});  // stop
    EXPECT_FALSE(engine.clock().transport_running());
    engine.handle_input({{0x10FB0000, 0, 0, 0}});  // continue
    engine.handle_input(outside_clock);
    EXPECT_TRUE(engine.clock().transport_running());

    // Time signatures, with the next clock: the note value from its power of
    // two; a deferred one logs and applies at once.
    engine.handle_sysex(0, vq::midi_support::make_time_signature_sysex(6, 3, 24, 8, true));
    engine.handle_input(outside_clock);
    EXPECT_EQ(engine.clock().transport_position().signature(), midi_timing::make_time_signature(6, 8));
    engine.handle_sysex(2, vq::midi_support::make_time_signature_sysex(3, 2, 24, 8, false));
    engine.handle_input(outside_clock);
    EXPECT_EQ(engine.clock().transport_position().signature(), midi_timing::make_time_signature(3, 4));
    EXPECT_THAT(log.lines(), ::testing::Contains("error: deferred time signature changes should only take effect "
                                                 "after the next bar marker "));
    engine.handle_sysex(0, vq::midi_support::make_time_signature_sysex(0, 2, 24, 8, true));
    engine.handle_input(outside_clock);
    engine.handle_sysex(0, vq::midi_support::make_time_signature_sysex(4, 8, 24, 8, true));  // 1/256
    engine.handle_input(outside_clock);
    EXPECT_EQ(engine.clock().transport_position().signature(), midi_timing::make_time_signature(3, 4));
    EXPECT_TRUE(log.contains("warning: midi_clock_observer: time signature 4/2^8 refused"));

    // Timing clocks 10 ms apart: a tempo near 250 reaches the clock.
    for (int i = 0; i < 12; ++i) {
        engine.handle_input(outside_clock);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GT(engine.clock().tempo(), 100.0F);
    EXPECT_LE(engine.clock().tempo(), 999.0F);
    // 50 us apart is far above the highest tempo the clock takes; a busy
    // wait, since a loaded machine stretches a short sleep by milliseconds.
    for (int i = 0; i < 12; ++i) {
        engine.handle_input(outside_clock);
        const auto next = std::chrono::steady_clock::now() + 50us;
        while (std::chrono::steady_clock::now() < next) {
        }
    }
    EXPECT_EQ(engine.clock().tempo(), 999.0F);

    // Back on the internal clock the configured tempo applies; system messages are not parsed.
    configuration.use_external_midi_clock = false;
    engine.apply_midi_configuration(configuration);
    EXPECT_EQ(engine.clock().tempo(), 140.0F);
    engine.handle_input({{0x10FC0000, 0, 0, 0}});
    EXPECT_TRUE(engine.clock().transport_running());
}

TEST_F(FluxplayMidiEngine, AnOutsideSongPositionMovesTheTransport)
{
    // Song position 0x1234 sixteenths: data bytes 0x34, 0x24.
    constexpr midi::universal_packet song_position{{0x10F23424, 0, 0, 0}};
    constexpr std::int64_t ticks = 0x1234 * midi_timing::ticks_per_sixteenth;
    engine.handle_input(song_position);
    EXPECT_EQ(engine.clock().transport_position().ticks_since_start, 0) << "internal clock";

    models::midi_configuration_data configuration;
    configuration.use_external_midi_clock = true;
    engine.apply_midi_configuration(configuration);
    engine.handle_input(song_position);
    EXPECT_EQ(engine.clock().transport_position().ticks_since_start, ticks);
    // A continue goes on from there with the next clock.
    engine.handle_input({{0x10FB0000, 0, 0, 0}});
    engine.handle_input(outside_clock);
    ASSERT_TRUE(engine.clock().transport_running());
    EXPECT_GE(engine.clock().transport_position().ticks_since_start, ticks);
}

}  // namespace
}  // namespace vq::odr::renderer
