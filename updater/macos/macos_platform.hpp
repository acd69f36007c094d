#pragma once

#include "kestrel2/usb/usb_device.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The IOKit, CoreFoundation and system-log calls of the macOS device layer,
// and nothing else: everything the layer decides lives above this interface.
// The real side (macos_platform_apple.cpp) is built on macOS only; the
// stand-in (fake_macos_platform.*) serves the layer's tests everywhere.
namespace VQ::Kestrel2::MacOS {

// An io_object_t: a service, an iterator. 0 is none.
using IOObject = std::uint32_t;
// An IOReturn (kern_return_t); 0 is success.
using IOReturn = std::int32_t;

// How a message reaches the system log.
enum class SystemLogPriority { Critical, Error };

class MacPlatform {
public:
    // An IOKit matching dictionary: the services of a class, narrowed by
    // 32-bit number properties ("idVendor", "idProduct").
    struct MatchingDictionary {
        std::string className;
        std::vector<std::pair<std::string, std::uint32_t>> numbers;
    };

    enum class Notification { FirstMatch, Terminate };  // "IOServiceFirstMatch", "IOServiceTerminate"

    // Called with the notification's iterator, on the thread whose run loop
    // holds the port, while that run loop runs.
    using IteratorHandler = std::function<void(IOObject iterator)>;

    // A notification port whose run-loop source sits on the run loop of the
    // thread that opened it, in the default mode.
    class NotificationPort {
    public:
        NotificationPort() = default;
        // Removes the source from the run loop and gives the port up; the
        // handlers are never called afterwards.
        virtual ~NotificationPort() = default;
        NotificationPort(NotificationPort const&) = delete;
        NotificationPort& operator=(NotificationPort const&) = delete;

        // Requests a notification for the dictionary's services. Returns the
        // iterator (released by the caller), 0 when IOKit refuses. The
        // iterator holds the services already matching (for FirstMatch); it
        // must be drained once before the notification is armed.
        virtual IOObject addNotification(Notification notification, MatchingDictionary const& matching,
                                         IteratorHandler handler) = 0;
    };

    // The USB device interface of a service (IOUSBDeviceInterface, through
    // the USB device user-client plug-in). The device is not opened.
    class DeviceInterface {
    public:
        DeviceInterface() = default;
        virtual ~DeviceInterface() = default;
        DeviceInterface(DeviceInterface const&) = delete;
        DeviceInterface& operator=(DeviceInterface const&) = delete;

        virtual std::uint16_t vendorId() = 0;
        virtual std::uint16_t productId() = 0;
        virtual std::uint16_t releaseNumber() = 0;  // bcdDevice
        // DeviceRequest: a control transfer without time-out. On success
        // `request.transferred` holds the bytes moved.
        virtual IOReturn deviceRequest(USBDevice::Request& request) = 0;
        // DeviceRequestTO with both time-outs.
        virtual IOReturn deviceRequestTimed(USBDevice::Request& request, std::uint32_t noDataTimeoutMs,
                                            std::uint32_t completionTimeoutMs) = 0;
        // GetConfigurationDescriptorPtr: the configuration descriptor of
        // that index with everything after it (wTotalLength bytes); false
        // when there is none.
        virtual bool configurationDescriptor(std::uint8_t index, std::vector<std::uint8_t>& bytes) = 0;
    };

    // A connection to the user client of a service's driver.
    class UserClient {
    public:
        UserClient() = default;
        // Closes the connection.
        virtual ~UserClient() = default;
        UserClient(UserClient const&) = delete;
        UserClient& operator=(UserClient const&) = delete;

        // IOConnectCallMethod without input; `outputSize` is the buffer's size
        // on the way in and the bytes written on the way out.
        virtual IOReturn callMethod(std::uint32_t selector, void* output, std::size_t& outputSize) = 0;
    };

    // The registry properties of a HID service: the numbers "VendorID",
    // "ProductID", "VersionNumber" and the strings "Manufacturer",
    // "Product", "SerialNumber", each only when present with the right type
    // (a string that cannot be converted to UTF-8 as an empty one).
    struct RegistryIdentity {
        std::optional<std::uint16_t> vendorId, productId, version;
        std::optional<std::string> manufacturer, product, serialNumber;
    };

    MacPlatform() = default;
    virtual ~MacPlatform() = default;
    MacPlatform(MacPlatform const&) = delete;
    MacPlatform& operator=(MacPlatform const&) = delete;

    // Null when there is no main port or no notification port.
    virtual std::unique_ptr<NotificationPort> openNotificationPort() = 0;
    // IOIteratorNext: the next object, retained for the caller; 0 at the end.
    virtual IOObject nextObject(IOObject iterator) = 0;
    virtual void retain(IOObject object) = 0;
    virtual void release(IOObject object) = 0;

    // Null, with the failing code in `status`, when the plug-in or the
    // interface cannot be created.
    virtual std::unique_ptr<DeviceInterface> openDeviceInterface(IOObject service, IOReturn& status) = 0;
    // False when the service's properties cannot be read.
    virtual bool readRegistryIdentity(IOObject service, RegistryIdentity& identity) = 0;
    // IOServiceOpen; null when it fails.
    virtual std::unique_ptr<UserClient> openUserClient(IOObject service, std::uint32_t type) = 0;

    virtual void sleep(std::chrono::milliseconds duration) = 0;
    virtual void writeSystemLog(SystemLogPriority priority, char const* message) = 0;
};

// The platform under the library's device classes: the IOKit of this Mac,
// defined by the real side, which only macOS builds; in tests the stand-in.
MacPlatform& systemPlatform();

}  // namespace VQ::Kestrel2::MacOS
