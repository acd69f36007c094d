#include "clients/utilities/erp_delta_accumulator.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

TEST(ErpDeltaAccumulator, FineThresholdsAreStrict)
{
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
    EXPECT_EQ(steps.accumulate(0.2F), 1);
    EXPECT_NEAR(steps.remainder, 0.0F, 1e-6F);
}

TEST(ErpDeltaAccumulator, AnIndexLoadedOutsideTheRangeComesBackWithTheNextStep)
{
    for (const float delta : {0.1F, -0.1F}) {
        auto steps = erp_delta_accumulator::coarse(0, 6, 7);
        EXPECT_EQ(steps.accumulate(delta), 6) << delta;
    }
    auto below = erp_delta_accumulator::coarse(0, 6, -3);
    EXPECT_EQ(below.accumulate(0.1F), 0);
}

}  // namespace
}  // namespace vq::odr::renderer
