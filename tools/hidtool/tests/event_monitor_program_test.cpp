#include "hid_tool_fixture.hpp"

#include <gmock/gmock.h>

#include <sstream>

namespace hidtool::testing {
namespace {

using VQ::Kestrel2::Testing::BackgroundProgram;

// The time-stamped lines of the monitor's output ("00:12:07.318(0x01) ..."),
// without their time stamps.
std::vector<std::string> reportLines(std::string const& output)
{
    constexpr std::size_t kStampLength = 12;
    std::vector<std::string> reports;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const bool stamped = line.size() > kStampLength && line[2] == ':' && line[5] == ':' && line[8] == '.'
                             && line.compare(kStampLength, 3, "(0x") == 0;
        if (stamped)
            reports.push_back(line.substr(kStampLength));
    }
    return reports;
}

class EventMonitor : public HIDToolTest {
protected:
    // Runs the monitor on a device that sends `reports` once the monitor
    // listens, until the line of the last report appears; the lines shown.
    std::vector<std::string> monitor(std::vector<std::string> const& words, std::vector<Bytes> const& reports,
                                     std::string const& lastLine)
    {
        EmulatedHIDSpec spec = keyboard();
        spec.productId = 0x4242;  // no layout: every report prints raw
        EmulatedHIDDevice& device = plug(spec);
        std::vector<std::string> arguments = {"-d", "0x4242", "-m"};
        arguments.insert(arguments.end(), words.begin(), words.end());
        BackgroundProgram program(argv(arguments));
        EXPECT_TRUE(device.waitUntilListening(std::chrono::seconds(20)));
        for (Bytes const& report : reports)
            device.sendInputReport(report);
        const bool shown = program.waitForOutput(
            [&](std::string const& out) {
                const auto lines = reportLines(out);
                return !lines.empty() && lines.back() == lastLine;
            },
            std::chrono::seconds(20));
        const auto result = program.stop();
        EXPECT_TRUE(shown) << result.out << result.err;
        EXPECT_THAT(result.out, ::testing::HasSubstr("\nStarting event monitoring.\n"));
        return reportLines(result.out);
    }
};

TEST_F(EventMonitor, SilentPadShowsOnlyChangedPadReports)
{
    const Bytes pad{0x20, 0x05, 0x17, 0x00};
    const Bytes changed{0x20, 0x05, 0x18, 0x00};
    const auto lines = monitor({"pad", "silent"}, {pad, pad, {0x01, 0x01}, pad, changed}, "(0x20) 05 18 00");
    EXPECT_EQ(lines, (std::vector<std::string>{"(0x20) 05 17 00", "(0x20) 05 18 00"}));
}

TEST_F(EventMonitor, ControlShowsOnlyControlReports)
{
    const auto lines = monitor({"control"},
                               {{0x00, 1}, {0x01, 1}, {0x20, 2}, {0x0F, 3}, {0x10, 4}, {0x30, 5}, {0x40, 6}, {0x02, 7}},
                               "(0x02) 07");
    EXPECT_EQ(lines, (std::vector<std::string>{"(0x01) 01", "(0x0f) 03", "(0x02) 07"}));
}

TEST_F(EventMonitor, WithoutKindsEveryReportShows)
{
    const Bytes pad{0x20, 0x05};
    const auto lines = monitor({"s"}, {{0x99, 1}, pad, pad, {0x05}}, "(0x05) ***no data***");
    EXPECT_EQ(lines, (std::vector<std::string>{"(0x99) 01", "(0x20) 05", "(0x05) ***no data***"}));
}

}  // namespace
}  // namespace hidtool::testing
