#pragma once

#include "kestrel2/usb/usb_device_filter.hpp"
#include "kestrel2/usb/usb_device_os_handle.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace VQ::Kestrel2 {

// Base of every USB device class. A device object connects to a device the
// factory reported, then knows its identity, runs control transfers on
// endpoint 0 and hands out its active configuration descriptor. Everything
// that touches libusb lives in the OS layer (OSImpl), which the device classes
// extend; its recursive mutex serialises the operations of one device.
class USBDevice {
public:
    // 0 success, a negative libusb error, or kStatusNotConnected.
    using Status = std::int32_t;
    static constexpr Status kStatusNotConnected = 0x0BADBABE;

    // A control request on endpoint 0; the data stage direction follows bit 7
    // of bmRequestType.
    struct Request {
        std::uint8_t bmRequestType = 0;
        std::uint8_t bRequest = 0;
        std::uint16_t wValue = 0;
        std::uint16_t wIndex = 0;
        std::uint16_t wLength = 0;
        std::uint8_t* data = nullptr;  // wLength bytes
        std::uint32_t transferred = 0;  // bytes of the data stage actually moved
    };

    class OSImpl;

    USBDevice();
    virtual ~USBDevice();
    USBDevice(USBDevice const&) = delete;
    USBDevice& operator=(USBDevice const&) = delete;

    // Takes over the opened device: fills the device information from the
    // device cache and calls postConnect. False (and nothing changed) when the
    // OS layer refuses the handle.
    bool connect(USBDeviceOSHandle const& handle);
    virtual void disconnect();
    // A time-out of 0 waits 500 ms.
    virtual Status controlTransfer(Request& request, unsigned timeoutMs);
    // Runs at the end of a successful connect, with the OS-layer mutex held.
    virtual void postConnect();

    // The active configuration descriptor as the device sends it, built on
    // first use from the device cache and kept by the device object. Null
    // (size 0 when not connected) without a connection or cache entry.
    std::uint8_t const* getConfigurationDescriptor(std::uint32_t& size);
    // The 18 bytes of the device descriptor from the device cache; false
    // when not connected or not cached.
    bool getDeviceDescriptor(std::array<std::uint8_t, 18>& bytes);
    // A string descriptor of the open device as ASCII text (up to 255
    // characters); false when it cannot be read, true for an empty string.
    bool getDescriptorString(std::uint8_t index, std::string& text);

    static char const* statusAsString(Status status);
    // The identity of an enumerated device from the device cache, without USB
    // traffic; false when the handle is empty or the device is not cached.
    static bool getDeviceInfoForOSHandle(USBDeviceOSHandle const& handle, USBDeviceInfo& info, bool withStrings);

    bool isConnected() const { return connected_; }
    eUSBDeviceType getType() const { return type_; }
    USBDeviceOSHandle const& getOSHandle() const { return osHandle_; }
    USBDeviceInfo const& getUSBDeviceInfo() const { return info_; }

protected:
    USBDevice(std::unique_ptr<OSImpl> osImpl, eUSBDeviceType type);
    OSImpl& osImpl() const { return *osImpl_; }
    // The OS-layer mutex, for device classes that run several operations as one.
    std::recursive_mutex& osMutex() const;
    // Device classes whose OS layer calls back into them destroy it first.
    void destroyOSImpl();

private:
    std::unique_ptr<OSImpl> osImpl_;
    bool connected_ = false;
    eUSBDeviceType type_ = eUSBDeviceTypeUSB;
    USBDeviceOSHandle osHandle_;
    USBDeviceInfo info_;
};

}  // namespace VQ::Kestrel2
