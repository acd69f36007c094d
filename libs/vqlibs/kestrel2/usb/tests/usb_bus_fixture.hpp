#pragma once

#include "kestrel2/usb/libusb_instance.hpp"
#include "kestrel2/usb/testing/usb_testbed.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"
#include "vqcore/testing/eventually.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <pthread.h>

namespace VQ::Kestrel2::Testing {

using namespace std::chrono_literals;

constexpr std::uint16_t kVendorId = 0x3A55;
constexpr std::uint16_t kProductId = 0x2100;
constexpr std::uint8_t kHIDIn = 0x81;
constexpr std::uint8_t kHIDOut = 0x02;
constexpr std::uint8_t kBulkOut = 0x03;
constexpr std::uint8_t kBulkIn = 0x84;
constexpr std::uint8_t kBulkDisplaySubclass = 0xBD;

// The keyboard as the tests see it: a HID interface, a vendor interface with
// bulk pipes and a DFU run-time interface.
inline DeviceSpec keyboardSpec(std::string serialNumber = "A1B2C3")
{
    DeviceSpec spec;
    spec.vendorId = kVendorId;
    spec.productId = kProductId;
    spec.version = 0x0123;
    spec.manufacturer = "Tamsor";
    spec.product = "K49 MK3";
    spec.serialNumber = std::move(serialNumber);
    spec.interfaces = {hidInterface(0, {interruptEndpoint(kHIDIn), interruptEndpoint(kHIDOut)}),
                       vendorInterface(1, kBulkDisplaySubclass, {bulkEndpoint(kBulkOut), bulkEndpoint(kBulkIn)}),
                       dfuInterface(2, 1, {9, 0x21, 0x0B, 0xFF, 0x00, 0x00, 0x04, 0x10, 0x01})};
    return spec;
}

inline std::string threadName()
{
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

using vq::testing::eventually;

// A test on the emulated bus. The testbed is created first and destroyed
// last; every test runs in a process of its own, so the library's
// process-wide objects start fresh.
class USBBusTest : public ::testing::Test {
protected:
    // The library reads arriving devices on its event thread: every device
    // leaves, and the read of one that arrived last ends (against a node
    // that answers "no device") before the testbed and its nodes go.
    ~USBBusTest() override
    {
        testbed.unplugAll();
        LibUSB::Instance::instance().waitUntilQueueDrained(5'000'000);
    }

    // The handles of the devices that match `filter` now.
    std::vector<USBDeviceOSHandle> enumerate(USBDeviceFilter const& filter = USBDeviceFilter())
    {
        std::vector<USBDeviceOSHandle> handles;
        USBDeviceFactory factory;
        factory.setCallbacks([&](USBDeviceOSHandle const& handle, USBDeviceFilter const&) { handles.push_back(handle); },
                             nullptr);
        factory.initWithDeviceFilter(filter, false);
        return handles;
    }

    USBDeviceOSHandle onlyHandle(USBDeviceFilter const& filter = USBDeviceFilter())
    {
        auto handles = enumerate(filter);
        EXPECT_EQ(handles.size(), 1u);
        return handles.empty() ? USBDeviceOSHandle() : handles.front();
    }

    USBTestbed testbed;
};

}  // namespace VQ::Kestrel2::Testing
