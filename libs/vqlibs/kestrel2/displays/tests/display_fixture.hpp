/*
 * Helpers for the display tests: they describe an emulated USB display, build the feature report
 * it answers with, and open its HID interface. A test plugs the result of `displaySpec` into
 * `testbed` first and calls `connectHID` with the same serial number afterwards, since only
 * devices already present are found.
 */
#pragma once

#include "kestrel2/displays/generic_hid.hpp"
#include "kestrel2/usb/hid_device.hpp"
#include "kestrel2/usb/testing/usb_testbed.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VQ::Kestrel2::Testing {

constexpr std::uint16_t kDisplayVendor = 0x3A55;
constexpr std::uint16_t kDisplayProduct = 0x2100;
constexpr std::uint8_t kHIDOut = 0x02;
constexpr std::uint8_t kBulkOut = 0x03;

inline std::vector<std::uint8_t> featureReport(std::uint16_t width, std::uint16_t height, std::uint8_t depth,
                                               std::uint8_t format)
{
    // Sizes are little-endian: 480 becomes 0xE0, 0x01. Backlight is 40, contrast 50 and inversion
    // off.
    return {0xF8, std::uint8_t(width), std::uint8_t(width >> 8), std::uint8_t(height), std::uint8_t(height >> 8),
            depth, format, 0, 40, 50, 0};
}

inline DeviceSpec displaySpec(std::string serial, bool hid, bool bulk)
{
    DeviceSpec spec;
    spec.vendorId = kDisplayVendor;
    spec.productId = kDisplayProduct;
    spec.serialNumber = std::move(serial);
    if (hid)
        spec.interfaces.push_back(hidInterface(0, {interruptEndpoint(0x81), interruptEndpoint(kHIDOut)}));
    // The interface number follows from what is already listed: 1 behind a HID interface, 0
    // without one.
    if (bulk)
        spec.interfaces.push_back(vendorInterface(std::uint8_t(spec.interfaces.size()), 0xBD, {bulkEndpoint(kBulkOut)}));
    return spec;
}

// An emulated display device and a HID device connected to it.
class DisplayTest : public ::testing::Test {
protected:
    std::unique_ptr<HIDDevice> connectHID(std::string const& serial)
    {
        auto device = std::make_unique<HIDDevice>();
        USBDeviceFactory factory;
        factory.setCallbacks(
            [&](USBDeviceOSHandle const& handle, USBDeviceFilter const&) {
                USBDeviceInfo info;
                // The first device with the serial number is taken; later matches are skipped once
                // connected.
                if (!device->isConnected() && USBDevice::getDeviceInfoForOSHandle(handle, info, true)
                    && info.serialNumber == serial)
                    device->connect(handle);
            },
            nullptr);
        factory.initWithDeviceFilter(USBDeviceFilter(eUSBDeviceTypeHID, "", nullptr, kDisplayVendor, 0), false);
        // A failed expectation does not stop the test, so the caller may receive an unconnected
        // device.
        EXPECT_TRUE(device->isConnected());
        return device;
    }

    USBTestbed testbed;
};

}  // namespace VQ::Kestrel2::Testing
