// Plays IOKit to the updater's macOS device layer: every device interface,
// driver user client, registry read and notification is the input's. The
// layer reads identities through the USB device interface (the device
// descriptor and its string descriptors, UTF-16 to UTF-8), the audio
// driver's 110-byte record (with its retries while the version reads 0) and
// the HID registry properties with their cache, and enumerates services with
// the software filter. The reads must stay within what the device sent, the
// audio driver's retries within their 600 ms, and every reference the layer
// takes must be given back once its enumeration ends. Every sanitizer report
// is a finding.
//
// Input, one byte (or little-endian number) at a time, missing bytes 0:
// operations of a kind byte and their parts; the answers of the platform as
// the layer asks.

#include "macos/hid_identity.hpp"
#include "macos/macos_platform.hpp"
#include "macos/service_enumerator.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

namespace {

using namespace VQ::Kestrel2;
using MacOS::IOObject;
using MacOS::IOReturn;
using MacOS::MacPlatform;

void check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

class Feed {
public:
    Feed(std::uint8_t const* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return offset_ >= size_; }
    std::uint8_t next8() { return offset_ < size_ ? data_[offset_++] : 0; }
    std::uint16_t next16() { return static_cast<std::uint16_t>(next8() | next8() << 8); }
    std::uint32_t next32() { return next16() | std::uint32_t(next16()) << 16; }
    // One in eight answers is a refusal.
    bool refuses() { return next8() % 8 == 0; }
    // Up to `count` bytes into `out`; the number copied.
    std::size_t copy(std::uint8_t* out, std::size_t count)
    {
        count = std::min(count, size_ - std::min(offset_, size_));
        std::memcpy(out, data_ + offset_, count);
        offset_ += count;
        return count;
    }

private:
    std::uint8_t const* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

// IOReturn codes a failing call gives: the input's, never success.
IOReturn failure(Feed& feed)
{
    return static_cast<IOReturn>(feed.next32() | 0x80000000u);
}

class FedPlatform final : public MacPlatform {
public:
    explicit FedPlatform(Feed& feed) : feed_(feed) {}

    // Every reference handed out has come back, none twice.
    void checkReferencesBalanced() const
    {
        for (auto const& [object, count] : references_)
            check(count == 0);
    }

    std::chrono::milliseconds slept{0};
    std::map<IOObject, IteratorHandler> handlers;

    std::unique_ptr<NotificationPort> openNotificationPort() override
    {
        if (feed_.refuses())
            return nullptr;
        return std::make_unique<Port>(*this);
    }

    IOObject nextObject(IOObject iterator) override
    {
        check(references_[iterator] > 0);
        const IOObject service = feed_.next8();
        if (service != 0)
            ++references_[service];
        return service;
    }

    void retain(IOObject object) override { ++references_[object]; }

    void release(IOObject object) override
    {
        check(references_[object] > 0);
        --references_[object];
    }

    std::unique_ptr<DeviceInterface> openDeviceInterface(IOObject, IOReturn& status) override
    {
        if (feed_.refuses()) {
            status = failure(feed_);
            return nullptr;
        }
        return std::make_unique<Interface>(feed_);
    }

