#include "macos/usb_device.hpp"

#include "macos/io_return_text.hpp"
#include "macos/usb_identity.hpp"

namespace VQ::Kestrel2::MacOS {

USBDevice::USBDevice(MacPlatform& platform) : platform_(platform) {}

USBDevice::~USBDevice()
{
    disconnect();
}

bool USBDevice::connect(IOObject service)
{
    std::lock_guard lock(mutex_);
    auto interface = openDeviceInterface(platform_, service);
    if (!interface)
        return false;
    platform_.retain(service);
    // A second connect replaces the service; its reference goes.
    if (service_ != 0)
        platform_.release(service_);
    service_ = service;
    interface_ = std::move(interface);
    connected_ = true;
    info_ = USBDeviceInfo();
    readInterfaceIdentity(*interface_, info_, true);
    return true;
}

void USBDevice::disconnect()
{
    std::lock_guard lock(mutex_);
    connected_ = false;
    interface_.reset();
    if (service_ != 0)
        platform_.release(service_);
    service_ = 0;
}

USBDevice::Status USBDevice::controlTransfer(Request& request, unsigned timeoutMs)
{
    std::lock_guard lock(mutex_);
    if (!interface_)
        return Kestrel2::USBDevice::kStatusNotConnected;
    return timeoutMs == 0 ? interface_->deviceRequest(request)
                          : interface_->deviceRequestTimed(request, timeoutMs, timeoutMs);
}

char const* USBDevice::statusAsString(Status status)
{
    return ioReturnText(status);
}

}  // namespace VQ::Kestrel2::MacOS
