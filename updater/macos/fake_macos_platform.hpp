#pragma once

#include "macos/macos_platform.hpp"

#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace VQ::Kestrel2::MacOS {

// The stand-in of the macOS platform: a registry of services that tests plug
// and unplug, matching notifications delivered at once to armed iterators (as
// if the run loop ran; only on the thread that opened their port, whose run
// loop holds it), device interfaces that answer GET_DESCRIPTOR from the
// service's description or pass the requests to the service's own device,
// and driver user clients that hand out scripted records. It counts the
// references the layer holds and records its control requests, sleeps and
// system-log messages.
//
// The newest stand-in alive is the process's system platform
// (systemPlatform()), on which the library's device classes run.
class FakeMacPlatform final : public MacPlatform {
public:
    static constexpr IOReturn kPipeStalled = static_cast<IOReturn>(0xE000404F);
    static constexpr IOReturn kTimedOut = static_cast<IOReturn>(0xE0004051);
    static constexpr IOReturn kNoDevice = static_cast<IOReturn>(0xE00002C0);

    // A device that answers the control requests of its service itself.
    using DeviceRequests = std::function<IOReturn(USBDevice::Request& request)>;

    struct Service {
        std::string className = "IOUSBDevice";
        std::uint16_t vendorId = 0;
        std::uint16_t productId = 0;
        std::uint16_t releaseNumber = 0;
        // String descriptor indexes of the device descriptor, and the raw
        // string descriptors by index (an index without one stalls).
        std::uint8_t iManufacturer = 0, iProduct = 0, iSerialNumber = 0;
        std::map<std::uint8_t, std::vector<std::uint8_t>> stringDescriptors;
        // Non-zero: the device interface cannot be created.
        IOReturn interfaceFailure = 0;
        // Non-zero: the device descriptor request fails so; else the device
        // descriptor is cut to this many bytes.
        IOReturn descriptorFailure = 0;
        std::size_t descriptorLength = 18;
        // Configuration 0 (none: empty).
        std::vector<std::uint8_t> configuration;
        // When set, every control request goes here, called without the
        // stand-in's lock.
        DeviceRequests requests;
        // HID services: the registry properties (none: unreadable).
        std::optional<RegistryIdentity> registry;
        // Audio-driver services: the records of successive GetDeviceInfo
        // calls, the last one repeated; a failure code fails every call.
        std::vector<std::array<std::uint8_t, 110>> driverRecords;
        IOReturn driverFailure = 0;
        bool userClientOpens = true;
    };

    FakeMacPlatform();
    ~FakeMacPlatform() override;

    // A string descriptor of UTF-16 text (bLength 2 + 2 x units).
    static std::vector<std::uint8_t> stringDescriptor(std::u16string const& text);

    IOObject plug(Service service);
    void unplug(IOObject service);

    // References the layer holds now: retains and objects handed out, less
    // releases.
    int references(IOObject object) const;
    int outstandingReferences() const;
    int openPorts() const;
    std::vector<MatchingDictionary> dictionaries() const;
    // One line per control request: "80 06 0302 0409 0200 untimed" or with
    // "timed 5000/5000".
    std::vector<std::string> requests() const;
    // How often identities were read: device interfaces opened, registry
    // reads, driver calls.
    unsigned interfaceOpens() const;
    unsigned registryReads() const;
    unsigned driverCalls() const;
    std::vector<std::chrono::milliseconds> sleeps() const;
    std::vector<std::pair<SystemLogPriority, std::string>> systemLog() const;

    void refuseNotificationPorts(bool refuse);

    std::unique_ptr<NotificationPort> openNotificationPort() override;
    IOObject nextObject(IOObject iterator) override;
    void retain(IOObject object) override;
    void release(IOObject object) override;
    std::unique_ptr<DeviceInterface> openDeviceInterface(IOObject service, IOReturn& status) override;
    bool readRegistryIdentity(IOObject service, RegistryIdentity& identity) override;
    std::unique_ptr<UserClient> openUserClient(IOObject service, std::uint32_t type) override;
    void sleep(std::chrono::milliseconds duration) override;
    void writeSystemLog(SystemLogPriority priority, char const* message) override;

    class Port;
    class Interface;
    class Client;

private:
    struct Iterator {
        unsigned port = 0;  // 0 once the port is gone
        std::thread::id thread;  // whose run loop holds the port
        Notification notification = Notification::FirstMatch;
        MatchingDictionary matching;
        IteratorHandler handler;
        std::vector<IOObject> pending;
        bool armed = false;
    };

    static bool matches(MatchingDictionary const& matching, Service const& service);
    void deliver(Notification notification, IOObject service);
    IOObject addNotification(unsigned port, Notification notification, MatchingDictionary const& matching,
                             IteratorHandler handler);
    void closePort(unsigned port);
    bool configurationDescriptor(IOObject service, std::vector<std::uint8_t>& bytes) const;
    IOReturn deviceRequest(IOObject service, USBDevice::Request& request, std::string const& timing);
    IOReturn callDriver(IOObject service, void* output, std::size_t& outputSize);

    mutable std::recursive_mutex mutex_;
    std::map<IOObject, Service> services_;
    std::map<IOObject, Iterator> iterators_;
    std::map<IOObject, int> references_;
    std::map<IOObject, std::size_t> driverCallsByService_;
    IOObject nextIterator_ = 0x9001;
    unsigned nextPort_ = 1;
    int openPorts_ = 0;
    bool refusePorts_ = false;
    std::vector<MatchingDictionary> dictionaries_;
    std::vector<std::string> requests_;
    unsigned interfaceOpens_ = 0;
    unsigned registryReads_ = 0;
    unsigned driverCalls_ = 0;
    std::vector<std::chrono::milliseconds> sleeps_;
    std::vector<std::pair<SystemLogPriority, std::string>> systemLog_;
    MacPlatform* previousSystemPlatform_;
};

}  // namespace VQ::Kestrel2::MacOS
