/*
 * Checks that messages keep reads and writes within the bytes they hold, and how a SysEx block is
 * packed into words.
 */
#include "kestrel2/framework/controller.hpp"
#include "kestrel2/framework/message.hpp"
#include "kestrel2/midi/sysex_message.hpp"
#include "kestrel2/timestamp.hpp"

#include <gtest/gtest.h>

namespace VQ::Kestrel2::Testing {
namespace {

TEST(MessageTest, ReadsStayInsideTheRecord)
{
    auto message = Message::make({0xFFFFFFFF, 16, 0, 0x03444E00});
    // The claimed size is limited to the 16 bytes held; simply adding 12 to 0xFFFFFFFF would wrap
    // to 11.
    EXPECT_EQ(message->length(), 16u);
    EXPECT_EQ(message->word(4), 0u);
    message->setWord(100, 1);  // ignored
    EXPECT_FALSE(message->holds(16, 1));
    EXPECT_TRUE(message->holds(12, 4));
    message->setPayloadLength(3);
    // 20 bytes before the payload plus 3.
    EXPECT_EQ(message->size(), 23u);
}

TEST(MessageTest, SysExStartWordForOneAndThreeByteIds)
{
    auto one = makeSysExMessage(Timestamp(0x0000000100000002), 0, 0, SysExMessage(0x410000, {1}));
    EXPECT_EQ(one->word(4), 1u);
    EXPECT_EQ(one->word(5), 2u);
    EXPECT_EQ(one->word(9), 0x000041F0u);
    auto three = makeSysExMessage(Timestamp(), 0, 0, SysExMessage(0x001234, {1, 0xF7}));
    // The bytes F0 00 12 34, lowest first; a one-byte id leaves the upper two zero.
    EXPECT_EQ(three->word(9), 0x341200F0u);
    EXPECT_EQ(three->word(10), 2u);
    EXPECT_EQ(three->word(11), 0x0000F701u);
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
