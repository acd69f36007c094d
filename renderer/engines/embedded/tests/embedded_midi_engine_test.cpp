#include "engines/embedded/embedded_midi_engine.hpp"

#include "base/midi/notation_messages.hpp"
#include "base/midi/tests/recording_midi_sender.hpp"
#include "base/testing/log_capture.hpp"
#include "engines/embedded/tests/fixed_midi_function_data.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace vq::odr::renderer {
namespace {

using vq::midi_support::testing::recording_midi_sender;
using midi_function_data = testing::fixed_midi_function_data;

class recording_note_observer : public midi_note_on_state::observer {
public:
    void note_on_state_changed(const midi_note_on_state& state) override { tables.push_back(state); }
    std::vector<midi_note_on_state> tables;
};

class EmbeddedMidiEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        model->add_observer(engine.controller());
        engine.controller()->set_active_note_observer(keyglow);
        settle();
    }

    // Runs both loops until nothing is left to do.
    void settle()
    {
        while (midi.poll() + events.poll() > 0) {
        }
    }

    std::vector<midi::universal_packet> sent() const
    {
        std::vector<midi::universal_packet> packets;
        for (const auto& call : output->calls) {
            packets.insert(packets.end(), call.packets.begin(), call.packets.end());
        }
        return packets;
    }

    boost::asio::io_context midi;
    boost::asio::io_context events;
    std::shared_ptr<recording_midi_sender> output = std::make_shared<recording_midi_sender>();
    embedded_midi_engine engine{midi, events, output, std::make_shared<midi_function_data>()};
    std::shared_ptr<models::fluxplay_engine_model> model = std::make_shared<models::fluxplay_engine_model>();
    std::shared_ptr<recording_note_observer> keyglow = std::make_shared<recording_note_observer>();
};

// While no engine plays, the coprocessor sends the keys out itself: nothing
// leaves the engine, whose table still follows the notes for the key glow.
TEST_F(EmbeddedMidiEngine, EnginesOffNothingLeavesAndTheNotesAreTracked)
{
    for (const midi::universal_packet& packet : std::vector<midi::universal_packet>{
             {{0x20913C64, 0, 0, 0}},          // note on
             {{0x20A13C20, 0, 0, 0}},          // poly pressure
             {{0x20D12000, 0, 0, 0}},          // channel pressure
             {{0x45903C00, 0xFFFF0000, 0, 0}},  // MIDI 2.0 note on, group 5
             {{0x20B10740, 0, 0, 0}},          // control change
             {{0x20C10500, 0, 0, 0}},          // program change
             {{0x20E10040, 0, 0, 0}},          // pitch bend
             {{0x10F80000, 0, 0, 0}},          // timing clock
             {{0x30020102, 0, 0, 0}},          // sysex7 packet
         }) {
        engine.handle_universal_packet(packet);
    }
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(engine.sounding_notes().is_on(1, 60));
    EXPECT_TRUE(engine.sounding_notes().is_on(0, 60));
    settle();
    ASSERT_FALSE(keyglow->tables.empty());
    EXPECT_TRUE(keyglow->tables.back().is_on(1, 60));

    engine.handle_universal_packet({{0x20813C00, 0, 0, 0}});
    engine.handle_universal_packet({{0x20803C00, 0, 0, 0}});
    EXPECT_TRUE(sent().empty());
    settle();
    EXPECT_FALSE(keyglow->tables.back().is_on(1, 60));
    EXPECT_FALSE(keyglow->tables.back().is_on(0, 60));
}

