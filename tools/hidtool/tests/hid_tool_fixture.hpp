#pragma once

#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/usb/testing/emulated_hid_device.hpp"
#include "kestrel2/usb/testing/program_run.hpp"
#include "kestrel2/usb/testing/usb_testbed.hpp"
#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hidtool::testing {

using Bytes = std::vector<std::uint8_t>;
using dfutool::testing::TemporaryFolder;
using dfutool::testing::ToolRun;
using VQ::Kestrel2::Testing::EmulatedHIDDevice;
using VQ::Kestrel2::Testing::EmulatedHIDSpec;

constexpr std::uint16_t kK61 = 0x2110;

// The 61-key keyboard under the maker's vendor id.
inline EmulatedHIDSpec keyboard()
{
    EmulatedHIDSpec spec;
    spec.vendorId = VQ::Kestrel2::USBDeviceDB::vendorId;
    spec.productId = kK61;
    return spec;
}

// VQHIDTool run as a user runs it against HID devices on an emulated bus that
// lives in the test process.
class HIDToolTest : public ::testing::Test {
protected:
    ToolRun tool(std::vector<std::string> const& arguments,
                 int sleepDivisor = VQ::Kestrel2::Testing::kProgramSleepDivisor) const
    {
        const auto child = VQ::Kestrel2::Testing::runOnBus(argv(arguments), false, sleepDivisor);
        return {child.exitCode, child.out, child.err};
    }

    static std::vector<std::string> argv(std::vector<std::string> const& arguments)
    {
        std::vector<std::string> words = {VQ_HIDTOOL_PROGRAM};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return words;
    }

    EmulatedHIDDevice& plug(EmulatedHIDSpec spec)
    {
        devices.push_back(std::make_unique<EmulatedHIDDevice>(testbed, std::move(spec)));
        return *devices.back();
    }

    // Declared first: the devices go before the bus.
    VQ::Kestrel2::Testing::USBTestbed testbed;
    std::vector<std::unique_ptr<EmulatedHIDDevice>> devices;
    TemporaryFolder folder;
};

}  // namespace hidtool::testing
