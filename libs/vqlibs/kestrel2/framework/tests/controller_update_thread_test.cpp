/*
 * Runs the update thread with recording overrides to check when it works and how it stops. A post
 * wakes the thread for one cycle, which flushes the LEDs, refreshes the displays and calls the
 * cycle hook; the tests poll the counters these leave behind. The semaphore that folds surplus
 * posts is tested by itself.
 */
#include "kestrel2/controller/leds.hpp"
#include "kestrel2/framework/controller.hpp"
#include "kestrel2/framework/controller_update_thread.hpp"
#include "vqcore/testing/eventually.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>

namespace VQ::Kestrel2::Testing {
namespace {

using namespace std::chrono_literals;
using vq::testing::eventually;

class CountingLEDs : public Interfaces::LEDs {
public:
    CountingLEDs() : LEDs(0) {}
    void flush(bool force) override
    {
        // Unforced flushes are ignored, so the count shows only how often a full LED update was
        // asked for.
        if (force)
            ++flushes;
    }
    std::atomic<int> flushes = 0;
};

class LEDController : public Controller {
public:
    LEDController() : Controller(1) {}
    Interfaces::LEDs* getLEDs() override { return &leds; }
    CountingLEDs leds;
};

class RecordingThread : public ControllerUpdateThread {
public:
    // The thread calls the overrides below and uses this class's mutex and vectors, which are
    // destroyed before the base destructor runs. It must therefore be stopped here.
    ~RecordingThread() override { setRunning(false); }

    std::vector<std::uint32_t> refreshes()
    {
        std::lock_guard lock(mutex);
        return refreshes_;
    }
    std::string name()
    {
        std::lock_guard lock(mutex);
        return name_;
    }
    std::atomic<int> cycles = 0;

protected:
    void onThreadStarted() override
    {
        // Linux limits thread names to 16 bytes including the terminating zero, so 15 characters
        // can be read back.
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        std::lock_guard lock(mutex);
        name_ = name;
    }
    void refreshDisplays(std::uint32_t request) override
    {
        std::lock_guard lock(mutex);
        refreshes_.push_back(request);
    }
    // The tests check flushes and refreshes as soon as this count has grown, so they rely on the
    // hook being called after both.
    void onUpdateCycle() override { ++cycles; }

private:
    std::mutex mutex;
    std::string name_;
    std::vector<std::uint32_t> refreshes_;
};

TEST(ControllerUpdateThreadTest, RunsOnlyWhenPostedUnderItsName)
{
    // Declared before the thread so that it outlives it: the thread is stopped first on the way
    // out.
    LEDController controller;
    RecordingThread thread;
    thread.setController(&controller);
    thread.setRunning(true);
    thread.setRunning(true);  // one thread only
    ASSERT_TRUE(eventually([&] { return !thread.name().empty(); }));
    EXPECT_EQ(thread.name(), "ControllerUpdat");
    EXPECT_EQ(thread.cycles.load(), 0);  // nothing before the first post

    thread.post();
    ASSERT_TRUE(eventually([&] { return thread.cycles.load() == 1; }));
    EXPECT_EQ(controller.leds.flushes.load(), 1);
    // The first cycle refreshes with request 1 although the test has asked for nothing yet.
    EXPECT_EQ(thread.refreshes(), std::vector<std::uint32_t>{1});

    // Only notes the request; the post that follows wakes the thread to serve it.
    thread.requestDisplayRefresh(5);
    thread.post();
    ASSERT_TRUE(eventually([&] { return thread.cycles.load() == 2; }));
    EXPECT_EQ(controller.leds.flushes.load(), 1);  // not requested again
    EXPECT_EQ(thread.refreshes(), (std::vector<std::uint32_t>{1, 5}));

    thread.setRunning(false);
    thread.setRunning(false);
    EXPECT_FALSE(thread.isRunning());
}

TEST(ControllerUpdateThreadTest, StopWithoutPostEndsWithoutRefresh)
{
    RecordingThread thread;
    thread.setRunning(true);
    ASSERT_TRUE(eventually([&] { return !thread.name().empty(); }));
    // Has to wake the thread from its wait without letting it run a cycle.
    thread.setRunning(false);
    EXPECT_TRUE(thread.refreshes().empty());
    EXPECT_EQ(thread.cycles.load(), 0);
}

TEST(UpdateSemaphoreTest, TokensNeverExceedWaitersPlusOne)
{
    UpdateSemaphore semaphore;
    semaphore.post();
    semaphore.post();  // folded: no waiter
    // Had the two posts counted twice, a token would be left over and the waiter below would pass
    // without a third post.
    semaphore.wait();  // takes the one token
    std::atomic<bool> woke = false;
    std::thread waiter([&] {
        semaphore.wait();
        woke = true;
    });
    // Gives the waiter time to get through wrongly.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(woke.load());
    semaphore.post();
    waiter.join();
    EXPECT_TRUE(woke.load());
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
