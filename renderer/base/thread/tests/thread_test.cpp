#include "base/thread/thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

// Runs `body` on a thread of its own, so that names and scheduling changes
// never stick to the test's main thread.
void on_fresh_thread(const std::function<void()>& body) {
    std::thread thread(body);
    thread.join();
}

std::string kernel_name_of_this_thread() {
    std::ifstream comm("/proc/self/task/" + std::to_string(::gettid()) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

struct name_case {
    std::string requested;
    std::string expected;
};

class set_name_test : public ::testing::TestWithParam<name_case> {};

TEST_P(set_name_test, kernel_shows_name_cut_to_fifteen_characters) {
    std::string shown;
    on_fresh_thread([&] {
        EXPECT_NO_THROW(vq::thread::set_name(GetParam().requested));
        shown = kernel_name_of_this_thread();
    });
    EXPECT_EQ(shown, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(names, set_name_test,
                         ::testing::Values(name_case{"IntercoreIO", "IntercoreIO"},
                                           name_case{"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},
                                           name_case{"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO"},
                                           name_case{"", ""}));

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
        const int too_high = ::sched_get_priority_max(SCHED_RR) + 1;
        std::error_code error;
        EXPECT_NO_THROW(error = vq::thread::set_round_robin_priority(too_high));
        EXPECT_TRUE(error == std::errc::invalid_argument || error == std::errc::operation_not_permitted)
            << error.message();
        int policy = -1;
        sched_param parameters{};
        ASSERT_EQ(::pthread_getschedparam(::pthread_self(), &policy, &parameters), 0);
        EXPECT_EQ(policy, SCHED_OTHER);
    });
}

}  // namespace
