/*
 * Ties a clock to a bus presence that runs on it, and forwards time control and device queries to
 * the two.
 */
#include "kestrel2/usb/testing/emulated_hardware.hpp"

namespace VQ::Kestrel2::Testing {

// The presence takes a reference to the clock, so the clock must be built first.
EmulatedHardware::EmulatedHardware(VirtualUSBBus& bus, Timing timing)
    : clock_(std::make_unique<EmulationClock>(timing)),
      presence_(std::make_unique<ReenumeratingDevice>(bus, *clock_,
                                                      [this](VirtualUSBDevice& device) { install(device); }))
{
}

EmulatedHardware::~EmulatedHardware()
{
    shutDown();
}

void EmulatedHardware::shutDown()
{
    // The presence stops while its clock still exists. The destructor repeats this call after a
    // derived class has made it.
    presence_->stop();
    clock_.reset();
}

void EmulatedHardware::advance(std::chrono::milliseconds duration)
{
    clock_->advance(duration);
}

bool EmulatedHardware::waitUntilSettled(std::chrono::milliseconds timeout)
{
    return clock_->waitUntilIdle(timeout);
}

std::shared_ptr<VirtualUSBDevice> EmulatedHardware::device() const
{
    return presence_->device();
}

unsigned EmulatedHardware::reenumerations() const
{
    return presence_->reenumerations();
}

}  // namespace VQ::Kestrel2::Testing
