/*
 * Checks a worker's start hook, job order, start, stop and forced program end through its public
 * calls. Tests hand jobs over with submit and use run_on as a barrier: one thread runs the queue
 * in order, so once run_on's job is done, the jobs queued before it are done too. The promise
 * behind that wait also makes plain variables written by those jobs readable on the test's thread.
 * Waits on futures are limited to ten seconds, so a job that does not run shows up as a failed
 * expectation.
 */
#include "base/asio/worker_thread.hpp"
#include "base/thread/thread.hpp"

#include <boost/asio/dispatch.hpp>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A worker whose start hook runs a test's code and records the thread it runs on.
class hooked_worker : public vq::asio::worker_thread {
public:
    explicit hooked_worker(std::function<void()> hook = [] {}) : hook_(std::move(hook)) {}
    // The hook lives in this object: stop before it goes away.
    ~hooked_worker() override { stop(true); }

    // Zero until the start hook has run, so tests call start_thread(true) before reading it.
    pid_t tid() const { return tid_.load(); }
    // A plain member written on the worker: read it only after start_thread(true) or after a job's
    // future is ready, which orders the read after the write.
    std::thread::id id() const { return id_; }

private:
    void on_thread_start() override {
        // Both ids are stored before the hook, and the loop starts after it, so they are set by
        // the time a job runs.
        tid_ = ::gettid();
        id_ = std::this_thread::get_id();
        hook_();
    }

    std::function<void()> hook_;
    std::atomic<pid_t> tid_{0};
    std::thread::id id_;
};

void submit(vq::asio::worker_thread& worker, std::function<void()> job) {
    boost::asio::dispatch(worker.context(), std::move(job));
}

// Sets `ended` when the calling thread ends (thread-local objects are
// destroyed before a join of the thread returns).
void flag_end_of_this_thread(std::atomic<bool>& ended) {
    struct end_marker {
        std::atomic<bool>* ended = nullptr;
        ~end_marker() {
            if (ended)
                *ended = true;
        }
    };
    // Built on a thread's first pass through here, so the marker belongs to the calling thread.
    // This must therefore run as a job on the worker, and `ended` must outlive that thread.
    static thread_local end_marker marker;
    marker.ended = &ended;
}

// Runs `job` on the worker and waits until it has finished.
void run_on(vq::asio::worker_thread& worker, std::function<void()> job) {
    std::promise<void> done;
    submit(worker, [&] {
        job();
        done.set_value();
    });
    // ASSERT_EQ returns from this helper only: after a timeout the failure is recorded, but the
    // calling test goes on.
    ASSERT_EQ(done.get_future().wait_for(10s), std::future_status::ready);
}

// getline drops the newline that ends the kernel's entry. If the entry can't be opened the result
// is empty, and the comparison in the test fails.
std::string kernel_thread_name(pid_t tid) {
    std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

TEST(worker_thread, start_hook_names_the_thread_as_the_kernel_shows_it) {
    hooked_worker worker([] { vq::thread::set_name("IntercoreIO"); });
    worker.start_thread(true);
    EXPECT_EQ(kernel_thread_name(worker.tid()), "IntercoreIO");
}

TEST(worker_thread, start_hook_with_long_name_gets_it_cut_without_error) {
    hooked_worker worker([] { vq::thread::set_name("ABCDEFGHIJKLMNOPQRST"); });
    worker.start_thread(true);
    // 20 letters go in and 15 come out: Linux keeps 16 bytes for a thread name, the last one for
    // the terminating null.
    EXPECT_EQ(kernel_thread_name(worker.tid()), "ABCDEFGHIJKLMNO");
}

TEST(worker_thread, job_submitted_inside_the_worker_runs_before_submit_returns) {
    hooked_worker worker;
    worker.start_thread(false);
    std::vector<std::string> order;
    run_on(worker, [&] {
        // Already on the loop's thread, so dispatch calls the inner job in place. A queued job
        // would come after "after submit".
        submit(worker, [&] { order.push_back("inner"); });
        order.push_back("after submit");
    });
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "after submit"}));
}

