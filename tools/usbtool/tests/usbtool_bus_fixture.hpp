#pragma once

#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/usb/testing/emulated_vendor_device.hpp"
#include "kestrel2/usb/testing/program_run.hpp"
#include "kestrel2/usb/testing/usb_testbed.hpp"
#include "tool_run.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace usbtool::testing {

using dfutool::testing::TemporaryFolder;
using dfutool::testing::ToolRun;
using VQ::Kestrel2::Testing::EmulatedVendorDevice;
using VQ::Kestrel2::Testing::EmulatedVendorSpec;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kK49 = 0x2100;

// The K49 keyboard with its HID and vendor interfaces and the maker's vendor
// requests.
inline EmulatedVendorSpec keyboard(std::string serial = "5A3C21F0", std::uint16_t productId = kK49)
{
    using namespace VQ::Kestrel2::Testing;
    EmulatedVendorSpec spec;
    spec.device.vendorId = VQ::Kestrel2::USBDeviceDB::vendorId;
    spec.device.productId = productId;
    spec.device.version = 0x0207;
    spec.device.manufacturer = "Varquist";
    spec.device.product = "Tamsor K49 MK3";
    spec.device.serialNumber = std::move(serial);
    spec.device.interfaces = {hidInterface(0, {interruptEndpoint(0x81), interruptEndpoint(0x02)}),
                              vendorInterface(1, 0xBD, {bulkEndpoint(0x03), bulkEndpoint(0x84)})};
    for (std::size_t i = 0; i < spec.deviceData.size(); ++i) {
        spec.userData[i] = static_cast<std::uint8_t>(i);
        spec.deviceData[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    return spec;
}

// What the tool prints for the identity of a device of keyboard().
inline std::string identity(std::string const& serial = "5A3C21F0")
{
    char ids[32];
    std::snprintf(ids, sizeof ids, "0x%04x - 0x%04x\n", VQ::Kestrel2::USBDeviceDB::vendorId, kK49);
    return ids + std::string("Varquist\nTamsor K49 MK3\n") + serial + "\nFirmware Rev. 0x0207, 2.0.7\n";
}

// The built tool (and lsusb and VQDFUTool) run as a user runs them, against
// devices on an emulated bus that lives in the test process.
class USBToolTest : public ::testing::Test {
protected:
    ToolRun tool(std::vector<std::string> const& arguments) { return run(VQ_USBTOOL_PROGRAM, arguments); }

    ToolRun run(std::string const& program, std::vector<std::string> const& arguments, bool foreign = false)
    {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const auto child = VQ::Kestrel2::Testing::runOnBus(argv, foreign);
        return {child.exitCode, child.out, child.err};
    }

    EmulatedVendorDevice& plug(EmulatedVendorSpec spec)
    {
        devices.push_back(std::make_unique<EmulatedVendorDevice>(testbed, std::move(spec)));
        return *devices.back();
    }

    VQ::Kestrel2::Testing::USBTestbed testbed;
    TemporaryFolder folder;
    std::vector<std::unique_ptr<EmulatedVendorDevice>> devices;
};

}  // namespace usbtool::testing
