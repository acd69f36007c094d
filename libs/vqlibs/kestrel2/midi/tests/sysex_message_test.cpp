/*
 * Feeds the serialiser from a table in which each case is a series of calls sharing one position,
 * and checks the result, the bytes and the position after each call.
 */
#include "kestrel2/midi/sysex_message.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace VQ::Kestrel2 {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Call {
    unsigned bufferSize;
    Bytes written;
    int result;
};

struct SerializeCase {
    const char* name;
    std::uint32_t id;
    Bytes data;
    std::vector<Call> calls;
};

TEST(SysExMessage, SerialisesOverSmallBuffers)
{
    // In the last row the first call leaves the position at 4, one past the end marker at 3, so
    // the second call returns 2 and writes nothing.
    const SerializeCase cases[] = {
        {"one-byte id, one buffer", 0x410000, {0x01, 0x02}, {{16, {0xF0, 0x41, 0x01, 0x02, 0xF7}, 0}}},
        {"three-byte id, trailing F7 not doubled", 0x001234, {0x7F, 0xF7},
         {{4, {0xF0, 0x00, 0x12, 0x34}, 1}, {8, {0x7F, 0xF7}, 0}}},
        {"data filling the buffer exactly", 0x410000, {1, 2, 3}, {{2, {0xF0, 0x41}, 1}, {3, {1, 2, 3}, 1}, {3, {0xF7}, 0}}},
        {"one byte at a time", 0x000102, {9}, {{1, {0xF0}, 1}, {1, {0x00}, 1}, {1, {0x01}, 1}, {1, {0x02}, 1},
                                              {1, {0x09}, 1}, {1, {0xF7}, 0}}},
        {"no data", 0x7E0000, {}, {{1, {0xF0}, 1}, {4, {0x7E, 0xF7}, 0}}},
        {"only F7 as data", 0x7E0000, {0xF7}, {{8, {0xF0, 0x7E, 0xF7}, 0}}},
        {"zero id", 0, {1}, {{8, {}, 2}}},
        {"empty buffer", 0x410000, {1}, {{0, {}, 2}}},
        {"position past the end", 0x410000, {1}, {{8, {0xF0, 0x41, 0x01, 0xF7}, 0}, {8, {}, 2}}},
    };
    for (const auto& c : cases) {
        const SysExMessage message(c.id, c.data);
        int position = 0;
        int expectedPosition = 0;
        for (const Call& call : c.calls) {
            // The extra byte reveals a write past the offered size and keeps the check at index
            // written.size() in range when the buffer is filled completely.
            Bytes buffer(call.bufferSize + 1, 0xEE);
            // A size of 0 goes with a null pointer, so that row covers both together.
            const int result = message.serialize(call.bufferSize ? buffer.data() : nullptr, call.bufferSize, position);
            EXPECT_EQ(result, call.result) << c.name;
            EXPECT_THAT(Bytes(buffer.begin(), buffer.begin() + call.written.size()),
                        ::testing::ElementsAreArray(call.written))
                << c.name;
            EXPECT_EQ(buffer[call.written.size()], 0xEE) << c.name;  // nothing written past it
            // Counts only expected bytes, so a refused call must leave the position where it was.
            expectedPosition += static_cast<int>(call.written.size());
            EXPECT_EQ(position, expectedPosition) << c.name;
        }
    }
    int position = 0;
    std::uint8_t byte = 0;
    // The assignment yields an lvalue, which the int& parameter can bind to.
    EXPECT_EQ(SysExMessage(0x410000, {1}).serialize(&byte, 1, position = -1), 2);
    // Four header bytes, two data bytes and one F7; the F7 in the data is not counted again.
    EXPECT_EQ(SysExMessage(0x001234, {1, 2, 0xF7}).serializedSize(), 7u);
}

}  // namespace
}  // namespace VQ::Kestrel2
