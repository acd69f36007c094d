// The real side of the macOS platform: IOKit, CoreFoundation and the Apple
// System Log. Built on macOS only.

#include "macos/macos_platform.hpp"

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOCFPlugIn.h>
#include <IOKit/IOKitLib.h>
#include <IOKit/usb/IOUSBLib.h>
#include <asl.h>
#include <mach/mach.h>

#include <list>
#include <thread>

namespace VQ::Kestrel2::MacOS {

namespace {

using USBDeviceInterfaceRef = IOUSBDeviceInterface**;

CFMutableDictionaryRef makeMatchingDictionary(MacPlatform::MatchingDictionary const& matching)
{
    CFMutableDictionaryRef dictionary = IOServiceMatching(matching.className.c_str());
    if (!dictionary)
        return nullptr;
    for (auto const& [key, value] : matching.numbers) {
        const SInt32 number = static_cast<SInt32>(value);
        CFNumberRef cfNumber = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &number);
        CFStringRef cfKey = CFStringCreateWithCString(kCFAllocatorDefault, key.c_str(), kCFStringEncodingUTF8);
        CFDictionarySetValue(dictionary, cfKey, cfNumber);
        CFRelease(cfKey);
        CFRelease(cfNumber);
    }
    return dictionary;
}

class ApplePort final : public MacPlatform::NotificationPort {
public:
    explicit ApplePort(IONotificationPortRef port) : port_(port)
    {
        CFRunLoopAddSource(CFRunLoopGetCurrent(), IONotificationPortGetRunLoopSource(port_), kCFRunLoopDefaultMode);
    }
    ~ApplePort() override
    {
        CFRunLoopRemoveSource(CFRunLoopGetCurrent(), IONotificationPortGetRunLoopSource(port_),
                              kCFRunLoopDefaultMode);
        IONotificationPortDestroy(port_);
    }

    IOObject addNotification(MacPlatform::Notification notification, MacPlatform::MatchingDictionary const& matching,
                             MacPlatform::IteratorHandler handler) override
    {
        // Each request consumes one reference of its dictionary.
        CFMutableDictionaryRef dictionary = makeMatchingDictionary(matching);
        if (!dictionary)
            return 0;
        handlers_.push_back(std::move(handler));
        io_iterator_t iterator = 0;
        const kern_return_t status = IOServiceAddMatchingNotification(
            port_,
            notification == MacPlatform::Notification::FirstMatch ? kIOFirstMatchNotification
                                                                   : kIOTerminatedNotification,
            dictionary, &ApplePort::onNotification, &handlers_.back(), &iterator);
        return status == KERN_SUCCESS ? iterator : 0;
    }

private:
    static void onNotification(void* context, io_iterator_t iterator)
    {
        (*static_cast<MacPlatform::IteratorHandler*>(context))(iterator);
    }

    IONotificationPortRef port_;
    std::list<MacPlatform::IteratorHandler> handlers_;  // stable addresses for the contexts
};

class AppleDeviceInterface final : public MacPlatform::DeviceInterface {
public:
    explicit AppleDeviceInterface(USBDeviceInterfaceRef device) : device_(device) {}
    ~AppleDeviceInterface() override { (*device_)->Release(device_); }

    std::uint16_t vendorId() override
    {
        UInt16 value = 0;
        (*device_)->GetDeviceVendor(device_, &value);
        return value;
    }
    std::uint16_t productId() override
    {
        UInt16 value = 0;
        (*device_)->GetDeviceProduct(device_, &value);
        return value;
    }
    std::uint16_t releaseNumber() override
    {
        UInt16 value = 0;
        (*device_)->GetDeviceReleaseNumber(device_, &value);
        return value;
    }
    IOReturn deviceRequest(USBDevice::Request& request) override
    {
        IOUSBDevRequest native{request.bmRequestType, request.bRequest, request.wValue, request.wIndex,
                               request.wLength, request.data, 0};
        const IOReturn status = (*device_)->DeviceRequest(device_, &native);
        if (status == kIOReturnSuccess)
            request.transferred = native.wLenDone;
        return status;
    }
    IOReturn deviceRequestTimed(USBDevice::Request& request, std::uint32_t noDataTimeoutMs,
                                std::uint32_t completionTimeoutMs) override
    {
        IOUSBDevRequestTO native{request.bmRequestType, request.bRequest, request.wValue, request.wIndex,
                                 request.wLength, request.data, 0, noDataTimeoutMs, completionTimeoutMs};
        const IOReturn status = (*device_)->DeviceRequestTO(device_, &native);
        if (status == kIOReturnSuccess)
            request.transferred = native.wLenDone;
        return status;
    }
    bool configurationDescriptor(std::uint8_t index, std::vector<std::uint8_t>& bytes) override
    {
        IOUSBConfigurationDescriptorPtr descriptor = nullptr;
        if ((*device_)->GetConfigurationDescriptorPtr(device_, index, &descriptor) != kIOReturnSuccess || !descriptor)
            return false;
        auto const* first = reinterpret_cast<std::uint8_t const*>(descriptor);
        bytes.assign(first, first + USBToHostWord(descriptor->wTotalLength));
        return true;
    }

private:
    USBDeviceInterfaceRef device_;
};

class AppleUserClient final : public MacPlatform::UserClient {
public:
    explicit AppleUserClient(io_connect_t connection) : connection_(connection) {}
    ~AppleUserClient() override { IOServiceClose(connection_); }

