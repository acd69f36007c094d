#include "engines/embedded/embedded_midi_engine.hpp"

#include "base/midi/tests/recording_midi_sender.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vq::odr::renderer {
namespace {

using vq::midi_support::testing::recording_midi_sender;

class EmbeddedMidiEngine : public ::testing::Test {
protected:
    std::vector<midi::universal_packet> sent() const
    {
        std::vector<midi::universal_packet> packets;
        for (const auto& call : output->calls) {
            packets.insert(packets.end(), call.packets.begin(), call.packets.end());
        }
        return packets;
    }

    std::shared_ptr<recording_midi_sender> output = std::make_shared<recording_midi_sender>();
    embedded_midi_engine engine{output};
};

TEST_F(EmbeddedMidiEngine, NotesAndPressureLeaveUnchangedOtherMessagesDoNot)
{
    struct input {
        const char* what;
        midi::universal_packet packet;
        bool leaves;
    };
    const std::vector<input> inputs{
        {"note on", {{0x20913C64, 0, 0, 0}}, true},
        {"note off", {{0x20813C00, 0, 0, 0}}, true},
        {"poly pressure", {{0x20A13C20, 0, 0, 0}}, true},
        {"channel pressure", {{0x20D12000, 0, 0, 0}}, true},
        {"MIDI 2.0 note on on group 5", {{0x45903C00, 0xFFFF0000, 0, 0}}, true},
        {"control change", {{0x20B10740, 0, 0, 0}}, false},
        {"pitch bend", {{0x20E10040, 0, 0, 0}}, false},
        {"timing clock", {{0x10F80000, 0, 0, 0}}, false},
        {"sysex7 packet", {{0x30020102, 0, 0, 0}}, false},
    };
    std::vector<midi::universal_packet> expected;
    for (const auto& in : inputs) {
        engine.handle_midi_input(in.packet);
        if (in.leaves) {
            expected.push_back(in.packet);
        }
    }
    EXPECT_EQ(sent(), expected);
}

TEST_F(EmbeddedMidiEngine, TheArpeggiatorFollowsHeldNotesOfTheInputGroupUntilReset)
{
    engine.handle_midi_input({{0x20903C64, 0, 0, 0}});              // C4 down, channel 1
    engine.handle_midi_input({{0x209F4064, 0, 0, 0}});              // E4 down, channel 16
    engine.handle_midi_input({{0x40904300, 0x80000000, 0, 0}});     // G4 down, MIDI 2.0
    engine.handle_midi_input({{0x21904864, 0, 0, 0}});              // another group: not held
    engine.handle_midi_input({{0x20904300, 0, 0, 0}});              // G4 up: note on with velocity 0
    EXPECT_EQ(engine.arpeggiator_notes().size(), 2U);
    engine.handle_midi_input({{0x20803C00, 0, 0, 0}});              // C4 up
    EXPECT_EQ(engine.arpeggiator_notes().size(), 1U);

    engine.reset_arpeggiator();
    EXPECT_EQ(engine.arpeggiator_notes().size(), 0U);
    EXPECT_FALSE(engine.arpeggiator_enabled());
}

}  // namespace
}  // namespace vq::odr::renderer