TEST(worker_thread, jobs_from_another_thread_are_queued_and_run_in_order_on_the_worker) {
    hooked_worker worker;
    worker.start_thread(true);
    std::latch gate(1);
    submit(worker, [&] { gate.wait(); });  // keeps the worker busy until the jobs are queued

    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 100; ++i)
        submit(worker, [&, i] {
            ran.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    // Reading without a lock works here because the one thread that writes `ran` is blocked in the
    // first job.
    EXPECT_TRUE(ran.empty());  // the worker is still held at the gate
    gate.count_down();
    // The empty job is queued last, so its end means the 100 jobs before it have finished.
    run_on(worker, [] {});

    // Has to stop the test on a mismatch, as the loop below indexes both vectors up to 99.
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ran[i], i);
        EXPECT_EQ(threads[i], worker.id());
    }
}

TEST(worker_thread, start_without_waiting_returns_at_once_and_jobs_run_after_the_hook) {
    std::latch release_hook(1);
    std::atomic<bool> hook_done = false;
    hooked_worker worker([&] {
        release_hook.wait();
        hook_done = true;
    });
    worker.start_thread(false);  // would hang here if it waited for the hook

    std::promise<bool> hook_done_when_job_ran;
    // Queued while the hook is still blocked on the latch, so the job sees true only if the loop
    // waits for the hook to end.
    submit(worker, [&] { hook_done_when_job_ran.set_value(hook_done.load()); });
    release_hook.count_down();
    auto seen = hook_done_when_job_ran.get_future();
    ASSERT_EQ(seen.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(seen.get());
}

TEST(worker_thread, start_with_waiting_returns_after_the_hook_has_run) {
    std::atomic<bool> hook_done = false;
    hooked_worker worker([&] {
        // Gives a start that fails to wait enough time to return while `hook_done` is still false.
        std::this_thread::sleep_for(20ms);
        hook_done = true;
    });
    worker.start_thread(true);
    EXPECT_TRUE(hook_done);
}

TEST(worker_thread, jobs_queued_before_start_run_once_the_loop_starts) {
    hooked_worker worker;
    std::promise<std::thread::id> ran_on;
    // No thread exists yet: the context itself holds the job until run() enters the loop.
    submit(worker, [&] { ran_on.set_value(std::this_thread::get_id()); });
    worker.start_thread(false);
    auto id = ran_on.get_future();
    ASSERT_EQ(id.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(id.get(), worker.id());
}

TEST(worker_thread, stop_on_a_never_started_worker_only_stops_the_context) {
    vq::asio::worker_thread worker;
    bool ran = false;
    submit(worker, [&] { ran = true; });
    // There is no thread to join, so stop only marks the context as stopped, and the queued job
    // never runs.
    worker.stop(true);
    EXPECT_TRUE(worker.context().stopped());
    EXPECT_FALSE(ran);
}

TEST(worker_thread, stop_ends_the_loop_and_joins_the_thread) {
    hooked_worker worker;
    worker.start_thread(true);
    std::atomic<bool> ended = false;
    run_on(worker, [&] { flag_end_of_this_thread(ended); });
    worker.stop(true);
    EXPECT_TRUE(worker.context().stopped());
    // The marker sets the flag as the thread ends, so finding it true right after stop shows that
    // stop waited for the thread.
    EXPECT_TRUE(ended);
}

TEST(worker_thread, destroying_a_running_worker_stops_and_joins_it) {
    // The base class is used directly, so its own destructor does the stopping and joining. The
    // pointer lets the test destroy the worker before it looks at `ended`.
    auto worker = std::make_unique<vq::asio::worker_thread>();
    std::atomic<bool> ended = false;
    worker->start_thread(false);
    run_on(*worker, [&] { flag_end_of_this_thread(ended); });
    worker.reset();
    EXPECT_TRUE(ended);
}

TEST(worker_thread, unsafe_io_worker_runs_jobs) {
    vq::asio::worker_thread worker(vq::asio::unsafe_io);
    worker.start_thread(true);
    bool ran = false;
    run_on(worker, [&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(worker_thread_death, second_start_ends_the_program) {
    // This style runs the statement in a freshly executed copy of the test program instead of a
    // bare fork, which suits code that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            vq::asio::worker_thread worker;
            worker.start_thread(true);
            worker.start_thread(false);
        },
        "");
}

TEST(worker_thread_death, exception_escaping_a_job_ends_the_program) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The job is queued before the start and throws out of the loop and the thread function, which
    // ends in std::terminate. The long sleep keeps the worker from being destroyed, and its
    // context stopped, before the job has run.
    EXPECT_DEATH(
        {
            vq::asio::worker_thread worker;
            submit(worker, [] { throw std::runtime_error("job failed"); });
            worker.start_thread(false);
            std::this_thread::sleep_for(60s);
        },
        "");
}

}  // namespace
