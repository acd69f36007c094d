/*
 * Runs a rate-limited display observer on a real Qt event loop and checks how many batches run, in
 * what order and with which values. The test observer keeps the newest value and a dirty flag for
 * each kind under one mutex: a change sets both and requests a batch, and the batch takes the
 * flags and applies what it took in a single withDeviceModel call. The tests wait for the recorded
 * batches, and several then keep the loop running for some milliseconds so that a surplus batch
 * would show in the counters.
 */
#include "display/observers/rate_limited_observer.hpp"
#include "display/observers/testing/recording_display_controller.hpp"

#include <QCoreApplication>
#include <QTimerEvent>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using testing::recording_display_controller;
using ::testing::ElementsAre;

// Two kinds of change, applied in the order a, b; records what each batch
// applied, one entry per withDeviceModel call.
class two_kind_observer final : public AbstractRateLimitedDeviceDisplayObserver {
public:
    using AbstractRateLimitedDeviceDisplayObserver::AbstractRateLimitedDeviceDisplayObserver;

    void change_a(int value) { change(a_, value); }
    void change_b(int value) { change(b_, value); }

    bool hasPendingChanges() const override
    {
        std::lock_guard lock(mutex_);
        return a_.dirty || b_.dirty;
    }

    std::vector<std::string> batches;
    // Counts the calls that find nothing dirty too, which leave no entry in batches; a superfluous
    // timer shows up only here.
    int performed = 0;
    // Runs inside the apply after the batch is recorded, and once only: it is emptied before the
    // call, so the batch it causes does not run it again.
    std::function<void()> during_apply;
    bool throw_once = false;

protected:
    // Both kinds are taken under one lock, which is released before the model is used:
    // during_apply may call change_b, which locks the same non-recursive mutex.
    void performModelUpdates() override
    {
        ++performed;
        std::optional<int> a;
        std::optional<int> b;
        {
            std::lock_guard lock(mutex_);
            a = take(a_);
            b = take(b_);
        }
        if (!a && !b) {
            return;
        }
        // The lambda refers to the locals a and b, so withDeviceModel has to run it before
        // returning.
        withDeviceModel([&](DeviceDisplayModel&) {
            std::string batch;
            if (a) {
                batch += "a=" + std::to_string(*a) + " ";
            }
            if (b) {
                batch += "b=" + std::to_string(*b) + " ";
            }
            batches.push_back(batch);
            if (during_apply) {
                std::exchange(during_apply, nullptr)();
            }
            // Thrown after the batch was recorded, so a failing batch still counts in batches and
            // a test can wait for it. The flag is reset first, which lets the next batch succeed.
            if (std::exchange(throw_once, false)) {
                throw std::runtime_error("view model failed");
            }
        });
    }

private:
    struct kind {
        int value = 0;
        bool dirty = false;
    };
    void change(kind& pending, int value)
    {
        std::lock_guard lock(mutex_);
        pending.value = value;
        pending.dirty = true;
        // Called with mutex_ held and the flag already set, so requestBatch must not enter
        // hasPendingChanges or performModelUpdates on this thread, as both lock mutex_.
        requestBatch();
    }
    // Clears the flag as it reads it, so that one batch alone gets the change. The caller holds
    // mutex_.
    static std::optional<int> take(kind& pending)
    {
        return std::exchange(pending.dirty, false) ? std::optional<int>(pending.value) : std::nullopt;
    }

    mutable std::mutex mutex_;
    kind a_;
    kind b_;
};

