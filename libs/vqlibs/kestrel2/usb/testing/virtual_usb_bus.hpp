#pragma once

#include "kestrel2/usb/testing/virtual_usb_device.hpp"

#include <cstdint>
#include <memory>
#include <span>

namespace VQ::Kestrel2::Testing {

// Where emulated devices are plugged in: the umockdev testbed, on which
// libusb's own code runs (USBTestbed), or the stand-in of another USB layer
// that serves the devices itself.
class VirtualUSBBus {
public:
    VirtualUSBBus() = default;
    virtual ~VirtualUSBBus() = default;
    VirtualUSBBus(VirtualUSBBus const&) = delete;
    VirtualUSBBus& operator=(VirtualUSBBus const&) = delete;

    // Adds the device and announces its arrival.
    virtual std::shared_ptr<VirtualUSBDevice> plug(DeviceSpec spec) = 0;
    // Announces the removal.
    virtual void unplug(VirtualUSBDevice const& device) = 0;

protected:
    // A control transfer on the device's endpoint 0, for buses that carry
    // the transfers themselves.
    static ControlReply control(VirtualUSBDevice& device, ControlSetup const& setup,
                                std::span<std::uint8_t const> out);
};

}  // namespace VQ::Kestrel2::Testing
