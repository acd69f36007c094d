/*
 * Passes a bus's control transfers straight to the device's hostControl, the entry that UsbfsNode
 * uses too.
 */
#include "kestrel2/usb/testing/virtual_usb_bus.hpp"

namespace VQ::Kestrel2::Testing {

ControlReply VirtualUSBBus::control(VirtualUSBDevice& device, ControlSetup const& setup,
                                    std::span<std::uint8_t const> out)
{
    return device.hostControl(setup, out);
}

}  // namespace VQ::Kestrel2::Testing
