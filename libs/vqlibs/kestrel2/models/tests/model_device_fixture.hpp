#pragma once

#include "kestrel2/device/controller_device.hpp"
#include "kestrel2/framework/message.hpp"
#include "kestrel2/usb/testing/trace_capture.hpp"
#include "kestrel2/usb/testing/usb_testbed.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"
#include "vqcore/testing/eventually.hpp"

#include <gtest/gtest.h>
#include <libusb.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace VQ::Kestrel2::Testing {

constexpr std::uint8_t kHIDIn = 0x81;
constexpr std::uint8_t kHIDOut = 0x02;
constexpr std::uint8_t kBulkOut = 0x03;

using Bytes = std::vector<std::uint8_t>;

// A model device connected to an emulated controller with one HID interface.
// The cases of a process share one bus, made before the library first uses
// libusb (a later bus would go unseen); each case plugs a device of its own.
class ModelDeviceTest : public ::testing::Test {
protected:
    static USBTestbed& testbed()
    {
        static USBTestbed bus;
        return bus;
    }
    void SetUp() override { testbed(); }

    // With `bulkDisplay`, the controller also has the vendor interface that
    // takes bulk display data.
    std::shared_ptr<VirtualUSBDevice> plug(std::uint16_t productId, std::uint16_t version = 0x0100,
                                           bool bulkDisplay = false)
    {
        DeviceSpec spec;
        spec.vendorId = 0x3A55;
        spec.productId = productId;
        spec.version = version;
        spec.serialNumber = "S1";
        spec.interfaces = {hidInterface(0, {interruptEndpoint(kHIDIn), interruptEndpoint(kHIDOut)})};
        if (bulkDisplay)
            spec.interfaces.push_back(vendorInterface(1, 0xBD, {bulkEndpoint(kBulkOut)}));
        usb = testbed().plug(spec);
        return usb;
    }

    // Constructs the model and connects it to the device this case plugged,
    // once the library has seen it arrive.
    template <class Model, class... Args>
    std::unique_ptr<Model> connect(Args&&... args)
    {
        auto model = std::make_unique<Model>(ControllerDevice::HandlerMap{}, nullptr, std::forward<Args>(args)...);
        USBDeviceOSHandle found;
        USBDeviceFactory factory;
        factory.setCallbacks(
            [&](USBDeviceOSHandle const& handle, USBDeviceFilter const&) {
                libusb_device* device = libusb_get_device(handle.get());
                if (libusb_get_bus_number(device) == usb->busNumber()
                    && libusb_get_device_address(device) == usb->address())
                    found = handle;
            },
            nullptr);
        EXPECT_TRUE(vq::testing::eventually([&] {
            factory.initWithDeviceFilter(USBDeviceFilter(), false);
            return static_cast<bool>(found);
        })) << "the emulated device in the host's device list";
        EXPECT_TRUE(model->connect(found));
        return model;
    }

    // Output reports since the last call.
    std::vector<Bytes> takeOutput()
    {
        auto all = usb->outTransfers(kHIDOut);
        std::vector<Bytes> fresh(all.begin() + std::ptrdiff_t(seenOutput), all.end());
        seenOutput = all.size();
        return fresh;
    }

    // Feature reports the host wrote (SET_REPORT, feature).
    std::vector<Bytes> featureWrites() const
    {
        std::vector<Bytes> writes;
        for (auto const& request : usb->controlRequests()) {
            if (request.setup.requestType == 0x21 && request.setup.request == 9 && (request.setup.value >> 8) == 3)
                writes.push_back(request.data);
        }
        return writes;
    }

    // The user-data record the device answers with.
    void storeUserData(Bytes record)
    {
        record.resize(33, 0);
        usb->setReport(VirtualUSBDevice::kFeatureReport, 0xD0, std::move(record));
    }

    std::shared_ptr<VirtualUSBDevice> usb;
    std::size_t seenOutput = 0;
};

// A user-data record: id (family id, version) then the fields from byte 5 on.
inline Bytes userDataRecord(std::uint16_t familyId, std::uint8_t version, Bytes fields)
{
    Bytes record(33, 0);
    record[0] = 0xD0;
    record[1] = version;
    record[3] = std::uint8_t(familyId);
    record[4] = std::uint8_t(familyId >> 8);
    std::copy_n(fields.begin(), std::min<std::size_t>(fields.size(), record.size() - 5), record.begin() + 5);
    return record;
}

}  // namespace VQ::Kestrel2::Testing
