#include "hidtool/test_hid_device.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace hidtool {
namespace {

using VQ::Kestrel2::HIDReport;

constexpr std::uint16_t kK61 = 0x2110;

// A HID device on no bus: input report 5 answers three bytes, every send
// fails.
class StandInDevice final : public VQ::Kestrel2::HIDDevice {
public:
    bool getInputReport(HIDReport& report) override
    {
        if (report.id() != 5)
            return false;
        // The report is cut to the length of the answer, so what is printed depends on the device
        // and not on the size asked for.
        report.resize(3);
        for (std::uint32_t i = 0; i < 3; ++i)
            report.setByte(i, std::uint8_t(0xA0 + i));
        return true;
    }
    bool sendOutputReport(HIDReport const&) override { return false; }
};

TEST(TestHIDDeviceOverACallersDevice, TakesTheRowsLayoutAndAsksThatDevice)
{
    StandInDevice standIn;
    std::ostringstream out;
    std::ostringstream err;
    TestHIDDevice device(standIn, true, out, err);
    EXPECT_EQ(&device.hidDevice(), &standIn);
    // Without a description there is no layout and the size is 0. After describe() the product id
    // has selected one.
    EXPECT_EQ(device.getReportSize(0x80), 0u);
    device.describe(kK61);
    EXPECT_EQ(device.getReportSize(0x80), 42u);
    out.str("");  // the line that ends the description

    HIDReport report(device.reportSizeOrDefault(5), 5);
    ASSERT_TRUE(device.getAndPrintInputReport(report));
    EXPECT_EQ(out.str(), "(0x05) a0 a1 a2\n");
    EXPECT_FALSE(device.sendOutputReport(HIDReport(4, 0x80)));
    EXPECT_EQ(err.str(), "Error sending output report.\n");
}

}  // namespace
}  // namespace hidtool