class RateLimitedObserver : public ::testing::Test {
protected:
    // A time-out fails the test but leaves only this helper; the caller's next lines still run.
    template <class Predicate>
    void process_until(Predicate done)
    {
        ASSERT_TRUE(testing::process_events_until(done)) << "the batches awaited";
    }
    void process_for(std::chrono::milliseconds duration)
    {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    int argc = 1;
    char name[9] = "observer";
    char* argv[2] = {name, nullptr};
    // QCoreApplication keeps using argc and argv, so they are declared before it. The observer
    // comes last and is therefore destroyed while the application still exists.
    QCoreApplication application{argc, argv};
    std::shared_ptr<recording_display_controller> controller = std::make_shared<recording_display_controller>();
    two_kind_observer observer{controller};
};

TEST_F(RateLimitedObserver, BurstFromTheEventThreadAppliesTheNewestValueOnce)
{
    std::thread event_thread([this] {
        for (int value = 0; value < 50; ++value) {
            observer.change_a(value);
        }
    });
    event_thread.join();
    // The main thread has run no events yet, so all 50 changes have folded into one dirty flag
    // with the value 49.
    EXPECT_TRUE(observer.hasPendingChanges());

    process_until([&] { return !observer.batches.empty(); });
    process_for(40ms);

    EXPECT_THAT(observer.batches, ElementsAre("a=49 "));
    EXPECT_EQ(observer.performed, 1);
    EXPECT_EQ(controller->direct_calls, 1);
    EXPECT_EQ(controller->updates, 0);
    EXPECT_FALSE(observer.hasPendingChanges());
}

TEST_F(RateLimitedObserver, TwoKindsGoInOneCallInTheObserversOrder)
{
    observer.change_b(2);
    observer.change_a(1);
    observer.change_b(3);

    process_until([&] { return !observer.batches.empty(); });
    process_for(30ms);

    // b was changed first and twice, yet a leads, because the batch looks at a before b; the 2 was
    // overwritten by the 3.
    EXPECT_THAT(observer.batches, ElementsAre("a=1 b=3 "));
    EXPECT_EQ(controller->direct_calls, 1);
}

TEST_F(RateLimitedObserver, FlushWhileTheTimerRunsAppliesAtOnceAndTheTimerNeverFires)
{
    observer.change_a(7);
    QCoreApplication::processEvents();  // the queued start request starts the timer
    ASSERT_TRUE(observer.batches.empty());

    flush(observer);
    EXPECT_THAT(observer.batches, ElementsAre("a=7 "));

    process_for(40ms);
    // Still 1 after 40 ms: the flush has also ended the timer, which would otherwise have made a
    // second call.
    EXPECT_EQ(observer.performed, 1);
}

TEST_F(RateLimitedObserver, FlushWithoutTimerDoesNothing)
{
    flush(observer);
    process_for(30ms);
    EXPECT_EQ(observer.performed, 0);

    // A change whose start request has not run yet has no timer either: the
    // flush leaves it to its batch.
    observer.change_a(1);
    flush(observer);
    EXPECT_EQ(observer.performed, 0);
    process_until([&] { return !observer.batches.empty(); });
    EXPECT_THAT(observer.batches, ElementsAre("a=1 "));
}

TEST_F(RateLimitedObserver, FlushFromAnotherThreadRunsOnTheGuiThread)
{
    observer.change_a(4);
    QCoreApplication::processEvents();
    std::thread([this] { flush(observer); }).join();
    // The flushing thread has ended, yet nothing was applied; the work waits for the main thread
    // to run its events.
    EXPECT_EQ(observer.performed, 0);

    QCoreApplication::processEvents();
    EXPECT_THAT(observer.batches, ElementsAre("a=4 "));
    process_for(30ms);
    EXPECT_EQ(observer.performed, 1);
}

TEST_F(RateLimitedObserver, CallbackDuringAnApplyStartsTheNextBatch)
{
    // The running batch has already taken its flags, with b clean, so the 9 marks b dirty anew and
    // needs a batch of its own.
    observer.during_apply = [this] { observer.change_b(9); };
    observer.change_a(1);

    process_until([&] { return observer.batches.size() == 2; });

    EXPECT_THAT(observer.batches, ElementsAre("a=1 ", "b=9 "));
    EXPECT_FALSE(observer.hasPendingChanges());
}

TEST_F(RateLimitedObserver, ForeignTimerAppliesNothing)
{
    observer.change_a(3);
    QCoreApplication::processEvents();

    // A real timer of the same object gives an id different from the running batch timer's. Its
    // event is sent by hand, and one hour keeps it from firing during the test.
    QTimerEvent foreign(observer.startTimer(1h));
    QCoreApplication::sendEvent(&observer, &foreign);
    EXPECT_EQ(observer.performed, 0);
    EXPECT_TRUE(observer.hasPendingChanges());

    process_until([&] { return !observer.batches.empty(); });
    EXPECT_THAT(observer.batches, ElementsAre("a=3 "));
}

TEST_F(RateLimitedObserver, LateTimerWithNothingDirtyChangesNothing)
{
    observer.change_a(1);
    observer.change_a(2);
    // Both start requests are queued; the first starts the timer, the second
    // finds it running.
    process_until([&] { return !observer.batches.empty(); });
    process_for(30ms);
    EXPECT_EQ(observer.performed, 1);
    EXPECT_EQ(controller->direct_calls, 1);
}

TEST_F(RateLimitedObserver, ThrowingBatchIsLoggedAndTheNextBatchStillApplies)
{
    observer.throw_once = true;
    observer.change_a(1);
    process_until([&] { return !observer.batches.empty(); });

    observer.change_a(2);
    process_until([&] { return observer.batches.size() == 2; });
    EXPECT_THAT(observer.batches, ElementsAre("a=1 ", "a=2 "));
}

}  // namespace
}  // namespace vq::odr::renderer
