#include "qml/accessible/display_accessible_mediator.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;

// A stand-in Event thread: jobs from other threads queue, jobs from itself run at once.
class event_thread {
public:
    event_thread() : thread_([this] { run(); }) {}
    ~event_thread()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void dispatch(std::function<void()> job)
    {
        if (std::this_thread::get_id() == thread_.get_id()) {
            job();
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_all();
    }

    // Waits until every queued job has run.
    void drain()
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
    }

    std::thread::id id() const { return thread_.get_id(); }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) {
                return;
            }
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            running_ = true;
            lock.unlock();
            job();
            lock.lock();
            running_ = false;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// One object for the three interfaces, as the device application has it.
class recording_observer final : public pmx::common_button_row_model::observer,
                                 public pmx::common_erp_row_model::observer,
                                 public pmx::accessible_screen_model::observer {
public:
    void all_buttons_changed(const pmx::button_row&) override { record("buttons"); }
    void button_changed(std::size_t, const pmx::button_row&) override {}
    void button_state_changed(std::size_t, const pmx::button_row&) override {}
    void button_kind_changed(std::size_t, const pmx::button_row&) override {}
    void button_text_changed(std::size_t, const pmx::button_row&) override {}
    void all_erps_changed(const pmx::erp_row&) override { record("erps"); }
    void erp_value_changed(std::size_t, const pmx::erp_row&) override {}
    void erp_changed(std::size_t, const pmx::erp_row&) override {}
    void page_changed(const pmx::accessible_erp_page&) override {}
    void current_page_changed(const pmx::accessible_erp_page&) override {}
    void screen_changed(const pmx::accessible_screen_state&) override { record("screen"); }
    void focused_item_changed(const pmx::accessible_screen_state&) override {}
    void selected_track_changed(const pmx::accessible_screen_state&) override {}
    void focused_button_changed(const pmx::accessible_screen_state&) override {}
    void focused_erp_changed(const pmx::accessible_screen_state&) override {}

    std::vector<std::string> calls() const
    {
        const std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<std::thread::id> threads() const
    {
        const std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    void record(const char* call)
    {
        const std::lock_guard lock(mutex_);
        calls_.emplace_back(call);
        threads_.push_back(std::this_thread::get_id());
    }

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<std::thread::id> threads_;
};

class AccessibleMediator : public ::testing::Test {
protected:
    void subscribe(const std::shared_ptr<recording_observer>& observer)
    {
        mediator.addButtonRowObserver(observer);
        mediator.addErpRowObserver(observer);
        mediator.addScreenObserver(observer);
    }

    event_thread events;
    DisplayAccessibleMediator mediator{[this](std::function<void()> job) { events.dispatch(std::move(job)); }};
};

TEST_F(AccessibleMediator, ForceUpdateFromAnotherThreadNotifiesEveryModelOnTheEventThread)
{
    const auto observer = std::make_shared<recording_observer>();
    subscribe(observer);
    mediator.forceUpdate();
    events.drain();
    EXPECT_THAT(observer->calls(), ElementsAre("buttons", "erps", "screen"));
    for (const auto& thread : observer->threads()) {
        EXPECT_EQ(thread, events.id());
    }
    mediator.forceUpdate();
    events.drain();
    EXPECT_EQ(observer->calls().size(), 6U);
}

TEST_F(AccessibleMediator, ForceUpdateOnTheEventThreadHasNotifiedWhenItReturns)
{
    const auto observer = std::make_shared<recording_observer>();
    subscribe(observer);
    std::vector<std::string> seen;
    events.dispatch([&] {
        mediator.forceUpdate();
        seen = observer->calls();
    });
    events.drain();
    EXPECT_THAT(seen, ElementsAre("buttons", "erps", "screen"));
}

TEST_F(AccessibleMediator, ModelsWithoutObserversArePassedOver)
{
    const auto observer = std::make_shared<recording_observer>();
    mediator.addErpRowObserver(observer);
    mediator.forceUpdate();
    events.drain();
    EXPECT_THAT(observer->calls(), ElementsAre("erps"));
}

TEST_F(AccessibleMediator, AThirdSubscriptionFailsAndTheFirstTwoKeepWorking)
{
    const auto first = std::make_shared<recording_observer>();
    const auto second = std::make_shared<recording_observer>();
    const auto third = std::make_shared<recording_observer>();
    subscribe(first);
    subscribe(second);
    EXPECT_THROW(mediator.addButtonRowObserver(third), std::exception);
    EXPECT_THROW(mediator.addErpRowObserver(third), std::exception);
    EXPECT_THROW(mediator.addScreenObserver(third), std::exception);
    EXPECT_EQ(third.use_count(), 1);
    mediator.forceUpdate();
    events.drain();
    EXPECT_THAT(first->calls(), ElementsAre("buttons", "erps", "screen"));
    EXPECT_THAT(second->calls(), ElementsAre("buttons", "erps", "screen"));
    EXPECT_TRUE(third->calls().empty());
}

TEST_F(AccessibleMediator, SubscriptionsWhileUpdatesRunOnTheEventThreadDoNotRace)
{
    const auto early = std::make_shared<recording_observer>();
    mediator.addScreenObserver(early);
    std::thread updates([this] {
        for (int i = 0; i < 200; ++i) {
            mediator.forceUpdate();
        }
    });
    const auto late = std::make_shared<recording_observer>();
    mediator.addScreenObserver(late);
    updates.join();
    events.drain();
    EXPECT_EQ(early->calls().size(), 200U);
    EXPECT_LE(late->calls().size(), 200U);
}

}  // namespace
}  // namespace vq::odr::renderer
