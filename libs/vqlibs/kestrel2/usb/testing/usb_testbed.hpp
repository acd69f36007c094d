#pragma once

#include "kestrel2/usb/testing/virtual_usb_bus.hpp"

#include <memory>
#include <string>
#include <vector>

typedef struct _UMockdevTestbed UMockdevTestbed;

namespace VQ::Kestrel2::Testing {

class UsbfsNode;

// An emulated USB bus for tests, built on umockdev: every plugged device gets
// its sysfs entry and /dev/bus/usb node, arrival and removal uevents, and a
// usbfs emulation that serves it from its VirtualUSBDevice, so that libusb's
// own Linux code runs against it.
//
// The test process must run with libumockdev-preload (umockdev-wrapper; the
// tests' launcher does it). Create the testbed before the first libusb use of
// the process, and destroy every device object and factory before it.
class USBTestbed final : public VirtualUSBBus {
public:
    USBTestbed();
    ~USBTestbed() override;

    std::shared_ptr<VirtualUSBDevice> plug(DeviceSpec spec) override;
    // Transfers in flight end with "no device".
    void unplug(VirtualUSBDevice const& device) override;
    void unplugAll();

    std::string rootDirectory() const;

private:
    struct Plugged;

    UMockdevTestbed* testbed_;
    std::vector<std::unique_ptr<Plugged>> devices_;
    std::uint8_t lastAddress_ = 1;  // 1 is the root hub
};

}  // namespace VQ::Kestrel2::Testing
