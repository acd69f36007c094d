/*
 * Pins down how encoder deltas become index steps: a delta is added to a remainder, whole steps
 * move the index within its range, and what is left carries over to the next call. The tests build
 * a fine or coarse accumulator from minimum, maximum and start index, then follow the returned
 * index, which is empty when the index did not move.
 */
#include "clients/utilities/erp_delta_accumulator.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace vq::odr::renderer {
namespace {

TEST(ErpDeltaAccumulator, FineThresholdsAreStrict)
{
    // 0.015 does not count yet; 0.001 more makes 0.016, which does, and one step of 0.025 leaves
    // -0.009. The next 0.05 brings 0.041: a first step leaves 0.016, still enough for a second.
    // -0.02 then makes -0.029, one step back.
    auto steps = erp_delta_accumulator::fine(0, 100, 50);
    EXPECT_EQ(steps.accumulate(0.015F), std::nullopt);
    EXPECT_EQ(steps.accumulate(0.001F), 51);
    EXPECT_NEAR(steps.remainder, -0.009F, 1e-6F);
    EXPECT_EQ(steps.accumulate(0.05F), 53);  // two steps
    EXPECT_EQ(steps.accumulate(-0.02F), 52);
}

TEST(ErpDeltaAccumulator, CoarseWaitsForMoreAndLosesStepsPastTheRange)
{
    auto steps = erp_delta_accumulator::coarse(0, 1, 1);
    EXPECT_EQ(steps.accumulate(0.05F), std::nullopt);
    EXPECT_NEAR(steps.remainder, 0.05F, 1e-6F);
    steps.remainder = 0.0F;
    // The step is taken from the remainder all the same, 0.07 - 0.1 = -0.03, so the lost step is
    // not saved up.
    EXPECT_EQ(steps.accumulate(0.07F), std::nullopt);  // already at the top
    EXPECT_EQ(steps.index, 1);
    EXPECT_NEAR(steps.remainder, -0.03F, 1e-6F);

    steps.remainder = 0.0F;
    EXPECT_EQ(steps.accumulate(-0.07F), 0);
    EXPECT_NEAR(steps.remainder, 0.03F, 1e-6F);
}

TEST(ErpDeltaAccumulator, OneLargeDeltaCountsEveryStepButStopsAtTheRange)
{
    auto steps = erp_delta_accumulator::fine(-1, 1, 0);
    // 0.2 is eight fine steps. The first one reaches the maximum, yet all eight leave the
    // remainder.
    EXPECT_EQ(steps.accumulate(0.2F), 1);
    EXPECT_NEAR(steps.remainder, 0.0F, 1e-6F);
}

// A turn never moves the index the other way: outside the range it stays
// on a turn away and comes to the range's end with a turn towards it.
TEST(ErpDeltaAccumulator, AnIndexLoadedOutsideTheRangeComesBackOnlyWithATurnTowardsIt)
{
    auto above = erp_delta_accumulator::coarse(0, 6, 7);
    // Plain clamping would turn 7 into 6 here, against the direction of the turn.
    EXPECT_EQ(above.accumulate(0.1F), std::nullopt);
    EXPECT_EQ(above.index, 7);
    EXPECT_EQ(above.accumulate(-0.1F), 6);
    auto below = erp_delta_accumulator::fine(-127, 127, -128);
    EXPECT_EQ(below.accumulate(-1.0F), std::nullopt);
    EXPECT_EQ(below.index, -128);
    EXPECT_EQ(below.accumulate(0.025F), -127);
}

TEST(ErpDeltaAccumulator, HugeDeltasEndAtTheRangeAndLeaveNoRemainder)
{
    constexpr float huge = std::numeric_limits<float>::max();
    for (const float delta : {huge, -huge, 1.0e9F, -1.0e9F}) {
        auto steps = erp_delta_accumulator::fine(std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max(), 0);
        EXPECT_EQ(steps.accumulate(delta), delta > 0 ? steps.max_index : steps.min_index) << delta;
        EXPECT_LE(std::abs(steps.remainder), steps.step) << delta;
        // The encoder goes on counting from there.
        EXPECT_EQ(steps.accumulate(delta > 0 ? -0.02F : 0.02F), delta > 0 ? steps.max_index - 1 : steps.min_index + 1);
    }
    // Counted, not looped: a delta of a million steps over a long range.
    auto steps = erp_delta_accumulator::fine(0, 2'000'000, 0);
    EXPECT_EQ(steps.accumulate(25'000.0F), 1'000'000);
}

TEST(ErpDeltaAccumulator, DeltasOfNoFiniteSizeChangeNothing)
{
    for (const float delta : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()}) {
        auto steps = erp_delta_accumulator::coarse(0, 10, 5);
        // Stored first to show that it survives: with the final 0.05 it makes the one coarse step
        // to 6.
        steps.remainder = 0.05F;
        EXPECT_EQ(steps.accumulate(delta), std::nullopt) << delta;
        EXPECT_EQ(steps.index, 5);
        EXPECT_FLOAT_EQ(steps.remainder, 0.05F);
        EXPECT_EQ(steps.accumulate(0.05F), 6);
    }
}

}  // namespace
}  // namespace vq::odr::renderer
