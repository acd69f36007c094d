#pragma once

#include "macos/macos_platform.hpp"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace VQ::Kestrel2 {

// The macOS half of a USB device: the service (one reference while
// connected) with its USB device interface, on which control transfers run.
// The device is not opened and no exclusive access is taken. The recursive
// mutex serialises connecting, closing, information reads and transfers;
// device classes nest their own operations on it.
class USBDevice::OSImpl {
public:
    explicit OSImpl(MacOS::MacPlatform& platform);
    virtual ~OSImpl();
    OSImpl(OSImpl const&) = delete;
    OSImpl& operator=(OSImpl const&) = delete;

    // Takes the service; false, and nothing changed, when no device interface
    // can be had. Connecting again replaces the service.
    virtual bool connect(unsigned service);
    virtual void disconnect();
    // Ids, bcdDevice and the three strings through the device interface.
    virtual bool getDeviceInfo(USBDeviceInfo& info) const;

    // Without a device interface kStatusNotConnected; a time-out of 0 sends
    // the request without one, otherwise it is both the no-data and the
    // completion time-out. Else the IOKit code.
    Status controlTransfer(Request& request, unsigned timeoutMs);
    // Configuration 0 as the device interface hands it out; null (size 0)
    // when not connected or unreadable. Kept until the next disconnect.
    std::uint8_t const* configurationBytes(std::uint32_t& size);
    // A string descriptor in US English, as UTF-8.
    bool getDescriptorString(std::uint8_t index, std::string& text);

    std::recursive_mutex& mutex() { return mutex_; }

private:
    MacOS::MacPlatform& platform_;
    mutable std::recursive_mutex mutex_;
    MacOS::IOObject service_ = 0;
    std::unique_ptr<MacOS::MacPlatform::DeviceInterface> interface_;
    std::vector<std::uint8_t> configuration_;
};

}  // namespace VQ::Kestrel2
