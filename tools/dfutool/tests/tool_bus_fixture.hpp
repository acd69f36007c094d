#pragma once

#include "dfutool/image/firmware_image.hpp"
#include "kestrel2/usb/testing/emulated_dfu_device.hpp"
#include "kestrel2/usb/testing/program_run.hpp"
#include "kestrel2/usb/testing/usb_testbed.hpp"
#include "tool_run.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dfutool::testing {

using VQ::Kestrel2::Testing::DFUFunctional;
using VQ::Kestrel2::Testing::EmulatedDFUDevice;
using VQ::Kestrel2::Testing::EmulatedDFUSpec;

constexpr std::uint16_t kK61 = 0x2110;

// The K61 keyboard: HID, the vendor interface with its bulk pipes and the
// DFU run-time interface.
inline VQ::Kestrel2::Testing::DeviceSpec keyboard(std::uint16_t productId = kK61)
{
    using namespace VQ::Kestrel2::Testing;
    DeviceSpec spec;
    spec.vendorId = FirmwareImage::kMakerVendorId;
    spec.productId = productId;
    spec.version = 0x0123;
    spec.manufacturer = "Varquist";
    spec.product = "Tamsor K61 MK3";
    spec.serialNumber = "5A3C21F0";
    spec.interfaces = {hidInterface(0, {interruptEndpoint(0x81), interruptEndpoint(0x02)}),
                       vendorInterface(1, 0xBD, {bulkEndpoint(0x03), bulkEndpoint(0x84)})};
    return spec;
}

// A firmware image file of `bytes` for a product, as the image converters
// write it.
inline void writeImageFile(std::string const& path, Bytes const& bytes, std::uint16_t productId = kK61,
                           std::uint32_t format = FirmwareImage::eFormatDFU)
{
    auto image = FirmwareImage::create(static_cast<std::uint32_t>(bytes.size()), FirmwareImage::eFormatBIN);
    image->resize(static_cast<std::uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), image->data());
    image->productId = productId;
    image->version = 0x0207;
    ASSERT_TRUE(image->addSuffix(format));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(image->writeFile(file));
    std::fclose(file);
}

// The built tool and the peers (dfu-util, lsusb) run as a user runs them,
// against devices on an emulated bus that lives in the test process. Each
// program starts once the devices have settled from the last one.
class ToolBusTest : public ::testing::Test {
protected:
    // Runs the tool once the devices have settled from the last run.
    ToolRun tool(std::vector<std::string> const& arguments)
    {
        std::vector<std::string> argv = {VQ_DFUTOOL_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return run(argv, false);
    }

    ToolRun peer(std::vector<std::string> const& argv) { return run(argv, true); }

    EmulatedDFUDevice& plug(EmulatedDFUSpec spec)
    {
        spec.sf2rGuard = 0x5F2A;
        spec.manifestationTime = std::chrono::milliseconds(10);
        devices.push_back(std::make_unique<EmulatedDFUDevice>(testbed, std::move(spec), EmulatedDFUDevice::Timing::Real));
        return *devices.back();
    }

    EmulatedDFUDevice& plugKeyboard(DFUFunctional functional = {}, bool inDFUMode = false)
    {
        EmulatedDFUSpec spec;
        spec.application = keyboard();
        spec.functional = functional;
        spec.startInDFUMode = inDFUMode;
        return plug(std::move(spec));
    }

    // The class and vendor requests the device received.
    static std::vector<std::string> requests(EmulatedDFUDevice const& device)
    {
        std::vector<std::string> lines;
        for (auto const& line : device.log())
            if ((std::stoul(line.substr(0, 2), nullptr, 16) & 0x60) != 0)
                lines.push_back(line);
        return lines;
    }

    VQ::Kestrel2::Testing::USBTestbed testbed;
    TemporaryFolder folder;
    std::vector<std::unique_ptr<EmulatedDFUDevice>> devices;

private:
    ToolRun run(std::vector<std::string> const& argv, bool foreign)
    {
        for (auto const& device : devices)
            EXPECT_TRUE(device->waitUntilSettled());
        const auto child = VQ::Kestrel2::Testing::runOnBus(argv, foreign);
        return {child.exitCode, child.out, child.err};
    }
};

}  // namespace dfutool::testing