TEST_F(EmbeddedMidiEngine, ModelChangesReachTheFluxplayEngineOnTheMidiLoop)
{
    model->data().midi_configuration.input_note_group = 2;
    model->data().arpeggiator_model.enabled = true;
    model->notify_model_changed();
    EXPECT_EQ(engine.fluxplay_engine().input_note_group(), 0);
    settle();
    EXPECT_EQ(engine.fluxplay_engine().input_note_group(), 2);
    EXPECT_TRUE(engine.fluxplay_engine().is_active());

    // An active engine takes the notes, the arpeggiator plays the first step
    // at once on the destination group; other groups are dropped.
    engine.handle_universal_packet({{0x22903C64, 0, 0, 0}});
    engine.handle_universal_packet({{0x20903C64, 0, 0, 0}});
    EXPECT_EQ(sent(), (std::vector<midi::universal_packet>{{{0x20903C64, 0, 0, 0}}}));
    EXPECT_EQ(engine.fluxplay_engine().arpeggiator().held_notes().size(), 1U);
}

TEST_F(EmbeddedMidiEngine, ResetArpeggiatorLetsGoOfHeldNotesAndStopsPlaying)
{
    model->data().arpeggiator_model.enabled = true;
    model->notify_arpeggiator_changed();
    settle();
    engine.handle_universal_packet({{0x20903C64, 0, 0, 0}});
    engine.handle_universal_packet({{0x209F4064, 0, 0, 0}});
    EXPECT_EQ(engine.fluxplay_engine().arpeggiator().held_notes().size(), 2U);

    engine.reset_arpeggiator();
    EXPECT_EQ(engine.fluxplay_engine().arpeggiator().held_notes().size(), 0U);
    EXPECT_FALSE(engine.fluxplay_engine().arpeggiator().running());
    EXPECT_TRUE(engine.fluxplay_engine().is_active()) << "the arpeggiator stays on";
}

TEST_F(EmbeddedMidiEngine, TheOutsideClockIsParsedOnlyWhileFollowedAndNeverForwarded)
{
    constexpr midi::universal_packet start{{0x10FA0000, 0, 0, 0}};
    constexpr midi::universal_packet timing_clock{{0x10F80000, 0, 0, 0}};
    engine.handle_universal_packet(start);
    engine.handle_universal_packet(timing_clock);
    EXPECT_FALSE(engine.fluxplay_engine().clock().transport_running());

    // Start and the notation messages take effect with the next clock.
    model->data().midi_configuration.use_external_midi_clock = true;
    model->notify_midi_configuration_changed();
    settle();
    engine.handle_universal_packet(start);
    engine.handle_universal_packet(timing_clock);
    EXPECT_TRUE(engine.fluxplay_engine().clock().transport_running());
    engine.handle_sysex7(1, vq::midi_support::make_time_signature_sysex(3, 2, 24, 8, true));
    engine.handle_universal_packet(timing_clock);
    EXPECT_EQ(engine.fluxplay_engine().clock().transport_position().signature(),
              midi_timing::make_time_signature(3, 4));
    EXPECT_TRUE(sent().empty());
}

// The main and DAW functions see the universal messages of their groups
// first; the play engine gets every one of them afterwards, on every group.
TEST_F(EmbeddedMidiEngine, UniversalMessagesGoOnToThePlayEngineAlsoAfterAFunctionAnsweredThem)
{
    model->data().midi_configuration.use_external_midi_clock = true;
    model->notify_midi_configuration_changed();
    settle();
    constexpr midi::universal_packet timing_clock{{0x10F80000, 0, 0, 0}};
    const midi::sysex7 identity_request{midi::universal_non_real_time, {0x7F, 0x06, 0x01}};
    for (const std::uint8_t group : {0, 1, 2}) {
        const auto numerator = static_cast<std::uint8_t>(group + 2);
        engine.handle_sysex7(group, identity_request);
        engine.handle_sysex7(group, vq::midi_support::make_time_signature_sysex(numerator, 2, 24, 8, true));
        engine.handle_universal_packet(timing_clock);
        EXPECT_EQ(engine.fluxplay_engine().clock().transport_position().signature(),
                  midi_timing::make_time_signature(numerator, 4))
            << int{group};
    }
    // Identity replies from the two functions only, on their groups.
    std::vector<int> replies;
    for (const auto& call : output->calls) {
        if (call.message) {
            EXPECT_EQ(call.message->data.at(1), 0x06);
            EXPECT_EQ(call.message->data.at(2), 0x02);
            replies.push_back(call.group);
        }
    }
    EXPECT_EQ(replies, (std::vector<int>{0, 1}));
}

