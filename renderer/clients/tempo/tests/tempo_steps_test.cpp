#include "clients/tempo/tempo_steps.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace vq::odr::renderer::pmx {
namespace {

TEST(TempoSteps, CoarseStepsSnapFirstFineStepsAddHundredthsAndBothClamp)
{
    struct step_case {
        float tempo;
        std::int32_t steps;
        bool fine;
        float expected;
    };
    const step_case cases[] = {
        {120.0F, 1, false, 121.0F},   {120.0F, 1, true, 120.01F},   {120.37F, 1, false, 121.0F},
        {120.37F, -1, false, 120.0F}, {120.37F, -5, false, 120.0F}, {120.37F, 0, false, 121.0F},
        {998.5F, 3, true, 998.53F},   {999.0F, 1, false, 999.0F},   {1.0F, -10, false, 1.0F},
        {1.5F, -3, true, 1.47F},      {2.0F, -5, false, 1.0F},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(stepped_tempo(c.tempo, c.steps, c.fine), c.expected)
            << c.tempo << " " << c.steps << (c.fine ? " fine" : "");
    }
}

class TapTempo : public ::testing::Test {
protected:
    // Taps at the given times (ms); the tempo measured by each.
    std::vector<std::optional<float>> tap_at(const std::vector<std::int64_t>& times_ms)
    {
        std::vector<std::optional<float>> tempos;
        for (const auto time : times_ms) {
            now_ns = time * 1'000'000;
            tempos.push_back(meter.tap().tempo);
        }
        return tempos;
    }

    std::int64_t now_ns = 0;
    tap_tempo meter{[this] { return now_ns; }};
};

TEST_F(TapTempo, TheFirstTapMeasuresNothingAndHalfSecondsGive120)
{
    const auto tempos = tap_at({1000, 1500});
    EXPECT_FALSE(tempos[0].has_value());
    EXPECT_FLOAT_EQ(tempos[1].value(), 120.0F);
}

TEST_F(TapTempo, FiveTapsAreAveragedAndASixthDropsTheFirst)
{
    // Intervals 400, 600, 500, 500 (2000 ms over four), then 300.
    const auto tempos = tap_at({0, 400, 1000, 1500, 2000, 2300});
    EXPECT_FLOAT_EQ(tempos[4].value(), 120.0F);
    EXPECT_FLOAT_EQ(tempos[5].value(), 4 * 60'000'000.0F / 1'900'000.0F);
}

TEST_F(TapTempo, APauseOfMoreThanThreeSecondsRestarts)
{
    EXPECT_FALSE(meter.tap().restarted);
    now_ns = 4'000'000'000;
    const auto after_pause = meter.tap();
    EXPECT_TRUE(after_pause.restarted);
    EXPECT_FALSE(after_pause.tempo.has_value());
    now_ns += 8'000'000'000;
    EXPECT_FALSE(meter.tap().tempo.has_value());

    // Exactly three seconds is no pause: the slowest tempo.
    now_ns += tap_tempo::pause_ns;
    const auto slowest = meter.tap();
    EXPECT_FALSE(slowest.restarted);
    EXPECT_FLOAT_EQ(slowest.tempo.value(), 20.0F);
}

TEST_F(TapTempo, TheTempoIsClampedAndTapsAtOneTimeGiveTheHighest)
{
    EXPECT_FLOAT_EQ(tap_at({0, 0}).back().value(), 999.0F);
    EXPECT_FLOAT_EQ(tap_at({5000, 5010}).back().value(), 999.0F);
    EXPECT_NEAR(tap_at({9000, 11900}).back().value(), 20.69F, 0.01F);
}

}  // namespace
}  // namespace vq::odr::renderer::pmx
