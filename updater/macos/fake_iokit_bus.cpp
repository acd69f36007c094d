/*
 * Connects emulated USB devices to the fake platform by registering each as a service whose
 * request callback leads back to transfer. There a control request is turned into the device's
 * setup form, and the reply into an IOReturn and a byte count. The map from device to service id
 * lets unplug find the service again. The bus uses the platform in its destructor, so the platform
 * must outlive it.
 */
#include "macos/fake_iokit_bus.hpp"

#include <algorithm>
#include <cstring>

namespace VQ::Kestrel2::MacOS {

namespace {

constexpr std::uint8_t kDirectionIn = 0x80;

}  // namespace

FakeIOKitBus::FakeIOKitBus(FakeMacPlatform& platform) : platform_(platform) {}

FakeIOKitBus::~FakeIOKitBus()
{
    std::map<Testing::VirtualUSBDevice const*, IOObject> plugged;
    {
        // The map is emptied under the lock but the services are unplugged after it, because the
        // platform runs notification handlers during unplug.
        std::lock_guard lock(mutex_);
        plugged.swap(services_);
    }
    for (auto const& [device, service] : plugged)
        platform_.unplug(service);
}

std::shared_ptr<Testing::VirtualUSBDevice> FakeIOKitBus::plug(Testing::DeviceSpec spec)
{
    auto device = std::make_shared<Testing::VirtualUSBDevice>(std::move(spec));
    FakeMacPlatform::Service service;
    service.vendorId = device->spec().vendorId;
    service.productId = device->spec().productId;
    service.releaseNumber = device->spec().version;
    service.configuration = device->configurationDescriptor();
    // The captured shared_ptr keeps the device alive as long as the service can be asked; the
    // captured this requires the bus to live as long.
    service.requests = [this, device](USBDevice::Request& request) { return transfer(*device, request); };
    const IOObject id = platform_.plug(std::move(service));
    std::lock_guard lock(mutex_);
    services_[device.get()] = id;
    return device;
}

void FakeIOKitBus::unplug(Testing::VirtualUSBDevice const& device)
{
    IOObject service = 0;
    {
        std::lock_guard lock(mutex_);
        const auto found = services_.find(&device);
        // An unknown or already unplugged device is ignored.
        if (found == services_.end())
            return;
        service = found->second;
        services_.erase(found);
    }
    platform_.unplug(service);
}

IOReturn FakeIOKitBus::transfer(Testing::VirtualUSBDevice& device, USBDevice::Request& request)
{
    const bool in = request.bmRequestType & kDirectionIn;
    const Testing::ControlSetup setup{request.bmRequestType, request.bRequest, request.wValue, request.wIndex,
                                      request.wLength};
    // Stays empty for IN requests and for OUT requests without a data buffer.
    std::span<std::uint8_t const> out;
    if (!in && request.data)
        out = {request.data, request.wLength};
    const Testing::ControlReply reply = control(device, setup, out);
    switch (reply.kind) {
    case Testing::ControlReply::Kind::Stall: return FakeMacPlatform::kPipeStalled;
    case Testing::ControlReply::Kind::NoReply: return FakeMacPlatform::kTimedOut;
    case Testing::ControlReply::Kind::Data: break;
    }
    if (in) {
        // The shorter of reply and buffer counts: an 18-byte reply to a request with wLength 8
        // copies 8 bytes and reports 8.
        const std::size_t length = std::min<std::size_t>(reply.data.size(), request.wLength);
        if (length > 0)
            std::memcpy(request.data, reply.data.data(), length);
        request.transferred = static_cast<std::uint32_t>(length);
    } else {
        request.transferred = request.wLength;
    }
    return 0;
}

}  // namespace VQ::Kestrel2::MacOS
