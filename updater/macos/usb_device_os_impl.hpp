#pragma once

#include "macos/macos_platform.hpp"

#include <memory>
#include <mutex>

namespace VQ::Kestrel2::MacOS {

// USBDevice on macOS: a service with its USB device interface, on which
// control transfers run. The device is not opened and no exclusive access is
// taken. A recursive mutex serialises connecting, closing, information reads
// and transfers; device classes nest their own operations on it.
class USBDevice {
public:
    using Request = Kestrel2::USBDevice::Request;
    using Status = Kestrel2::USBDevice::Status;

    explicit USBDevice(MacPlatform& platform);
    ~USBDevice();
    USBDevice(USBDevice const&) = delete;
    USBDevice& operator=(USBDevice const&) = delete;

    // Takes the service (one reference, kept until disconnect or the next
    // connect) and reads its identity with strings. False, and nothing
    // changed, when no device interface can be had.
    bool connect(IOObject service);
    void disconnect();
    // Without a device interface kStatusNotConnected. A time-out of 0 sends
    // the request without one; otherwise it is both the no-data and the
    // completion time-out. Else the IOKit code (0: success, with the bytes
    // moved in `request.transferred`).
    Status controlTransfer(Request& request, unsigned timeoutMs);

    static char const* statusAsString(Status status);

    bool isConnected() const { return connected_; }
    IOObject getOSHandle() const { return service_; }
    USBDeviceInfo const& getUSBDeviceInfo() const { return info_; }
    std::recursive_mutex& mutex() { return mutex_; }

private:
    MacPlatform& platform_;
    std::recursive_mutex mutex_;
    IOObject service_ = 0;
    std::unique_ptr<MacPlatform::DeviceInterface> interface_;
    bool connected_ = false;
    USBDeviceInfo info_;
};

}  // namespace VQ::Kestrel2::MacOS
