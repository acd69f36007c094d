#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <string>
#include <thread>

namespace vq::testing {
namespace {

TEST(LogCapture, CapturesAliveAtOnceEachGetEveryLineAtEveryLevel)
{
    spdlog::set_level(spdlog::level::warn);
    {
        log_capture outer;
        spdlog::debug("first");
        {
            log_capture inner;
            spdlog::info("second");
            EXPECT_EQ(inner.lines(), (std::vector<std::string>{"info: second"}));
        }
        spdlog::trace("third");
        EXPECT_EQ(outer.lines(), (std::vector<std::string>{"debug: first", "info: second", "trace: third"}));
    }
    EXPECT_EQ(spdlog::default_logger()->level(), spdlog::level::warn);
    spdlog::set_level(spdlog::level::info);
}

// Other threads log through spdlog's plain pointer to the default logger
// while captures begin and end: no capture may free the logger they use.
TEST(LogCapture, BeginsAndEndsWhileOtherThreadsLog)
{
    std::atomic<bool> stop = false;
    std::atomic<long> lines = 0;
    std::vector<std::jthread> loggers;
    for (int i = 0; i < 3; ++i) {
        loggers.emplace_back([&] {
            while (!stop) {
                spdlog::debug("from another thread {}", lines++);
            }
        });
    }
    for (int round = 0; round < 500; ++round) {
        log_capture capture;
        spdlog::debug("from the test");
        EXPECT_TRUE(capture.contains("debug: from the test"));
    }
    stop = true;
    loggers.clear();
    EXPECT_GT(lines, 0);
}

}  // namespace
}  // namespace vq::testing
