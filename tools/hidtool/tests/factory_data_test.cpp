#include "hidtool/test_hid_device.hpp"

#include "kestrel2/usb/testing/emulated_hid_device.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <sstream>

namespace hidtool {
namespace {

using Bytes = std::vector<std::uint8_t>;
using VQ::Kestrel2::Testing::EmulatedHIDDevice;
using VQ::Kestrel2::Testing::EmulatedHIDSpec;
using VQ::Kestrel2::Testing::factoryPage;
using VQ::Kestrel2::Testing::serialPage;

std::string factoryData(std::uint32_t structId, Bytes const& date)
{
    const Bytes page = factoryPage(structId, 0x5A3C21F0, date);
    std::ostringstream out;
    TestHIDDevice::printFactoryData(out, page.data() + 1);
    return out.str();
}

TEST(HIDFactoryData, ProductionDateByDataStructure)
{
    const struct {
        std::uint32_t structId;
        Bytes date;
        char const* printed;
    } cases[] = {
        {0x11200000, {0x65, 0xF4, 0x1B, 0x00}, "2024/03/15 09:55:12"},  // stored big-endian
        {0x11300000, {0x00, 0x1B, 0xF4, 0x65}, "2024/03/15 09:55:12"},  // little-endian from here on
        {0x11200000, {0xFF, 0xFF, 0xFF, 0xFF}, "<none>"},
        {0x11200000, {0, 0, 0, 0}, "<none>"},
        {0x11300000, {0xFF, 0xFF, 0xFF, 0xFF}, "1969/12/31 23:59:59"},
        {0x11300000, {0, 0, 0, 0}, "<none>"},
    };
    for (auto const& c : cases) {
        char header[128];
        std::snprintf(header, sizeof header, "Factory data:\n  dataStructID:     0x%08x\n", c.structId);
        EXPECT_EQ(factoryData(c.structId, c.date),
                  header + std::string("  USBSerialNumber:  0x5a3c21f0\n  Production Date:  ") + c.printed + "\n");
    }
}

// The serial page as connected devices answer it: each device is plugged
// with its page (none: refused) under its own serial number.
std::map<std::string, std::string> serialLines(std::map<std::string, std::optional<Bytes>> const& pages)
{
    VQ::Kestrel2::Testing::USBTestbed testbed;
    std::vector<std::unique_ptr<EmulatedHIDDevice>> devices;
    for (auto const& [serial, page] : pages) {
        EmulatedHIDSpec spec;
        spec.serialNumber = serial;
        if (page)
            spec.featureReports[0xD9] = *page;
        devices.push_back(std::make_unique<EmulatedHIDDevice>(testbed, spec));
    }
    std::map<std::string, std::string> lines;
    VQ::Kestrel2::USBDeviceFactory factory;
    factory.setCallbacks([&](auto const& handle, auto const&) {
        std::ostringstream out;
        std::ostringstream err;
        TestHIDDevice device(true, out, err);
        ASSERT_TRUE(device.connectAndDescribe(handle));
        out.str("");
        device.printFactorySerial();
        lines[device.hidDevice().getUSBDeviceInfo().serialNumber] = out.str();
    }, nullptr);
    factory.initWithDeviceFilter(VQ::Kestrel2::USBDeviceDB::HIDDevices, false);
    factory.deInit();
    return lines;
}

TEST(HIDFactorySerial, PrintsTheSerialOrNothing)
{
    Bytes erased(33, 0xFF);
    erased[0] = 0xD9;
    const auto lines = serialLines({
        {"short", serialPage("ABC")},
        {"long", serialPage("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")},
        {"erased", erased},
        {"partial", Bytes{0xD9, 'A', 'B'}},  // not a whole page
        {"refused", std::nullopt},
    });
    EXPECT_EQ(lines, (std::map<std::string, std::string>{
                         {"short", "\n  PRDS SNO:         ABC\n"},
                         {"long", "\n  PRDS SNO:         ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\n"},
                         {"erased", "\n  PRDS SNO:         <none>\n"},
                         {"partial", ""},
                         {"refused", ""},
                     }));
}

}  // namespace
}  // namespace hidtool
