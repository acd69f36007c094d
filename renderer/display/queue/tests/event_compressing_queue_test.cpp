/*
 * Checks the compressing queue on a real Qt event loop by counting the events that reach it and
 * recording which jobs ran. An event filter sees each event before the queue handles it, so the
 * counters are already up to date while a flush runs the jobs. The tests post first and run the
 * loop afterwards, which makes the number of events and timers predictable.
 */
#include "display/queue/event_compressing_queue.hpp"

#include "app/testing/waiting.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vq {
namespace {

using namespace std::chrono_literals;

// Counts the queue's own events and its timer events as the queue receives them.
class event_counter final : public QObject {
public:
    int own_events = 0;
    int timer_events = 0;

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Registered event types start at QEvent::User, so this catches the queue's posted event
        // without knowing its number.
        if (event->type() >= QEvent::User) {
            ++own_events;
        } else if (event->type() == QEvent::Timer) {
            ++timer_events;
        }
        // False passes the event on; true would swallow it and the queue would never flush.
        return false;
    }
};

class EventCompressingQueue : public ::testing::Test {
protected:
    // Runs the event loop until `done` or a generous deadline.
    template <class Predicate>
    void process_until(Predicate done)
    {
        ASSERT_TRUE(odr::renderer::testing::process_events_until(done)) << "the events awaited";
    }
    // Runs the event loop for a while, so that a pending timer would fire.
    void process_for(std::chrono::milliseconds duration)
    {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    int argc = 1;
    char name[6] = "queue";
    char* argv[2] = {name, nullptr};
    QCoreApplication application{argc, argv};
    event_counter counter;
};

TEST_F(EventCompressingQueue, ABurstFromAnotherThreadIsOneEventOneTimerAndRunsInPostOrder)
{
    QEventCompressingQueue queue(5ms);
    queue.installEventFilter(&counter);
    std::vector<int> ran;
    std::thread producer([&] {
        for (int i = 0; i < 100; ++i) {
            queue.post([&ran, i] { ran.push_back(i); });
        }
    });
    // With the producer finished before any event is handled, the first post sets the pending flag
    // and the other 99 find it set, so a single event is sent.
    producer.join();

    process_until([&] { return ran.size() == 100; });
    // Four times the interval, so a second timer would be counted before the checks below.
    process_for(20ms);

    ASSERT_EQ(ran.size(), 100U);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
    }
    EXPECT_EQ(counter.own_events, 1);
    EXPECT_EQ(counter.timer_events, 1);
}

TEST_F(EventCompressingQueue, APostFromTheQueueThreadRunsOnlyInTheNextFlush)
{
    QEventCompressingQueue queue(5ms);
    bool ran = false;
    queue.post([&] { ran = true; });
    EXPECT_FALSE(ran);
    process_until([&] { return ran; });
    EXPECT_TRUE(ran);
}

TEST_F(EventCompressingQueue, AJobPostedByARunningJobRunsInTheSameFlush)
{
    QEventCompressingQueue queue(5ms);
    queue.installEventFilter(&counter);
    std::vector<std::string> ran;
    queue.post([&] {
        ran.push_back("first");
        // The flush cleared the pending flag before it ran this job, so this post sends a second
        // event. The job itself is still picked up by the running loop, which looks at the queue
        // again after each job.
        queue.post([&] { ran.push_back("second"); });
        EXPECT_EQ(counter.timer_events, 1);
    });
    process_until([&] { return ran.size() == 2; });
    const int timers_at_flush = counter.timer_events;
    // The second post sent another event, whose timer cycle finds nothing;
    // no cycle follows that one.
    process_until([&] { return counter.timer_events == 2; });
    process_for(30ms);

    EXPECT_THAT(ran, ::testing::ElementsAre("first", "second"));
    EXPECT_EQ(timers_at_flush, 1);
    EXPECT_EQ(counter.own_events, 2);
    EXPECT_EQ(counter.timer_events, 2);
    EXPECT_EQ(ran.size(), 2U);
}

TEST_F(EventCompressingQueue, WithoutAnIntervalNoTimerIsStarted)
{
    QEventCompressingQueue queue(0ms);
    queue.installEventFilter(&counter);
    int runs = 0;
    queue.post([&] { ++runs; });
    queue.post([&] { ++runs; });
    process_until([&] { return runs == 2; });
    process_for(20ms);
    EXPECT_EQ(runs, 2);
    // Both posts share one event, and its handler flushes directly.
    EXPECT_EQ(counter.timer_events, 0);
}

TEST_F(EventCompressingQueue, AThrowingJobIsLoggedAndTheJobsBehindItStillRun)
{
    QEventCompressingQueue queue(1ms);
    std::vector<int> runs;
    queue.post([&] { runs.push_back(1); });
    queue.post([] { throw std::runtime_error("job failed"); });
    queue.post([&] { runs.push_back(3); });
    // Two entries mean that 1 and 3 have run; the throwing job between them records nothing.
    process_until([&] { return runs.size() == 2; });
    EXPECT_THAT(runs, ::testing::ElementsAre(1, 3));

    // A later post needs a new event and a new timer, so this shows that the failure left neither
    // the pending flag nor the timer id set.
    queue.post([&] { runs.push_back(4); });
    process_until([&] { return runs.size() == 3; });
    EXPECT_THAT(runs, ::testing::ElementsAre(1, 3, 4));
}

TEST_F(EventCompressingQueue, DestroyingTheQueueDropsItsJobsWithoutRunningThem)
{
    auto token = std::make_shared<int>(0);
    bool ran = false;
    {
        QEventCompressingQueue queue(5ms);
        for (int i = 0; i < 3; ++i) {
            queue.post([token, &ran] { ran = true; });
        }
        // One reference is the test's own and three belong to the queued jobs. No event has run
        // yet, so the jobs are all still there.
        EXPECT_EQ(token.use_count(), 4);
    }
    // Qt removes the events posted to an object when it is destroyed, so running the loop now
    // reaches no dead queue.
    process_for(20ms);
    EXPECT_FALSE(ran);
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
}  // namespace vq
