// The event ring between the scan and the UART: busy UART, wrap, overflow.
#include "event_ring.h"
#include "key_scan.h"
#include "keybed_fixture.hpp"

namespace keybed {
namespace {

class KeybedEventRing : public KeybedTest {
protected:
    void SetUp() override
    {
        KeybedTest::SetUp();
        writeRegister(REG_MODE, MODE_KEY_SCAN);
    }

    // All 88 keys go down (or up) with both contacts in one cycle: 88 words
    // within one scan cycle and the first step of the next.
    static void chord(bool down, std::vector<uint32_t>& expected)
    {
        for (unsigned key = 0; key < KEY_COUNT; ++key) {
            setKey(key, down);
        }
        runCycles(2);
        for (uint8_t key = 0; key < KEY_COUNT; ++key) {
            expected.push_back(word(down ? KEYBED_EVENT_KEY_DOWN : KEYBED_EVENT_KEY_UP, key, 0));
        }
    }
};

TEST_F(KeybedEventRing, NoWordIsLostWhileTheUartIsBusy)
{
    KbSim_vSetUartBusyCycles(7);
    std::vector<uint32_t> expected;
    for (uint8_t key = 10; key < 40; key += 3) {
        setKey(key, true);
        runCycles(2);
        setKey(key, false);
        runCycles(1);
        expected.push_back(word(KEYBED_EVENT_KEY_DOWN, key, 0));
        expected.push_back(word(KEYBED_EVENT_KEY_UP, key, 0));
    }
    runCycles(20);
    EXPECT_EQ(sentWords(), expected);
    EXPECT_LT(KbSim_uUartTransmissions(), expected.size()) << "words waited and left in blocks";
}

TEST_F(KeybedEventRing, AfterAWrapTheOlderWordsLeaveFirst)
{
    std::vector<uint32_t> expected;
    chord(true, expected);
    chord(false, expected);
    ASSERT_EQ(psWriteKeyEvents - asBufferKeyEvents, 176);
    const auto transmissions = KbSim_uUartTransmissions();

    // While the UART is busy, 80 words fill the ring up to its end and 8 go
    // to its start.
    KbSim_vKeepUartBusy(3);
    chord(true, expected);
    EXPECT_EQ(psWriteKeyEvents - asBufferKeyEvents, 8);
    EXPECT_EQ(psTopKeyEvents - asBufferKeyEvents, 256);
    runCycles(3);
    EXPECT_EQ(KbSim_uUartTransmissions() - transmissions, 2u);
    EXPECT_EQ(sentWords(), expected);
}

TEST_F(KeybedEventRing, WhenFullTheNewestWordsAreDroppedAndCounted)
{
    KbSim_vKeepUartBusy(100);
    std::vector<uint32_t> generated;
    chord(true, generated);
    chord(false, generated);
    chord(true, generated);
    for (unsigned key = 0; key < 36; ++key) {  // 300 words pending
        setKey(key, false);
    }
    runCycles(2);
    for (uint8_t key = 0; key < 36; ++key) {
        generated.push_back(word(KEYBED_EVENT_KEY_UP, key, 0));
    }
    ASSERT_EQ(generated.size(), 300u);
    EXPECT_EQ(uCounterDroppedEvents, 44u);
    EXPECT_TRUE(sentWords().empty());

    runCycles(100);
    const std::vector<uint32_t> oldest(generated.begin(), generated.begin() + EVENT_RING_WORDS);
    EXPECT_EQ(sentWords(), oldest);

    // The ring goes on working behind the words that were sent.
    setKey(36, false);
    runCycles(2);
    EXPECT_EQ(sentWords().back(), word(KEYBED_EVENT_KEY_UP, 36, 0));
}

TEST_F(KeybedEventRing, TheBlockTheDmaStillReadsIsNotOverwritten)
{
    // The first chord leaves as one block that keeps the UART busy; the ring
    // then fills up to it, but not over it.
    KbSim_vSetUartBusyCycles(50);
    std::vector<uint32_t> generated;
    chord(true, generated);
    chord(false, generated);
    chord(true, generated);
    chord(false, generated);
    runCycles(200);

    const auto sent = sentWords();
    ASSERT_GE(sent.size(), EVENT_RING_WORDS);
    EXPECT_EQ(std::vector<uint32_t>(sent.begin(), sent.begin() + EVENT_RING_WORDS),
              std::vector<uint32_t>(generated.begin(), generated.begin() + EVENT_RING_WORDS));
    EXPECT_EQ(sent.size() + uCounterDroppedEvents, generated.size());
}

}  // namespace
}  // namespace keybed
