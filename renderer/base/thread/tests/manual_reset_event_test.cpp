/*
 * Runs waiters on std::async threads and passes whichever side acts first, since both a set gate
 * and a stop request persist.
 */
#include "base/thread/manual_reset_event.hpp"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace vq::odr::renderer {
namespace {

TEST(ManualResetEvent, SetReleasesEveryWaiterAndStaysSet)
{
    manual_reset_event gate;
    auto first = std::async(std::launch::async, [&] { gate.wait(); });
    // A default-constructed token has no stop state, so this wait can end only through the gate.
    auto second = std::async(std::launch::async, [&] { return gate.wait(std::stop_token{}); });
    gate.set();
    first.get();
    EXPECT_TRUE(second.get());
    EXPECT_TRUE(gate.is_set());
    gate.wait();  // returns at once
}

TEST(ManualResetEvent, AStopRequestEndsTheWaitWithoutTheGate)
{
    manual_reset_event gate;
    std::stop_source stop;
    auto waiter = std::async(std::launch::async, [&] { return gate.wait(stop.get_token()); });
    stop.request_stop();
    EXPECT_FALSE(waiter.get());
    EXPECT_FALSE(gate.is_set());
}

}  // namespace
}  // namespace vq::odr::renderer
