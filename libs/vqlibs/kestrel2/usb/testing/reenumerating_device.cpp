/*
 * Moves emulated hardware off the bus and back on as another device, by two actions on the clock.
 * The mutex guards which device is present and whether stop() was called; bus calls are made after
 * it is released. The clock's actions use `this`, so the object must outlive those still pending.
 */
#include "kestrel2/usb/testing/reenumerating_device.hpp"

#include "kestrel2/usb/testing/virtual_usb_bus.hpp"

#include <utility>

namespace VQ::Kestrel2::Testing {

ReenumeratingDevice::ReenumeratingDevice(VirtualUSBBus& bus, EmulationClock& clock, Install install)
    : bus_(bus), clock_(clock), install_(std::move(install))
{
}

void ReenumeratingDevice::enter(DeviceSpec spec)
{
    auto device = bus_.plug(std::move(spec));
    install_(*device);
    std::unique_lock lock(mutex_);
    // stop() may have run during the plug and found no device to remove, so this one must go
    // again.
    if (!stopped_) {
        device_ = std::move(device);
        return;
    }
    lock.unlock();  // stopped meanwhile
    bus_.unplug(*device);
}

void ReenumeratingDevice::reenumerate(DeviceSpec spec, std::chrono::milliseconds delay,
                                      std::function<void()> returning)
{
    clock_.schedule(kLeaveDelay, [this] {
        std::shared_ptr<VirtualUSBDevice> device;
        {
            std::lock_guard lock(mutex_);
            // Whoever takes the pointer unplugs the device, so stop() and this action cannot both
            // do it.
            device = std::exchange(device_, nullptr);
        }
        if (device)
            bus_.unplug(*device);
    });
    // With a delay of 500 ms the device leaves at 10 ms and returns at 510 ms.
    clock_.schedule(kLeaveDelay + delay, [this, spec = std::move(spec), returning = std::move(returning)] {
        {
            std::lock_guard lock(mutex_);
            // When two requests overlap, a return that finds a device present is dropped and not
            // counted.
            if (device_ || stopped_)
                return;
            ++reenumerations_;
        }
        returning();
        enter(spec);
    });
}

void ReenumeratingDevice::stop()
{
    std::shared_ptr<VirtualUSBDevice> device;
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        device = std::exchange(device_, nullptr);
    }
    if (device)
        bus_.unplug(*device);
}

std::shared_ptr<VirtualUSBDevice> ReenumeratingDevice::device() const
{
    std::lock_guard lock(mutex_);
    return device_;
}

unsigned ReenumeratingDevice::reenumerations() const
{
    std::lock_guard lock(mutex_);
    return reenumerations_;
}

}  // namespace VQ::Kestrel2::Testing
