#pragma once

#include "kestrel2/usb/testing/emulation_clock.hpp"
#include "kestrel2/usb/testing/virtual_usb_device.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace VQ::Kestrel2::Testing {

class VirtualUSBBus;

// The bus presence of emulated hardware that leaves the bus and comes back as
// another device (a DFU or bootloader mode of the same hardware), on an
// emulation clock. Every device it plugs gets the hardware's handlers. The
// bus is called without any lock of the hardware's: its worker thread
// may be waiting for one in a handler.
class ReenumeratingDevice {
public:
    using Install = std::function<void(VirtualUSBDevice&)>;

    // Leaves the bus once the host has its answer to the request that made
    // the hardware leave.
    static constexpr std::chrono::milliseconds kLeaveDelay{10};

    ReenumeratingDevice(VirtualUSBBus& bus, EmulationClock& clock, Install install);

    // Plugs `spec` now.
    void enter(DeviceSpec spec);
    // Leaves after kLeaveDelay and comes back as `spec` after `delay` more;
    // `returning` runs just before, on the clock's thread.
    void reenumerate(DeviceSpec spec, std::chrono::milliseconds delay, std::function<void()> returning);
    // Leaves for good; pending returns do not happen.
    void stop();

    // The device on the bus now; null while away.
    std::shared_ptr<VirtualUSBDevice> device() const;
    // How often it came back.
    unsigned reenumerations() const;

private:
    VirtualUSBBus& bus_;
    EmulationClock& clock_;
    const Install install_;
    mutable std::mutex mutex_;
    std::shared_ptr<VirtualUSBDevice> device_;
    unsigned reenumerations_ = 0;
    bool stopped_ = false;
};

}  // namespace VQ::Kestrel2::Testing
