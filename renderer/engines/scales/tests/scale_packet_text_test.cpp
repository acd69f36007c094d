/*
 * Compares the formatted text of single packets with fixed strings, for MIDI 1 and MIDI 2 channel
 * messages and for the hexadecimal form given to other packets.
 */
#include "engines/scales/scale_packet_text.hpp"

#include "engines/scales/tests/scale_engine_fixture.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

using namespace testing;

TEST(ScalePacketText, ValuesPrintAsFractionsOfTheirFullScale)
{
    const struct {
        midi::universal_packet packet;
        const char* text;
    } cases[] = {
        {on(60, 64), "Note On: note 60, velocity 0.5"},
        {on(60, 0), "Note off: note 60"},
        {off(61, 9), "Note off: note 61"},
        {midi2(scale_packet::note_on, 0, 62, 0xFFFF0000u), "Note On: note 62, velocity 1"},
        {midi2(scale_packet::note_on, 0, 62, 0x40000000u), "Note On: note 62, velocity 0.25"},
        {pressure(63, 127), "Poly Pressure: note 63, value 1"},
        {midi1(0xB, 0, 7, 100), "Control Change: controller 7, value 100"},
        {midi1(0xC, 0, 5, 0), "Program change: program 5"},
        {midi1(0xD, 0, 64, 0), "Channel Pressure: value 0.5"},
        {midi1(0xE, 0, 0, 0), "Channel Pitch Bend: value -1"},
        {midi1(0xE, 0, 0, 64), "Channel Pitch Bend: value 0"},
        {midi2(0xE, 0, 0, 0xFFFFFFFFu), "Channel Pitch Bend: value 1"},
        {{{0x10F80000u, 0, 0, 0}}, "[0x10f80000]"},
        {{{0x30010203u, 0x04050607u, 0, 0}}, "[0x30010203,0x4050607]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fmt::format("{}", scale_packet_text{c.packet}), c.text);
    }
}

}  // namespace
}  // namespace vq::odr::renderer
