#pragma once

#include "kestrel2/usb/usb_device.hpp"

#include <libusb.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace VQ::Kestrel2 {

// The libusb half of a USB device: the open device handle, the configuration
// bytes and the mutex that serialises the device's operations.
class USBDevice::OSImpl {
public:
    OSImpl() = default;
    virtual ~OSImpl();
    OSImpl(OSImpl const&) = delete;
    OSImpl& operator=(OSImpl const&) = delete;

    // Takes over the handle's reference; an empty handle is refused.
    virtual bool connect(USBDeviceOSHandle handle);
    // Drops the handle (closed on the event thread when it was the last one).
    virtual void disconnect();
    // The device-cache entry of the own handle, with the strings.
    virtual bool getDeviceInfo(USBDeviceInfo& info);

    static bool getDeviceInfoForOSHandle(USBDeviceOSHandle const& handle, USBDeviceInfo& info, bool withStrings);

    libusb_device_handle* handle() const { return deviceHandle_.get(); }
    std::recursive_mutex& mutex() { return mutex_; }
    // The getConfigurationDescriptor of USBDevice; takes the mutex.
    std::uint8_t const* configurationBytes(std::uint32_t& size);
    bool deviceDescriptor(std::array<std::uint8_t, 18>& bytes);
    bool getDescriptorString(std::uint8_t index, std::string& text);
    // libusb's ASCII form of a string descriptor; returns libusb's result, a
    // negative error when it cannot be read.
    static int readDescriptorString(libusb_device_handle* handle, std::uint8_t index, std::string& text);

protected:
    std::shared_ptr<libusb_device_handle> deviceHandle_;

private:
    std::vector<std::uint8_t> configurationBytes_;
    std::shared_ptr<libusb_device> configurationDevice_;  // whose configuration the bytes are
    std::recursive_mutex mutex_;
};

}  // namespace VQ::Kestrel2
