/*
 * Checks that a decode budget blocks a taker until enough is given back. The main thread fills the
 * budget, sees through waiting() that a second thread is blocked, then gives back and joins it.
 */
#include "display/assets/decode_budget.hpp"
#include "vqcore/testing/eventually.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vq::odr::renderer {
namespace {

TEST(DecodeBudgetTest, ADecodeWaitsWhileTheSharesTakenLeaveItNoRoom)
{
    DecodeBudget budget(100);
    budget.take(60);
    budget.take(40);
    std::atomic<bool> third = false;
    std::thread waiter([&] {
        const DecodeShare share(budget, 30);
        third = true;
    });
    ASSERT_TRUE(vq::testing::eventually([&] { return budget.waiting() == 1; })) << "the third decode waiting for its share";
    // Checked only once waiting() is 1, so false means blocked rather than not yet started.
    EXPECT_FALSE(third);
    // Leaves 60 taken, and 60 + 30 = 90 fits into 100.
    budget.giveBack(40);
    waiter.join();
    EXPECT_TRUE(third);
    EXPECT_EQ(budget.waiting(), 0u);
    // 60 taken, 30 given back by the share: 40 fit beside them again.
    budget.take(40);
}

TEST(DecodeBudgetTest, AShareLargerThanTheBudgetIsGrantedAloneAndHoldsOthersBack)
{
    DecodeBudget budget(100);
    // 250 exceeds the budget of 100 but is granted as nothing else is taken; after it even a share
    // of 1 waits.
    budget.take(250);
    std::atomic<bool> small = false;
    std::thread waiter([&] {
        const DecodeShare share(budget, 1);
        small = true;
    });
    ASSERT_TRUE(vq::testing::eventually([&] { return budget.waiting() == 1; })) << "the small decode waiting behind the large one";
    EXPECT_FALSE(small);
    budget.giveBack(250);
    waiter.join();
    EXPECT_TRUE(small);
}

}  // namespace
}  // namespace vq::odr::renderer
