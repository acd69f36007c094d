#pragma once

#include "macos/fake_macos_platform.hpp"

#include "kestrel2/usb/testing/virtual_usb_bus.hpp"

#include <map>
#include <mutex>

namespace VQ::Kestrel2::MacOS {

// Emulated devices on the stand-in IOKit: each plugged device is an
// "IOUSBDevice" service whose device interface carries the control transfers
// to it. A stall comes back as "Pipe has stalled", a request the device never
// answers as "Transaction timed out".
class FakeIOKitBus final : public Testing::VirtualUSBBus {
public:
    explicit FakeIOKitBus(FakeMacPlatform& platform);
    // Unplugs what is still plugged.
    ~FakeIOKitBus() override;

    std::shared_ptr<Testing::VirtualUSBDevice> plug(Testing::DeviceSpec spec) override;
    void unplug(Testing::VirtualUSBDevice const& device) override;

private:
    IOReturn transfer(Testing::VirtualUSBDevice& device, USBDevice::Request& request);

    FakeMacPlatform& platform_;
    std::mutex mutex_;
    std::map<Testing::VirtualUSBDevice const*, IOObject> services_;
};

}  // namespace VQ::Kestrel2::MacOS
