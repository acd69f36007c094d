#include "base/testing/log_capture.hpp"
#include "viewmodels/browser/testing/filter_list_log_probe.hpp"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <string>

// A program of its own: no unit of the view models that logs the same line
// is linked in to stand for the probe's.
namespace vq::odr::renderer {
namespace {

// The filter list logs from its header. A unit of a user of the view models
// that is built with no logging library of its own logs into the program's
// logger, not into a logger registry compiled into it: the line reaches the
// program's log, and with the program's logger off it is nowhere, not even
// on standard output, where a registry of its own would print it.
TEST(FilterListLog, ALineLoggedFromTheHeaderInAUsersUnitReachesTheProgramsLogger)
{
    EXPECT_TRUE(testing::built_against_the_logging_library());
    const std::string line = "setSelection: selection out of range. this should not happen";
    {
        vq::testing::log_capture log;
        testing::select_past_the_filter_items();
        EXPECT_TRUE(log.contains("critical: " + line));
    }
    vq::testing::log_capture log;
    spdlog::default_logger()->set_level(spdlog::level::off);
    ::testing::internal::CaptureStdout();
    testing::select_past_the_filter_items();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(printed.find(line), std::string::npos) << printed;
}

}  // namespace
}  // namespace vq::odr::renderer
