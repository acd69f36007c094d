/*
 * Runs the thread set-up helpers on threads created for each test, because stack size and
 * scheduling belong to a thread. The scheduling tests also accept a refusal for lack of privilege.
 */
#include "base/thread/thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <functional>
#include <thread>

namespace {

// Runs `body` on a thread of its own, so that scheduling changes
// never stick to the test's main thread.
void on_fresh_thread(const std::function<void()>& body) {
    std::thread thread(body);
    thread.join();
}

TEST(prefault_stack, runs_on_a_thread_with_a_small_stack) {
    // 512 KiB of stack: enough for the 256 KiB touched plus sanitizer overhead.
    pthread_attr_t attributes;
    ASSERT_EQ(::pthread_attr_init(&attributes), 0);
    ASSERT_EQ(::pthread_attr_setstacksize(&attributes, 512 * 1024), 0);
    pthread_t thread;
    ASSERT_EQ(::pthread_create(
                  &thread, &attributes,
                  [](void*) -> void* {
                      vq::thread::prefault_stack();
                      // The second call goes over stack that the first has already mapped and must
                      // work just the same.
                      vq::thread::prefault_stack();
                      return nullptr;
                  },
                  nullptr),
              0);
    EXPECT_EQ(::pthread_join(thread, nullptr), 0);
    ::pthread_attr_destroy(&attributes);
}

TEST(set_round_robin_priority, grants_sched_rr_or_reports_missing_privilege) {
    on_fresh_thread([] {
        const std::error_code error = vq::thread::set_round_robin_priority(10);
        // Checked before the outcome is known: the category is generic on success too, where the
        // value is 0.
        EXPECT_EQ(&error.category(), &std::generic_category());
        if (error) {
            EXPECT_EQ(error, std::errc::operation_not_permitted) << error.message();
            return;
        }
        int policy = -1;
        sched_param parameters{};
        ASSERT_EQ(::pthread_getschedparam(::pthread_self(), &policy, &parameters), 0);
        EXPECT_EQ(policy, SCHED_RR);
        EXPECT_EQ(parameters.sched_priority, 10);
    });
}

TEST(set_round_robin_priority, reports_out_of_range_priority_without_throwing) {
    on_fresh_thread([] {
        // One above the limit: on Linux the maximum is 99, so this asks for 100.
        const int too_high = ::sched_get_priority_max(SCHED_RR) + 1;
        std::error_code error;
        EXPECT_NO_THROW(error = vq::thread::set_round_robin_priority(too_high));
        EXPECT_TRUE(error == std::errc::invalid_argument || error == std::errc::operation_not_permitted)
            << error.message();
        int policy = -1;
        sched_param parameters{};
        ASSERT_EQ(::pthread_getschedparam(::pthread_self(), &policy, &parameters), 0);
        // A refused request must leave the policy alone. On Linux a new thread inherits its
        // creator's policy, so this expects the test's main thread to run under SCHED_OTHER.
        EXPECT_EQ(policy, SCHED_OTHER);
    });
}

}  // namespace
