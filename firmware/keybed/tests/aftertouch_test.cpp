// Key-pressure words: the compensated value and the dead time, interval and
// hysteresis limits.
#include <cstdint>
#include <utility>

#include "aftertouch.h"
#include "keybed_fixture.hpp"

namespace keybed {
namespace {

// With aftertouch on, position p is evaluated in the cycles 2 + 2p + 24m, and
// the scan timer is read 12 times a cycle.
constexpr uint32_t kSweepCycles = 24;

class KeybedAftertouch : public KeybedTest {
protected:
    void SetUp() override
    {
        KeybedTest::SetUp();
        writeRegister(REG_AFTERTOUCH_ENABLE, 1);
        writeRegister(REG_MODE, MODE_KEY_SCAN);
    }

    // The pressure words of the next `cycles` cycles, each with the cycle that sent it.
    static std::vector<std::pair<uint32_t, uint32_t>> pressureWords(uint32_t cycles)
    {
        std::vector<std::pair<uint32_t, uint32_t>> found;
        for (uint32_t i = 0; i < cycles; ++i) {
            const uint32_t cycle = KbSim_uCycle();
            const size_t before = sentWords().size();
            runCycle();
            const auto words = sentWords();
            for (size_t w = before; w < words.size(); ++w) {
                if (KeybedEvent_uType(words[w]) == KEYBED_EVENT_KEY_PRESSURE) {
                    found.emplace_back(cycle, words[w]);
                }
            }
        }
        return found;
    }

    static std::vector<uint32_t> cyclesOf(const std::vector<std::pair<uint32_t, uint32_t>>& words)
    {
        std::vector<uint32_t> cycles;
        for (const auto& [cycle, word] : words) {
            cycles.push_back(cycle);
        }
        return cycles;
    }
};

TEST_F(KeybedAftertouch, PressureWordOfAKeyUnderLoad)
{
    for (unsigned input = 0; input < 8; ++input) {
        KbSim_vSetSensor(1, input, 60000);
    }
    setKey(3, true);
    runCycles(5);
    const auto bytes = sentBytes();
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.end()), (std::vector<uint8_t>{0x0A, 0x03, 0x9B, 0xE9}));
}

TEST_F(KeybedAftertouch, CompensationCountsTheLoadOfThePosition)
{
    // Position 2 carries keys 11 to 18; key 16 is pressed hard.
    for (unsigned input = 0; input < 8; ++input) {
        KbSim_vSetSensor(2, input, input == 5 ? 40000 : 65500);
        setKey(11 + input, true);
    }
    // Position 0 has no key on inputs 0 to 4; they count all the same.
    KbSim_vSetSensor(0, 0, 40000);

    const auto words = pressureWords(kSweepCycles);
    EXPECT_EQ(asADCScanData[2].uCompensation, 3505u * 25471u);
    EXPECT_EQ(asADCScanData[0].uCompensation, 3505u * 25471u);
    std::vector<uint32_t> expected;
    for (uint8_t key = 11; key <= 18; ++key) {
        expected.push_back(word(KEYBED_EVENT_KEY_PRESSURE, key, key == 16 ? 39470 : 65500));
    }
    std::vector<uint32_t> sent;
    for (const auto& [cycle, w] : words) {
        sent.push_back(w);
    }
    EXPECT_EQ(sent, expected);
}

TEST(KeybedAftertouchPressure, MatchesTheExactProductAndNeverWrapsBelowZero)
{
    const auto reference = [](uint16_t reading, uint32_t compensation) {
        const uint64_t correction = (uint64_t(0xFFFF - reading) * compensation) >> 32;
        return uint16_t(reading - correction);
    };
    const std::pair<uint16_t, uint32_t> cases[] = {
        {60000, 3505u * 8 * 5471}, {40000, 3505u * 25471}, {65535, 0xFFFFFFFF}, {30000, 3505u * 8 * 35471},
        {65471, 3505u},
    };
    for (const auto& [reading, compensation] : cases) {
        EXPECT_EQ(Aftertouch_uPressure(reading, compensation), reference(reading, compensation)) << reading;
    }
    // All eight sensors of a position pressed hard: the correction exceeds the
    // reading, which means the most pressure there is.
    const uint32_t hard = 3505u * 8 * (65471 - 5000);
    EXPECT_EQ(Aftertouch_uPressure(5000, hard), 0);

    volatile uint16_t unloaded[8] = {65471, 65520, 65535, 65471, 65500, 65490, 65471, 65535};
    EXPECT_EQ(Aftertouch_uCompensation(unloaded), 0u);
    EXPECT_EQ(Aftertouch_uPressure(65500, 0), 65500);
}

