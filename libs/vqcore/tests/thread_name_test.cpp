/*
 * Sets a thread's name and reads it back from /proc, so the value checked is the one the kernel
 * holds and not the one asked for.
 */
#include "vqcore/thread_name.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

namespace {

std::string kernel_name_of_this_thread() {
    // gettid identifies the calling thread, so this must run on the thread whose name is wanted.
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
    // A thread of its own, so that the name never sticks to the test's main thread.
    std::thread([&] {
        EXPECT_NO_THROW(vq::thread::set_name(GetParam().requested));
        shown = kernel_name_of_this_thread();
    }).join();
    EXPECT_EQ(shown, GetParam().expected);
}

// The lengths are 11, 15, 20 and 0: below the limit, exactly at it, cut by five characters, and
// empty.
INSTANTIATE_TEST_SUITE_P(names, set_name_test,
                         ::testing::Values(name_case{"IntercoreIO", "IntercoreIO"},
                                           name_case{"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},
                                           name_case{"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO"},
                                           name_case{"", ""}));

}  // namespace