    IOReturn callMethod(std::uint32_t selector, void* output, std::size_t& outputSize) override
    {
        return IOConnectCallMethod(connection_, selector, nullptr, 0, nullptr, 0, nullptr, nullptr, output,
                                   &outputSize);
    }

private:
    io_connect_t connection_;
};

std::optional<std::uint16_t> numberProperty(CFDictionaryRef properties, char const* key)
{
    CFStringRef cfKey = CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8);
    const void* value = CFDictionaryGetValue(properties, cfKey);
    CFRelease(cfKey);
    SInt32 number = 0;
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &number))
        return std::nullopt;
    return static_cast<std::uint16_t>(number);
}

std::optional<std::string> stringProperty(CFDictionaryRef properties, char const* key)
{
    CFStringRef cfKey = CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8);
    const void* value = CFDictionaryGetValue(properties, cfKey);
    CFRelease(cfKey);
    if (!value || CFGetTypeID(value) != CFStringGetTypeID())
        return std::nullopt;
    char text[256] = {};
    if (!CFStringGetCString(static_cast<CFStringRef>(value), text, sizeof text, kCFStringEncodingUTF8))
        return std::string();
    return std::string(text);
}

class ApplePlatform final : public MacPlatform {
public:
    std::unique_ptr<NotificationPort> openNotificationPort() override
    {
        mach_port_t mainPort = MACH_PORT_NULL;
        if (IOMasterPort(MACH_PORT_NULL, &mainPort) != KERN_SUCCESS)
            return nullptr;
        IONotificationPortRef port = IONotificationPortCreate(mainPort);
        mach_port_deallocate(mach_task_self(), mainPort);
        return port ? std::make_unique<ApplePort>(port) : nullptr;
    }

    IOObject nextObject(IOObject iterator) override { return IOIteratorNext(iterator); }
    void retain(IOObject object) override { IOObjectRetain(object); }
    void release(IOObject object) override { IOObjectRelease(object); }

    std::unique_ptr<DeviceInterface> openDeviceInterface(IOObject service, IOReturn& status) override
    {
        IOCFPlugInInterface** plugIn = nullptr;
        SInt32 score = 0;
        status = IOCreatePlugInInterfaceForService(service, kIOUSBDeviceUserClientTypeID, kIOCFPlugInInterfaceID,
                                                   &plugIn, &score);
        if (status != kIOReturnSuccess || !plugIn)
            return nullptr;
        USBDeviceInterfaceRef device = nullptr;
        const HRESULT result = (*plugIn)->QueryInterface(plugIn, CFUUIDGetUUIDBytes(kIOUSBDeviceInterfaceID),
                                                         reinterpret_cast<LPVOID*>(&device));
        IODestroyPlugInInterface(plugIn);
        if (result != S_OK || !device) {
            status = static_cast<IOReturn>(result);
            return nullptr;
        }
        return std::make_unique<AppleDeviceInterface>(device);
    }

    bool readRegistryIdentity(IOObject service, RegistryIdentity& identity) override
    {
        CFMutableDictionaryRef properties = nullptr;
        if (IORegistryEntryCreateCFProperties(service, &properties, kCFAllocatorDefault, kNilOptions) !=
                KERN_SUCCESS ||
            !properties)
            return false;
        identity.vendorId = numberProperty(properties, "VendorID");
        identity.productId = numberProperty(properties, "ProductID");
        identity.version = numberProperty(properties, "VersionNumber");
        identity.manufacturer = stringProperty(properties, "Manufacturer");
        identity.product = stringProperty(properties, "Product");
        identity.serialNumber = stringProperty(properties, "SerialNumber");
        CFRelease(properties);
        return true;
    }

    std::unique_ptr<UserClient> openUserClient(IOObject service, std::uint32_t type) override
    {
        io_connect_t connection = 0;
        if (IOServiceOpen(service, mach_task_self(), type, &connection) != KERN_SUCCESS)
            return nullptr;
        return std::make_unique<AppleUserClient>(connection);
    }

    void sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }

    void writeSystemLog(SystemLogPriority priority, char const* message) override
    {
        asl_log(nullptr, nullptr, priority == SystemLogPriority::Critical ? ASL_LEVEL_CRIT : ASL_LEVEL_ERR, "%s",
                message);
    }
};

}  // namespace

MacPlatform& systemPlatform()
{
    static ApplePlatform platform;
    return platform;
}

}  // namespace VQ::Kestrel2::MacOS