    bool readRegistryIdentity(IOObject, RegistryIdentity& identity) override
    {
        if (feed_.refuses())
            return false;
        const std::uint8_t present = feed_.next8();
        auto number = [&](int bit, std::optional<std::uint16_t>& value) {
            if (present & 1 << bit)
                value = feed_.next16();
        };
        auto text = [&](int bit, std::optional<std::string>& value) {
            if (!(present & 1 << bit))
                return;
            std::array<std::uint8_t, 64> bytes{};
            const std::size_t length = feed_.copy(bytes.data(), feed_.next8() % bytes.size());
            value = std::string(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
        };
        number(0, identity.vendorId);
        number(1, identity.productId);
        number(2, identity.version);
        text(3, identity.manufacturer);
        text(4, identity.product);
        text(5, identity.serialNumber);
        return true;
    }

    std::unique_ptr<UserClient> openUserClient(IOObject, std::uint32_t) override
    {
        if (feed_.refuses())
            return nullptr;
        return std::make_unique<Client>(feed_);
    }

    void sleep(std::chrono::milliseconds duration) override { slept += duration; }
    void writeSystemLog(MacOS::SystemLogPriority, char const*) override {}

private:
    class Port final : public NotificationPort {
    public:
        explicit Port(FedPlatform& platform) : platform_(platform) {}
        ~Port() override { platform_.handlers.clear(); }

        IOObject addNotification(Notification, MatchingDictionary const&, IteratorHandler handler) override
        {
            if (platform_.feed_.refuses())
                return 0;
            const IOObject iterator = 1000 + IOObject(platform_.handlers.size());
            ++platform_.references_[iterator];
            platform_.handlers[iterator] = std::move(handler);
            return iterator;
        }

    private:
        FedPlatform& platform_;
    };

    class Interface final : public DeviceInterface {
    public:
        explicit Interface(Feed& feed) : feed_(feed) {}
        std::uint16_t vendorId() override { return feed_.next16(); }
        std::uint16_t productId() override { return feed_.next16(); }
        std::uint16_t releaseNumber() override { return feed_.next16(); }

        IOReturn deviceRequest(USBDevice::Request& request) override
        {
            if (feed_.refuses())
                return failure(feed_);
            // The answer goes into what the request gave, at most wLength bytes.
            request.transferred =
                std::uint32_t(feed_.copy(request.data, feed_.next16() % (request.wLength + 1u)));
            return 0;
        }

        IOReturn deviceRequestTimed(USBDevice::Request& request, std::uint32_t, std::uint32_t) override
        {
            return deviceRequest(request);
        }

        bool configurationDescriptor(std::uint8_t, std::vector<std::uint8_t>& bytes) override
        {
            if (feed_.refuses())
                return false;
            bytes.resize(feed_.next8());
            bytes.resize(feed_.copy(bytes.data(), bytes.size()));
            return true;
        }

    private:
        Feed& feed_;
    };

    class Client final : public UserClient {
    public:
        explicit Client(Feed& feed) : feed_(feed) {}

        IOReturn callMethod(std::uint32_t, void* output, std::size_t& outputSize) override
        {
            if (feed_.refuses())
                return failure(feed_);
            outputSize = feed_.copy(static_cast<std::uint8_t*>(output), feed_.next8() % (outputSize + 1));
            return 0;
        }

    private:
        Feed& feed_;
    };

    Feed& feed_;
    std::map<IOObject, int> references_;
};

constexpr std::array<char const*, 5> kClassNames = {MacOS::ServiceEnumerator::kAudioDriverClass,
                                                    MacOS::ServiceEnumerator::kHIDClass,
                                                    MacOS::ServiceEnumerator::kUSBClass, "IOUSBHostDevice", ""};

std::uint16_t pickId(Feed& feed)
{
    switch (feed.next8() % 4) {
    case 0: return 0;
    case 1: return 0x3A55;
    case 2: return 0x2110;
    default: return feed.next16();
    }
}

USBDeviceFilter filterFrom(Feed& feed)
{
    const auto type = static_cast<eUSBDeviceType>(feed.next8() % 6);
    char const* className = kClassNames[feed.next8() % kClassNames.size()];
    const std::uint16_t vendorId = pickId(feed);
    return USBDeviceFilter(type, "", className, vendorId, pickId(feed));
}

void readIdentity(FedPlatform& platform, Feed& feed)
{
    const USBDeviceFilter filter = filterFrom(feed);
    const IOObject service = feed.next8();
    const bool withStrings = feed.next8() & 1;
    USBDeviceInfo info;
    platform.slept = {};
    MacOS::ServiceEnumerator::getDeviceInfoForOSHandleWithFilter(platform, service, filter, info, withStrings);
    check(platform.slept <= std::chrono::milliseconds(600));
}

// An enumeration pass, or a running one that sees departures of the
// input's services before it ends.
void enumerate(FedPlatform& platform, Feed& feed)
{
    {
        MacOS::ServiceEnumerator enumerator(platform);
        std::map<IOObject, int> reported;
        enumerator.setCallbacks([&](IOObject service, USBDeviceFilter const&) { ++reported[service]; },
                                [&](IOObject service, USBDeviceFilter const&) {
                                    // Only what was reported leaves, once.
                                    check(reported.erase(service) == 1);
                                });
        const USBDeviceFilter filter = filterFrom(feed);
        const bool keepRunning = feed.next8() & 1;
        enumerator.initWithDeviceFilter(filter, keepRunning);
        if (keepRunning) {
            for (std::uint8_t departures = feed.next8() % 4; departures > 0 && !platform.handlers.empty();
                 --departures) {
                const IOObject terminate = std::prev(platform.handlers.end())->first;
                platform.handlers.rbegin()->second(terminate);
            }
        }
    }
    platform.checkReferencesBalanced();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    Feed feed(data, size);
    FedPlatform platform(feed);
    while (!feed.empty()) {
        if (feed.next8() % 2 == 0)
            readIdentity(platform, feed);
        else
            enumerate(platform, feed);
    }
    // The HID cache lives for the process: each input starts without it.
    for (IOObject service = 0; service <= 0xFF; ++service)
        MacOS::forgetHIDDevice(service);
    return 0;
}
