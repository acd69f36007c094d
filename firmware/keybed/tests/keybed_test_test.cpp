// The keybed self test of operating mode 3.
#include "keybed_fixture.hpp"
#include "keybed_test.h"
#include "pins.hpp"

namespace keybed {
namespace {

// Writing the mode only requests the test; the loop cycles carry it out, so the registers hold the
// final result only after kTestCycles cycles.
class KeybedSelfTest : public KeybedTest {
protected:
    // The set-up cycle and one cycle per line.
    static constexpr uint32_t kTestCycles = 1 + KEYBED_TEST_PINS;

    static void runTest()
    {
        writeRegister(REG_MODE, MODE_SELF_TEST);
        runCycles(kTestCycles);
    }
};

TEST_F(KeybedSelfTest, CleanBoardFinishesWithoutFailureAndRestoresThePins)
{
    // Taken as a baseline, so that ticks waited during start-up do not count.
    const uint32_t ticks = KbSim_uFullTicksWaited();
    writeRegister(REG_MODE, MODE_SELF_TEST);
    // One cycle short of the end, the last line is still untested and the state must read as
    // running.
    runCycles(kTestCycles - 1);
    EXPECT_EQ(readRegister(REG_TEST_STATE), KEYBED_TEST_RUNNING);
    runCycles(1);
    EXPECT_EQ(readRegister(REG_TEST_STATE), KEYBED_TEST_FINISHED);
    EXPECT_EQ(readRegister(REG_TEST_RESULT), 0);
    EXPECT_EQ(readRegister(REG_TEST_FAILED_PIN), 0);
    EXPECT_EQ(KbSim_uFullTicksWaited() - ticks, KEYBED_TEST_PINS) << "a full tick per line";
    expectStartUpPins();
}

struct ShortCase {
    const char* name;
    Pin a, b;
    // What REG_TEST_FAILED_PIN holds after the test.
    uint8_t failedLast;
};

void PrintTo(const ShortCase& c, std::ostream* out) { *out << c.name; }

class KeybedSelfTestShorts : public KeybedSelfTest, public ::testing::WithParamInterface<ShortCase> {};

// A short shows up twice, once when each of its ends is tested. The failure counter therefore
// reaches 2, while the single failed-pin register keeps the end tested later.
TEST_P(KeybedSelfTestShorts, BothEndsAreReportedAndTheLaterOneStays)
{
    const auto& c = GetParam();
    KbSim_vShort(c.a.port, c.a.pin, c.b.port, c.b.pin);
    runTest();
    EXPECT_EQ(readRegister(REG_TEST_STATE), KEYBED_TEST_FINISHED);
    EXPECT_EQ(readRegister(REG_TEST_RESULT), KEYBED_TEST_FAILURE);
    EXPECT_EQ(readRegister(REG_TEST_FAILED_PIN), c.failedLast);
    EXPECT_EQ(uCounterTestFail, 2u);
    expectStartUpPins();
}

INSTANTIATE_TEST_SUITE_P(Keybed, KeybedSelfTestShorts,
                         ::testing::Values(ShortCase{"drive to sense line", {HAL_PORT_B, 14}, {HAL_PORT_C, 3}, 0x42},
                                           ShortCase{"drive line to sensor", {HAL_PORT_B, 9}, {HAL_PORT_A, 0}, 0x4C},
                                           ShortCase{"two sensors", {HAL_PORT_A, 7}, {HAL_PORT_A, 6}, 0x21}));

TEST_F(KeybedSelfTest, RunsOncePerPowerUpAndTheScanGoesOnAfterIt)
{
    // The short leaves a non-zero failed pin, which shows later whether the first result survived.
    KbSim_vShort(HAL_PORT_B, 14, HAL_PORT_C, 3);
    runTest();
    writeRegister(REG_MODE, MODE_KEY_SCAN);
    runCycles(2);

    const uint32_t ticks = KbSim_uFullTicksWaited();
    const uint8_t state[] = {REG_TEST_STATE, 0};
    // Clears the state register as the bus master would. The return value is ignored, so the test
    // holds whether or not the write is accepted.
    KbSim_iI2cWrite(kAddress, state, sizeof state);
    // The second request must bring the finished state back without waiting a tick, and leave the
    // pins as at start-up.
    runTest();
    EXPECT_EQ(KbSim_uFullTicksWaited(), ticks) << "no line was tested again";
    EXPECT_EQ(readRegister(REG_TEST_STATE), KEYBED_TEST_FINISHED);
    EXPECT_EQ(readRegister(REG_TEST_FAILED_PIN), 0x42);
    expectStartUpPins();

    // Leaving the test mode resumes scanning: a new press is reported, and its word is the only
    // one sent since start-up.
    writeRegister(REG_MODE, MODE_KEY_SCAN);
    setKey(50, true);
    runCycles(2);
    EXPECT_EQ(sentWords(), std::vector<uint32_t>{word(KEYBED_EVENT_KEY_DOWN, 50, 0)});
}

}  // namespace
}  // namespace keybed
