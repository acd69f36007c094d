#pragma once

#include "kestrel2/usb/dfu_device.hpp"
#include "kestrel2/usb/testing/emulated_dfu_device.hpp"
#include "kestrel2/usb/testing/host_cache.hpp"
#include "usb_bus_fixture.hpp"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VQ::Kestrel2::Testing {

constexpr std::uint16_t kDFUProductId = 0x2102;

// The keyboard with its DFU run-time interface, as the emulated DFU device
// presents it.
inline EmulatedDFUSpec dfuSpec(DFUFunctional functional = {}, bool startInDFUMode = true)
{
    EmulatedDFUSpec spec;
    spec.application = keyboardSpec();
    spec.functional = functional;
    spec.startInDFUMode = startInDFUMode;
    spec.sf2rGuard = DFUDevice::kSF2RGuard;
    return spec;
}

// A DFU device object driving an emulated DFU device in virtual time: every
// wait of the object lets the device's time pass, then waits (in real time)
// until the host's device cache shows the bus as the device left it.
class DFUBusTest : public USBBusTest {
protected:
    void plugDFU(EmulatedDFUSpec spec)
    {
        emulated = std::make_unique<EmulatedDFUDevice>(testbed, std::move(spec));
        settle();
        host.setWaitFunction([this](std::chrono::milliseconds duration) {
            waits.push_back(duration);
            emulated->advance(duration);
            settle();
        });
    }

    void connectHost()
    {
        const auto device = emulated->device();
        ASSERT_TRUE(host.connect(onlyHandle(USBDeviceFilter(eUSBDeviceTypeUSB, "", nullptr, 0,
                                                            device->spec().productId))));
    }

    // The emulated device's current address is in the cache, its earlier
    // ones are not.
    void settle()
    {
        const auto device = emulated->device();
        std::set<std::uint8_t> present;
        if (device)
            present.insert(device->address());
        std::set<std::uint8_t> gone = emulatedAddresses_;
        for (auto const address : present)
            gone.erase(address);
        emulatedAddresses_.insert(present.begin(), present.end());
        ASSERT_TRUE(waitForHostCache(present, gone));
    }

    // Another device, once the host has read it.
    std::shared_ptr<VirtualUSBDevice> plugAndSettle(DeviceSpec spec)
    {
        auto device = testbed.plug(std::move(spec));
        EXPECT_TRUE(waitForHostCache({device->address()}));
        return device;
    }

    // The DFU class and vendor requests of the log, without the standard ones.
    std::vector<std::string> requests() const
    {
        std::vector<std::string> lines;
        for (auto const& line : emulated->log())
            if ((std::stoul(line.substr(0, 2), nullptr, 16) & 0x60) != 0)
                lines.push_back(line);
        return lines;
    }

    std::unique_ptr<EmulatedDFUDevice> emulated;
    DFUDevice host;
    std::vector<std::chrono::milliseconds> waits;

private:
    std::set<std::uint8_t> emulatedAddresses_;
};

}  // namespace VQ::Kestrel2::Testing