// An output that refuses everything, as a link that has failed might.
class refusing_sender final : public vq::midi_support::abstract_midi_sender {
public:
    void send_universal_packet(const midi::universal_packet&) override { refuse(); }
    void send_universal_packets(std::span<const midi::universal_packet>) override { refuse(); }
    void send_sysex7(std::uint8_t, midi::sysex7&&) override { refuse(); }
    void send_sysex7(std::uint8_t, const midi::sysex7&) override { refuse(); }

private:
    [[noreturn]] static void refuse() { throw std::runtime_error("link down"); }
};

TEST(EmbeddedMidiEngineFailures, AFailingOutputIsLoggedAndNeverLeavesTheMidiLoop)
{
    const vq::testing::log_capture log;
    boost::asio::io_context midi;
    boost::asio::io_context events;
    embedded_midi_engine engine{midi, events, std::make_shared<refusing_sender>(),
                                std::make_shared<midi_function_data>()};
    // The scale engines play the key, C in C major.
    const auto model = std::make_shared<models::fluxplay_engine_model>();
    model->add_observer(engine.controller());
    model->data().scale_model.scale = main_scale{1};
    model->data().scale_model.enabled = true;
    model->notify_scale_changed();
    while (midi.poll() + events.poll() > 0) {
    }
    ASSERT_TRUE(engine.fluxplay_engine().is_active());
    EXPECT_NO_THROW(engine.handle_universal_packet({{0x20903C64, 0, 0, 0}}));
    EXPECT_TRUE(log.contains("error: embedded_midi_engine: the packet 20903C64 was not played: link down"));
}

TEST_F(EmbeddedMidiEngine, ScaleSettingsFromTheModelMapTheKeys)
{
    model->data().scale_model.scale = main_scale{1};
    model->data().scale_model.enabled = true;
    model->notify_scale_changed();
    settle();
    ASSERT_TRUE(engine.fluxplay_engine().is_active());
    engine.handle_universal_packet({{0x20903D64, 0, 0, 0}});
    engine.handle_universal_packet({{0x20803D40, 0, 0, 0}});
    EXPECT_EQ(sent(), (std::vector<midi::universal_packet>{{{0x20903E64, 0, 0, 0}}, {{0x20803E40, 0, 0, 0}}}));
}

// The MIDI loop may see a note before the wake-up of settings published
// before it was sent: the note is still played with them.
TEST_F(EmbeddedMidiEngine, SettingsPublishedBeforeANoteArrivedPlayItBeforeTheirWakeUpRuns)
{
    model->data().scale_model.scale = main_scale{1};
    model->data().scale_model.enabled = true;
    model->notify_scale_changed();
    engine.handle_universal_packet({{0x20903D64, 0, 0, 0}});
    model->data().scale_model.enabled = false;
    model->notify_scale_changed();
    // So is a system-exclusive message.
    engine.handle_sysex7(0, midi::sysex7{0x7D0000, {0x01}});
    EXPECT_FALSE(engine.fluxplay_engine().is_active());
    EXPECT_EQ(sent(), (std::vector<midi::universal_packet>{{{0x20903E64, 0, 0, 0}}}));
}

TEST_F(EmbeddedMidiEngine, HoldsTheMainAndTheDawMidiCiFunctions)
{
    EXPECT_EQ(engine.main_function().group(), 0);
    EXPECT_EQ(engine.daw_function().group(), 1);
    EXPECT_EQ(engine.main_function().sender(), output);
    EXPECT_EQ(engine.daw_function().channel_list(), R"([{"title":"MCU","channel":1}])");
}

}  // namespace
}  // namespace vq::odr::renderer
