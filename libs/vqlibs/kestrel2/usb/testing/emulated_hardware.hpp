#pragma once

#include "kestrel2/usb/testing/emulation_clock.hpp"
#include "kestrel2/usb/testing/reenumerating_device.hpp"

#include <chrono>
#include <memory>

namespace VQ::Kestrel2::Testing {

class VirtualUSBBus;

// The clock and the bus presence of emulated hardware that re-enumerates
// (the DFU and the bootloader devices).
class EmulatedHardware {
public:
    using Timing = EmulationClock::Timing;

    EmulatedHardware(EmulatedHardware const&) = delete;
    EmulatedHardware& operator=(EmulatedHardware const&) = delete;

    // Manual timing: lets time pass (see EmulationClock).
    void advance(std::chrono::milliseconds duration);
    // Real timing: waits until nothing is pending (a re-enumeration, a
    // manifestation); false after `timeout`.
    bool waitUntilSettled(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The device on the bus now; null while it re-enumerates.
    std::shared_ptr<VirtualUSBDevice> device() const;
    // How often the device came back on the bus.
    unsigned reenumerations() const;

protected:
    EmulatedHardware(VirtualUSBBus& bus, Timing timing);
    virtual ~EmulatedHardware();

    // Installs the hardware's handlers on every device it plugs.
    virtual void install(VirtualUSBDevice& device) = 0;

    // Unplugs the device and stops the clock: no action runs afterwards. The
    // derived class calls it before its state goes.
    void shutDown();

    EmulationClock& clock() { return *clock_; }
    ReenumeratingDevice& presence() { return *presence_; }

private:
    std::unique_ptr<EmulationClock> clock_;
    std::unique_ptr<ReenumeratingDevice> presence_;
};

}  // namespace VQ::Kestrel2::Testing
