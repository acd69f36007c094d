#include "displaytool/frame_report.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace displaytool {
namespace {

using VQ::Kestrel2::Timestamp;

TEST(DisplayToolFrameReport, GivesTimeAndRate)
{
    std::ostringstream out;
    frameReport(out, 100, Timestamp(5, 0));
    EXPECT_EQ(out.str(), "100 frames took 00:00:05.000 (20 frames per second)\n");
}

TEST(DisplayToolFrameReport, NoElapsedTimeGivesNoRate)
{
    std::ostringstream out;
    frameReport(out, 3, Timestamp());
    EXPECT_EQ(out.str(), "3 frames took 00:00:00.000 (no measurable time)\n");
}

}  // namespace
}  // namespace displaytool