struct LimitCase {
    const char* name;
    uint8_t deadTime, interval;
    std::vector<uint32_t> cycles;
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class KeybedAftertouchLimits : public KeybedAftertouch, public ::testing::WithParamInterface<LimitCase> {};

// One register unit is 20 counts; a sweep of the 12 positions is 288 counts.
TEST_P(KeybedAftertouchLimits, WordsFollowTheDeadTimeAndTheInterval)
{
    writeRegister(REG_AFTERTOUCH_DEAD_TIME, GetParam().deadTime);
    writeRegister(REG_AFTERTOUCH_PERIOD, GetParam().interval);
    setKey(3, true);
    EXPECT_EQ(cyclesOf(pressureWords(4 * kSweepCycles + 5)), GetParam().cycles);
}

INSTANTIATE_TEST_SUITE_P(Keybed, KeybedAftertouchLimits,
                         ::testing::Values(LimitCase{"no limits", 0, 0, {4, 28, 52, 76, 100}},
                                           LimitCase{"dead time of one sweep", 14, 0, {28, 52, 76, 100}},  // 280 counts
                                           LimitCase{"dead time of two sweeps", 15, 0, {52, 76, 100}},     // 300 counts
                                           LimitCase{"interval of two sweeps", 0, 15, {4, 52, 100}}));

TEST_F(KeybedAftertouch, HysteresisHoldsBackSmallChanges)
{
    writeRegister(REG_AFTERTOUCH_HYSTERESIS, 30);
    KbSim_vSetSensor(1, 0, 65500);
    setKey(3, true);
    auto words = pressureWords(5);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(KeybedEvent_uValue(words[0].second), 65500);

    KbSim_vSetSensor(1, 0, 65480);
    EXPECT_TRUE(pressureWords(kSweepCycles).empty());
    KbSim_vSetSensor(1, 0, 65470);
    words = pressureWords(kSweepCycles);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(KeybedEvent_uValue(words[0].second), 65470);
}

TEST_F(KeybedAftertouch, OffStartsNoConversionAndSendsNoWordThenGoesOnWhereItStood)
{
    runCycles(2);  // select and convert: position 0 waits for its evaluation
    writeRegister(REG_AFTERTOUCH_ENABLE, 0);
    setKey(3, true);
    const uint32_t starts = KbSim_uAdcStarts();
    EXPECT_TRUE(pressureWords(3 * kSweepCycles).empty());
    EXPECT_EQ(KbSim_uAdcStarts(), starts);

    writeRegister(REG_AFTERTOUCH_ENABLE, 1);
    const auto words = pressureWords(3);  // evaluate position 0, start position 1, evaluate it
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(KeybedEvent_uKey(words[0].second), 3);
}

TEST_F(KeybedAftertouch, AKeyUpEndsTrackingAndTheNextPressWaitsOutTheDeadTime)
{
    writeRegister(REG_AFTERTOUCH_DEAD_TIME, 14);
    setKey(3, true);
    EXPECT_EQ(cyclesOf(pressureWords(2 * kSweepCycles)), std::vector<uint32_t>{28});
    setKey(3, false);
    runCycles(kSweepCycles);
    setKey(3, true);
    EXPECT_EQ(cyclesOf(pressureWords(2 * kSweepCycles)), std::vector<uint32_t>{100});
}

}  // namespace
}  // namespace keybed
