// Key-down and key-up words of the key scan (operating mode 1).
#include "key_scan.h"
#include "keybed_fixture.hpp"

namespace keybed {
namespace {

// With aftertouch off the scan timer is read once per group: 11 reads per cycle.
constexpr uint32_t kReadsPerCycle = 11;

class KeybedScan : public KeybedTest {
protected:
    void SetUp() override
    {
        // The base set-up resets the board and starts the firmware, so the mode can only be
        // written after it.
        KeybedTest::SetUp();
        writeRegister(REG_MODE, MODE_KEY_SCAN);
    }
};

struct ContactTimeCase {
    const char* name;
    unsigned key;
    // Cycles from the first contact's closing to the second's.
    uint32_t cyclesApart;
    // Counts the scan timer advances at each read.
    uint32_t timerStep;
    uint16_t downTime;
};

// Makes GoogleTest name the case in its messages instead of dumping the bytes of the struct.
void PrintTo(const ContactTimeCase& c, std::ostream* out) { *out << c.name; }

class KeybedContactTimes : public KeybedScan, public ::testing::WithParamInterface<ContactTimeCase> {};

// In the case "five cycles" the contacts close in cycles 2 and 7 and open in cycles 17 and 20. The
// down word carries 5 x 77 = 385 counts and the up word 3 x 77 = 231.
TEST_P(KeybedContactTimes, DownAndUpWordsCarryTheTimeBetweenTheContacts)
{
    const auto& c = GetParam();
    constexpr uint32_t kReleaseCycles = 3;
    KbSim_vSetScanTimerStep(c.timerStep);
    const uint32_t secondClose = 2 + c.cyclesApart;
    const uint32_t secondOpen = secondClose + 10;
    KbSim_vPlanKey(c.key, 2, secondClose, secondOpen, secondOpen + kReleaseCycles);
    // The last opening falls in cycle secondOpen + 3, and the last key group is evaluated one
    // cycle after that.
    runCycles(secondOpen + kReleaseCycles + 2);

    const auto upTime = uint16_t(kReadsPerCycle * c.timerStep * kReleaseCycles);
    EXPECT_EQ(sentWords(), (std::vector<uint32_t>{word(KEYBED_EVENT_KEY_DOWN, uint8_t(c.key), c.downTime),
                                                  word(KEYBED_EVENT_KEY_UP, uint8_t(c.key), upTime)}));
}

// At 110 counts a cycle, 595 cycles give 65,450, which still fits 16 bits. One cycle more passes
// 65,535 and must read 0xFFFF; a wrapping count would give 24.
INSTANTIATE_TEST_SUITE_P(Keybed, KeybedContactTimes,
                         ::testing::Values(ContactTimeCase{"five cycles", 21, 5, 7, 385},  // 11 x 7 x 5
                                           ContactTimeCase{"one cycle", 0, 0, 7, 0},
                                           ContactTimeCase{"last group", 87, 1, 1, 11},  // evaluated a cycle later
                                           ContactTimeCase{"below the limit", 44, 595, 10, 65450},
                                           ContactTimeCase{"saturated", 44, 596, 10, 0xFFFF}));  // 65,560 counts

TEST_F(KeybedScan, WordsAreLittleEndianOnTheWire)
{
    KbSim_vSetScanTimerStep(7);
    KbSim_vPlanKey(21, 2, 7, 17, 20);
    runCycles(22);
    // 385 is 0x0181 and 231 is 0x00E7, low byte first.
    EXPECT_EQ(sentBytes(), (std::vector<uint8_t>{0x09, 21, 0x81, 0x01, 0x08, 21, 0xE7, 0x00}));
}

TEST_F(KeybedScan, EveryKeyOfTheMatrixReportsItsIndexInOrder)
{
    for (unsigned key = 0; key < KEY_COUNT; ++key) {
        setKey(key, true);
    }
    runCycles(3);
    for (unsigned key = 0; key < KEY_COUNT; ++key) {
        EXPECT_EQ(aeStateKeys[key], 1) << key;
        setKey(key, false);
    }
    runCycles(3);

    // All presses precede all releases, each run in key order, with time 0 because both contacts
    // of a key move in the same cycle.
    std::vector<uint32_t> expected;
    for (uint8_t key = 0; key < KEY_COUNT; ++key) {
        expected.push_back(word(KEYBED_EVENT_KEY_DOWN, key, 0));
    }
    for (uint8_t key = 0; key < KEY_COUNT; ++key) {
        expected.push_back(word(KEYBED_EVENT_KEY_UP, key, 0));
    }
    EXPECT_EQ(sentWords(), expected);
    EXPECT_EQ(aeStateKeys[0], 0);
}

// The first contact closes in cycle 2, opens in 4 and closes again in 6; the second closes in 9,
// so the press lasts 3 cycles and not 7. The second contact opens in 13, closes in 14 and opens in
// 15; the first opens in 17, so the release lasts 2 cycles and not 4.
TEST_F(KeybedScan, ChatterRestartsThePressAndTheReleaseTime)
{
    const auto step = [](KbSim_eContact contact, bool closed, uint32_t cycles) {
        KbSim_vSetContact(30, contact, closed);
        runCycles(cycles);
    };
    runCycles(2);
    step(KB_SIM_FIRST_CONTACT, true, 2);
    step(KB_SIM_FIRST_CONTACT, false, 2);
    step(KB_SIM_FIRST_CONTACT, true, 3);  // the press starts again here
    step(KB_SIM_SECOND_CONTACT, true, 4);
    step(KB_SIM_SECOND_CONTACT, false, 1);
    step(KB_SIM_SECOND_CONTACT, true, 1);
    step(KB_SIM_SECOND_CONTACT, false, 2);  // the release starts again here
    step(KB_SIM_FIRST_CONTACT, false, 2);

    EXPECT_EQ(sentWords(), (std::vector<uint32_t>{word(KEYBED_EVENT_KEY_DOWN, 30, 3 * kReadsPerCycle),
                                                  word(KEYBED_EVENT_KEY_UP, 30, 2 * kReadsPerCycle)}));
}

// Does without the fixture, whose set-up would start the firmware before the key could be held.
TEST(KeybedScanStartUp, KeyHeldAtPowerUpIsReportedOnlyAfterReleaseAndPressAgain)
{
    KbSim_vReset();
    setKey(40, true);
    Main_vInit();
    writeRegister(REG_MODE, MODE_KEY_SCAN);

    runCycles(10);
    EXPECT_TRUE(sentWords().empty());
    setKey(40, false);
    runCycles(5);
    // The release sends nothing either, as no key-down went before it.
    EXPECT_TRUE(sentWords().empty());
    setKey(40, true);
    runCycles(3);
    EXPECT_EQ(sentWords(), std::vector<uint32_t>{word(KEYBED_EVENT_KEY_DOWN, 40, 0)});
}

}  // namespace
}  // namespace keybed
