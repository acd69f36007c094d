/*
 * Builds packets with group and data values too large for their fields and compares word 0 with
 * the expected bits, one table row per case.
 */
#include "base/midi/universal_packet.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Out-of-range groups and data bytes stay inside their fields: the message
// type and the status are never touched.
TEST(UniversalPacket, BuildersMaskEveryFieldToItsBits)
{
    struct row {
        const char* name;
        midi::universal_packet packet;
        std::uint32_t word;
    };
    // Only the low bits survive: group 19 becomes 3, group 255 becomes 15, and data 0xBC becomes
    // 0x3C.
    const row rows[] = {
        {"note-on", midi::midi1_channel_voice(3, 0x91, 60, 100), 0x23913C64},
        {"group 16", midi::midi1_channel_voice(16, 0x90, 60, 100), 0x20903C64},
        {"group 255", midi::midi1_channel_voice(255, 0xB5, 7, 1), 0x2FB50701},
        {"data past 7 bits", midi::midi1_channel_voice(0, 0x80, 0xBC, 0xFF), 0x20803C7F},
        {"timing clock, group 19", midi::system_packet(19, 0xF8), 0x13F80000},
        {"moved to group 20", midi::with_group({{0x4A903C00, 0x80000000, 0, 0}}, 20), 0x44903C00},
    };
    for (const auto& [name, packet, word] : rows) {
        EXPECT_EQ(packet.words[0], word) << name;
    }
    // Moving a packet rewrites only the group bits of word 0; word 1 keeps its value.
    EXPECT_EQ(midi::with_group({{0x4A903C00, 0x80000000, 0, 0}}, 20).words[1], 0x80000000U);
}

}  // namespace
