// Operating modes of the loop: idle, heartbeat and test pattern.
#include "heartbeat.h"
#include "keybed_fixture.hpp"

namespace keybed {
namespace {

using KeybedLoopModes = KeybedTest;

TEST_F(KeybedLoopModes, IdleSendsNothingNotEvenAHeartbeat)
{
    setKey(5, true);  // a key going down is not scanned either
    // 100000 cycles is longer than one heartbeat period of 65536, so a loop that still counted
    // while idle would have sent a heartbeat by now.
    runCycles(100000);
    writeRegister(REG_MODE, 7);  // any other value is idle too
    runCycles(100000);
    EXPECT_EQ(KbSim_uUartByteCount(), 0u);
    EXPECT_EQ(uCounterCycles, 0u);
}

TEST_F(KeybedLoopModes, WordsWaitInTheRingWhileIdle)
{
    writeRegister(REG_MODE, MODE_KEY_SCAN);
    // The busy UART holds back the key-down word, so it is still in the ring when the mode changes
    // to idle.
    KbSim_vKeepUartBusy(5);
    setKey(5, true);
    runCycles(2);
    writeRegister(REG_MODE, 0);
    runCycles(10);
    EXPECT_EQ(KbSim_uUartByteCount(), 0u);
    writeRegister(REG_MODE, MODE_KEY_SCAN);
    // One cycle back in scan mode is enough to send the waiting word, and the list shows it was
    // neither lost nor doubled.
    runCycles(1);
    EXPECT_EQ(sentWords(), std::vector<uint32_t>{word(KEYBED_EVENT_KEY_DOWN, 5, 0)});
}

TEST_F(KeybedLoopModes, TestPatternFollowsEachHeartbeat)
{
    writeRegister(REG_MODE, MODE_TEST_PATTERN);
    runCycles(HEARTBEAT_CYCLES - 1);
    EXPECT_EQ(KbSim_uUartByteCount(), 0u);
    runCycles(1);
    // Each word goes out as four bytes with the count's low byte first: 0xFE, 0x00, then 0x01,
    // 0x00 for count 1.
    EXPECT_EQ(sentBytes(), (std::vector<uint8_t>{0xFE, 0x00, 0x01, 0x00, 0x08, 0x00, 0x01, 0x00}));
    runCycles(HEARTBEAT_CYCLES);
    // An odd count gives key-up, an even one key-down, and the index is half the count: 1 gives up
    // 0, 2 gives down 1. The first two words appear again because sentBytes does not consume what
    // was sent.
    EXPECT_EQ(sentWords(), (std::vector<uint32_t>{word(KEYBED_EVENT_HEARTBEAT, 0, 1), word(KEYBED_EVENT_KEY_UP, 0, 1),
                                                  word(KEYBED_EVENT_HEARTBEAT, 0, 2),
                                                  word(KEYBED_EVENT_KEY_DOWN, 1, 2)}));
}

TEST_F(KeybedLoopModes, TestPatternWalksAllIndicesAndWraps)
{
    writeRegister(REG_MODE, MODE_TEST_PATTERN);
    // Heartbeat 255 carries key-up of index 127, 256 key-down of index 0 again.
    uCounterCycles = 254u * HEARTBEAT_CYCLES;
    // Both counters are moved together, so the next heartbeat is number 255 without running 254
    // periods first.
    uCounterHeartbeat = 254;
    runCycles(2 * HEARTBEAT_CYCLES);
    EXPECT_EQ(sentWords(), (std::vector<uint32_t>{word(KEYBED_EVENT_HEARTBEAT, 0, 255), word(KEYBED_EVENT_KEY_UP, 127, 255),
                                                  word(KEYBED_EVENT_HEARTBEAT, 0, 256),
                                                  word(KEYBED_EVENT_KEY_DOWN, 0, 256)}));
}

class KeybedFirstHeartbeat : public KeybedLoopModes, public ::testing::WithParamInterface<int> {};

TEST_P(KeybedFirstHeartbeat, FollowsThe65536thCycleWithCountOne)
{
    writeRegister(REG_MODE, uint8_t(GetParam()));
    runCycles(HEARTBEAT_CYCLES);
    // The front word alone is compared, since a mode may send more behind the heartbeat, as the
    // test pattern does.
    const auto words = sentWords();
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front(), word(KEYBED_EVENT_HEARTBEAT, 0, 1));
}

INSTANTIATE_TEST_SUITE_P(Keybed, KeybedFirstHeartbeat, ::testing::Values(int(MODE_KEY_SCAN), int(MODE_TEST_PATTERN), int(MODE_SELF_TEST)));

}  // namespace
}  // namespace keybed
