/*
 * Tests the shared libusb instance: the queue of functions run by its event thread, the wait for
 * that queue to drain, and the error when libusb cannot start. Posted functions use the test's
 * locals by reference, so each test that posts drains the queue before it returns.
 */
#include "kestrel2/usb/libusb_instance.hpp"
#include "kestrel2/usb/testing/libusb_spy.hpp"
#include "usb_bus_fixture.hpp"

#include <libusb.h>

#include <atomic>
#include <thread>

namespace VQ::Kestrel2::Testing {
namespace {

using LibUSB::Instance;

class LibUSBInstanceTest : public USBBusTest {};

TEST_F(LibUSBInstanceTest, RunsPostedFunctionsInOrderOnTheEventThread)
{
    auto& instance = Instance::instance();
    // Plain vectors are enough: the event thread alone writes them, and the test reads them after
    // the drain has waited for the last function.
    std::vector<int> order;
    std::vector<std::string> threads;
    for (int i = 0; i < 5; ++i)
        instance.postEvent([&, i] {
            order.push_back(i);
            threads.push_back(threadName());
        });
    ASSERT_TRUE(instance.waitUntilQueueDrained(5000000));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    // Linux keeps 15 characters of a thread name, which is exactly this text with its trailing
    // space.
    EXPECT_EQ(threads, std::vector<std::string>(5, "Kestrel libUSB "));
}

TEST_F(LibUSBInstanceTest, FunctionPostedFromTheEventThreadRunsAfterTheCurrentOne)
{
    auto& instance = Instance::instance();
    std::vector<std::string> steps;
    instance.postEvent([&] {
        // Posting from within a posted function must neither block nor run the new one on the
        // spot, and the drain below has to cover it too.
        instance.postEvent([&] { steps.push_back("posted"); });
        steps.push_back("poster returns");
    });
    ASSERT_TRUE(instance.waitUntilQueueDrained(5000000));
    EXPECT_EQ(steps, (std::vector<std::string>{"poster returns", "posted"}));
}

TEST_F(LibUSBInstanceTest, DrainingWaitsForTheFunctionStillRunning)
{
    auto& instance = Instance::instance();
    std::atomic<bool> started = false;
    std::atomic<bool> finished = false;
    instance.postEvent([&] {
        started = true;
        std::this_thread::sleep_for(200ms);
        finished = true;
    });
    ASSERT_TRUE(eventually([&] { return started.load(); }));
    // The queue is empty now, but the work is not done.
    EXPECT_TRUE(instance.waitUntilQueueDrained(5000000));
    EXPECT_TRUE(finished);
}

TEST_F(LibUSBInstanceTest, DrainingGivesUpAtTheDeadline)
{
    auto& instance = Instance::instance();
    EXPECT_TRUE(instance.waitUntilQueueDrained(0));  // nothing queued
    std::atomic<bool> release = false;
    instance.postEvent([&] {
        while (!release)
            std::this_thread::sleep_for(1ms);
    });
    EXPECT_FALSE(instance.waitUntilQueueDrained(50000));
    // Lets the function end before `release`, which it reads by reference, goes out of scope.
    release = true;
    EXPECT_TRUE(instance.waitUntilQueueDrained(5000000));
}

TEST_F(LibUSBInstanceTest, FailingLibUSBInitIsAnErrorAndIsRetried)
{
    LibUSBSpy::failInit(LIBUSB_ERROR_OTHER);
    try {
        Instance::instance();
        FAIL() << "no error";
    } catch (std::runtime_error const& error) {
        EXPECT_STREQ(error.what(), "libusb_init failed: LIBUSB_ERROR_OTHER");
    }
    // A failed start must not be remembered. The fixture's destructor calls instance() as well, so
    // the forced error has to be lifted before the test ends.
    LibUSBSpy::failInit(0);
    EXPECT_NE(Instance::instance().context(), nullptr);
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
