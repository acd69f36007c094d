#include "hid_tool_fixture.hpp"

#include <gmock/gmock.h>

namespace hidtool::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The LED animation's pauses are for a person watching.
constexpr int kWatchingDivisor = 200;

// The K61's layout: input reports 1 to 3, display feature report 0xF8.
EmulatedHIDSpec answeringKeyboard()
{
    EmulatedHIDSpec spec = keyboard();
    spec.inputReports[1] = {0x01, 0x01, 0, 0, 0, 0, 0x21};
    spec.inputReports[2] = {0x02, 0x80};
    spec.inputReports[3] = {0x03, 0x00, 0x34, 0x12};
    spec.featureReports[0xF8] = {0xF8, 0xE0, 0x01, 0x10, 0x01, 16, 0x21, 0, 40, 50};
    return spec;
}

TEST_F(HIDToolTest, BasicTestReadsReportsAndAnimatesTheLEDs)
{
    EmulatedHIDDevice& device = plug(answeringKeyboard());
    const ToolRun run = tool({"-d", "pmxm3-61", "-t", "basic"}, kWatchingDivisor);
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("\nStarting basic tests...\n"
                                   "  +++Getting input reports+++\n"
                                   "(0x01) 00       1 2\n"
                                   "(0x02) 07      \n"
                                   "(0x03)          1234\n"
                                   "  +++Getting display feature reports+++\n"
                                   "(0xf8) 01e0 0110 10 21 00 28 32\n"
                                   "  +++Animating LEDs+++\n"
                                   " [red] [orange] [light orange] [warm yellow]\n"
                                   " [yellow] [lime] [green] [mint]\n"
                                   " [cyan] [turquoise] [blue] [plum]\n"
                                   " [violet] [purple] [magenta] [fuchsia]\n"
                                   " [white] [black/off]\n"
                                   "\n  +++Verifying that unsupported reports are stalled+++\n"
                                   "\n"));
    EXPECT_THAT(run.out, Not(HasSubstr("STALL")));

    // Every LED value goes to the output reports 0x80 to 0x82, each filled
    // to its layout size: colour index times 4 plus the step, then 0.
    std::vector<Bytes> expected;
    std::vector<std::uint8_t> values;
    for (unsigned colour = 1; colour <= 16; ++colour)
        for (unsigned step = 0; step < 4; ++step)
            values.push_back(std::uint8_t(colour * 4 + step));
    for (unsigned step = 0; step < 4; ++step)
        values.push_back(std::uint8_t(31 * 4 + step));
    values.push_back(0);
    for (std::uint8_t value : values) {
        for (auto [id, size] : {std::pair{0x80, 0x2A}, std::pair{0x81, 0x1E}, std::pair{0x82, 0x3D}}) {
            Bytes report(size + 1, value);
            report[0] = std::uint8_t(id);
            expected.push_back(report);
        }
    }
    EXPECT_EQ(device.outputReports(), expected);
}

TEST_F(HIDToolTest, BasicTestReportsADeviceThatAnswersWhereItShouldStall)
{
    EmulatedHIDSpec spec = answeringKeyboard();
    spec.featureReports[0x99] = Bytes(33, 0x99);
    plug(spec);
    const ToolRun run = tool({"-d", "pmxm3-61", "-t", "basic"}, kWatchingDivisor);
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("\n  +++Verifying that unsupported reports are stalled+++\n"
                                   "***Error: should STALL!***\n"));
}

TEST_F(HIDToolTest, TestsOnDevicesWithoutWhatTheyNeed)
{
    plug(keyboard());
    EmulatedHIDSpec unknown = keyboard();
    unknown.productId = 0x4242;
    plug(unknown);
    const ToolRun row = tool({"-d", "pmxm3-61", "-t", "user", "display"});
    EXPECT_EQ(row.status, 0);
    EXPECT_THAT(row.out, EndsWith("\nStarting display tests...\n+++Device has no display+++\n"
                                  "Device has no user data.\n\n"));
    const ToolRun noRow = tool({"-d", "0x4242", "-t", "basic", "u", "d"});
    EXPECT_THAT(noRow.out, EndsWith("No basic tests for this device!\nNo display tests for this device!\n"
                                    "Device has no user data.\n\n"));
}

}  // namespace
}  // namespace hidtool::testing
