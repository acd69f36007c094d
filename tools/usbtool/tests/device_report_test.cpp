#include "kestrel2/usb/dump/descriptor_dump.hpp"
#include "usbtool/device_report.hpp"
#include "usbtool/vendor_request_test.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace usbtool {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(USBToolReportTest, FirmwareRevisionAndBCDCheck)
{
    const struct {
        std::uint16_t version;
        std::string revision;
        std::string check;
    } cases[] = {
        {0x0207, "Firmware Rev. 0x0207, 2.0.7\n", "succeeded"},
        {0x0012, "Firmware Rev. 18, 0x0012, 0.1.2\n", "succeeded"},
        {0x01A9, "Firmware Rev. 0x01a9, 1.:.9\n", "*** FAILED (invalid format) ***"},
        {0xFF9B, "Firmware Rev. 0xff9b, 255.9.;\n", "*** FAILED (invalid format) ***"},  // the high byte is not checked
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.revision);
        VQ::Kestrel2::USBDeviceInfo info;
        info.vendorId = 0x3A55;
        info.productId = 0x2100;
        info.version = c.version;
        info.manufacturer = "Varquist";
        info.product = "K49";
        info.serialNumber = "S1";
        std::ostringstream out;
        printDeviceInfo(out, info);
        EXPECT_EQ(out.str(), "0x3a55 - 0x2100\nVarquist\nK49\nS1\n" + c.revision);
        std::ostringstream check;
        checkBCDVersion(check, c.version);
        EXPECT_EQ(check.str(), "BCD Firmware Version: " + c.check + "\n");
    }
}

TEST(USBToolReportTest, FlashChipNames)
{
    const std::pair<std::uint32_t, std::string> cases[] = {
        {0x73743332, "STMicroelectronics STM32 Family"},
        {0x4850544A, "Texas Instruments TMS320 + iMXRT1011 (HanPin)"},
        {0, "<invalid/error>"},
        {0x12AB00FF, "0x12ab00ff (unknown)"},
    };
    for (auto const& [id, name] : cases) {
        std::ostringstream out;
        flashChipName(out, id);
        EXPECT_EQ(out.str(), name);
    }
}

// A device that serves one HID report descriptor.
class ReportSource : public VQ::Kestrel2::USB::DescriptorSource {
public:
    explicit ReportSource(Bytes report) : report_(std::move(report)) {}
    bool string(std::uint8_t, std::string&) override { return false; }
    std::optional<Bytes> hidReportDescriptor(std::uint8_t, std::uint16_t) override { return report_; }
    std::optional<Bytes> groupTerminalBlocks(std::uint8_t, std::uint8_t) override { return std::nullopt; }

private:
    Bytes report_;
};

TEST(USBToolReportTest, TheToolsOwnVendorUsageNamesInADump)
{
    // Usage Page (0xFF01) and the usages 0x21, 0xFF, 0x55 (unknown) and 0x02;
    // then the usage 0x21 of another page.
    const Bytes report = {0x06, 0x01, 0xFF, 0x09, 0x21, 0x09, 0xFF, 0x09, 0x55, 0x09, 0x02, 0x05, 0x01, 0x09, 0x21};
    const Bytes configuration = {
        9, 2, 27, 0, 1, 1, 0, 0x80, 50,                                                        // configuration
        9, 4, 0, 0, 0, 3, 0, 0, 0,                                                             // HID interface
        9, 0x21, 0x11, 0x01, 0, 1, 0x22, static_cast<std::uint8_t>(report.size()), 0,          // HID descriptor
    };
    ReportSource source(report);
    auto const bytes = std::make_unique<std::uint8_t[]>(configuration.size());
    std::copy(configuration.begin(), configuration.end(), bytes.get());
    testing::internal::CaptureStdout();
    VQ::Kestrel2::USB::dumpDescriptorBlock(&source, bytes.get(), static_cast<std::uint32_t>(configuration.size()),
                                           vendorUsageName);
    const std::string dump = testing::internal::GetCapturedStdout();
    EXPECT_THAT(dump, ::testing::HasSubstr("    Usage Page(VQ HID Page)\n"
                                           "    Usage(Pad Data)\n"
                                           "    Usage(Padding)\n"
                                           "    Usage(Undefined)\n"
                                           "    Usage(Button)\n"
                                           "    Usage Page(0x01)\n"
                                           "    Usage(0x21)\n"));
}

}  // namespace
}  // namespace usbtool
