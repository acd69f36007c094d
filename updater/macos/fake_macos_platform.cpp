/*
 * Simulates the IOKit registry in memory, with one recursive mutex over all the state of an
 * instance. Plugging or unplugging a service puts its id into the pending list of each matching
 * iterator and calls the handlers of the armed ones; the handler then drains the iterator through
 * nextObject. From the id the layer opens a device interface, a user client or the registry
 * identity. The ports, interfaces and clients handed out keep a plain reference to the platform
 * and call back into it, so they must be destroyed before it.
 */
#include "macos/fake_macos_platform.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace VQ::Kestrel2::MacOS {

namespace {

constexpr std::uint8_t kGetDescriptor = 6;

// Service ids are unique in the process, as the layer's HID cache outlives
// any one platform.
std::atomic<IOObject> nextService{0x1001};
// The newest instance; each instance remembers the one before it, which makes a stack.
MacPlatform* installedPlatform = nullptr;
// The high byte of wValue is the descriptor type (1, device), the low byte the index (0).
constexpr std::uint16_t kDeviceDescriptor = 0x0100;
constexpr std::uint8_t kStringDescriptorType = 3;

std::string requestLine(USBDevice::Request const& request, std::string const& timing)
{
    // The five numbers with their spaces take 21 characters and the longest timing text 27, so a
    // line fits with its terminator.
    char line[64];
    std::snprintf(line, sizeof line, "%02x %02x %04x %04x %04x %s", request.bmRequestType, request.bRequest,
                  request.wValue, request.wIndex, request.wLength, timing.c_str());
    return line;
}

}  // namespace

// Only carries the port's id to the platform. Its destruction detaches the iterators added through
// it, so no handler of theirs is called by later deliveries.
class FakeMacPlatform::Port final : public NotificationPort {
public:
    Port(FakeMacPlatform& platform, unsigned id) : platform_(platform), id_(id) {}
    ~Port() override { platform_.closePort(id_); }

    IOObject addNotification(Notification notification, MatchingDictionary const& matching,
                             IteratorHandler handler) override
    {
        return platform_.addNotification(id_, notification, matching, std::move(handler));
    }

private:
    FakeMacPlatform& platform_;
    const unsigned id_;
};

// Works on a copy of the description taken when it was opened, so the ids stay readable after the
// service is unplugged. Requests and the configuration are looked up by service id instead and
// then fail.
class FakeMacPlatform::Interface final : public DeviceInterface {
public:
    Interface(FakeMacPlatform& platform, IOObject service, Service const& description)
        : platform_(platform), service_(service), description_(description)
    {
    }

    std::uint16_t vendorId() override { return description_.vendorId; }
    std::uint16_t productId() override { return description_.productId; }
    std::uint16_t releaseNumber() override { return description_.releaseNumber; }
    IOReturn deviceRequest(USBDevice::Request& request) override
    {
        return platform_.deviceRequest(service_, request, "untimed");
    }
    IOReturn deviceRequestTimed(USBDevice::Request& request, std::uint32_t noDataTimeoutMs,
                                std::uint32_t completionTimeoutMs) override
    {
        return platform_.deviceRequest(
            service_, request, "timed " + std::to_string(noDataTimeoutMs) + "/" + std::to_string(completionTimeoutMs));
    }
    bool configurationDescriptor(std::uint8_t index, std::vector<std::uint8_t>& bytes) override
    {
        // Only configuration 0 is emulated; any other index reads as absent.
        return index == 0 && platform_.configurationDescriptor(service_, bytes);
    }

private:
    FakeMacPlatform& platform_;
    const IOObject service_;
    const Service description_;
};

class FakeMacPlatform::Client final : public UserClient {
public:
    Client(FakeMacPlatform& platform, IOObject service) : platform_(platform), service_(service) {}

    IOReturn callMethod(std::uint32_t selector, void* output, std::size_t& outputSize) override
    {
        // The one method emulated is 3, the number the identity code calls for its record.
        if (selector != 3)
            return kNoDevice;
        return platform_.callDriver(service_, output, outputSize);
    }

private:
    FakeMacPlatform& platform_;
    const IOObject service_;
};

// Installs this instance as the system platform and keeps the former one for the destructor to
// restore. Instances must therefore end in the reverse order of their creation: with A, then B,
// ending B brings A back.
FakeMacPlatform::FakeMacPlatform() : previousSystemPlatform_(std::exchange(installedPlatform, this)) {}

FakeMacPlatform::~FakeMacPlatform()
{
    installedPlatform = previousSystemPlatform_;
}

MacPlatform& systemPlatform()
{
    if (!installedPlatform)
        throw std::logic_error("no stand-in of the macOS platform is alive");
    return *installedPlatform;
}

// Each unit is written low byte first: "AB" gives 06 03 41 00 42 00. The length is a single byte,
// so at most 126 units fit (2 + 2 x 126 = 254).
std::vector<std::uint8_t> FakeMacPlatform::stringDescriptor(std::u16string const& text)
{
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(2 + 2 * text.size()), kStringDescriptorType};
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

IOObject FakeMacPlatform::plug(Service service)
{
    IOObject id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextService++;
        // Stored before the delivery, because deliver looks the service up to match it and
        // handlers may open it at once.
        services_[id] = std::move(service);
    }
    deliver(Notification::FirstMatch, id);
    return id;
}

void FakeMacPlatform::unplug(IOObject service)
{
    // Delivered while the service is still registered, because matching needs its description;
    // only then is it erased.
    deliver(Notification::Terminate, service);
    std::lock_guard lock(mutex_);
    services_.erase(service);
}

// Works in two passes: under the lock it queues the service in the matching iterators and copies
// the handlers due, then it calls them with the lock released, so other threads can use the
// platform while a handler runs.
void FakeMacPlatform::deliver(Notification notification, IOObject service)
{
    std::vector<std::pair<IOObject, IteratorHandler>> due;
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, iterator] : iterators_) {
            if (iterator.port == 0 || iterator.notification != notification ||
                !matches(iterator.matching, services_.at(service)))
                continue;
            // Queued even when no handler will be called, as for an iterator not yet armed or one
            // of another thread. The service then waits until somebody reads the iterator.
            iterator.pending.push_back(service);
            if (iterator.armed && iterator.thread == std::this_thread::get_id())
                due.emplace_back(id, iterator.handler);
        }
    }
    for (auto const& [id, handler] : due)
        handler(id);
}

// The class name must be equal and every number must agree. A dictionary without numbers matches
// the whole class; a key other than idVendor and idProduct matches nothing.
bool FakeMacPlatform::matches(MatchingDictionary const& matching, Service const& service)
{
    if (matching.className != service.className)
        return false;
    return std::all_of(matching.numbers.begin(), matching.numbers.end(), [&service](auto const& number) {
        if (number.first == "idVendor")
            return number.second == service.vendorId;
        if (number.first == "idProduct")
            return number.second == service.productId;
        return false;
    });
}

// An object that was never counted reads as 0, without an entry being added for it.
int FakeMacPlatform::references(IOObject object) const
{
    std::lock_guard lock(mutex_);
    const auto found = references_.find(object);
    return found == references_.end() ? 0 : found->second;
}

// Sums over services and iterators alike, as an iterator also counts as one reference from its
// creation.
int FakeMacPlatform::outstandingReferences() const
{
    std::lock_guard lock(mutex_);
    return std::accumulate(references_.begin(), references_.end(), 0,
                           [](int sum, auto const& entry) { return sum + entry.second; });
}

int FakeMacPlatform::openPorts() const
{
    std::lock_guard lock(mutex_);
    return openPorts_;
}

std::vector<MacPlatform::MatchingDictionary> FakeMacPlatform::dictionaries() const
{
    std::lock_guard lock(mutex_);
    return dictionaries_;
}

std::vector<std::string> FakeMacPlatform::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

unsigned FakeMacPlatform::interfaceOpens() const
{
    std::lock_guard lock(mutex_);
    return interfaceOpens_;
}

unsigned FakeMacPlatform::registryReads() const
{
    std::lock_guard lock(mutex_);
    return registryReads_;
}

unsigned FakeMacPlatform::driverCalls() const
{
    std::lock_guard lock(mutex_);
    return driverCalls_;
}

std::vector<std::chrono::milliseconds> FakeMacPlatform::sleeps() const
{
    std::lock_guard lock(mutex_);
    return sleeps_;
}

std::vector<std::pair<SystemLogPriority, std::string>> FakeMacPlatform::systemLog() const
{
    std::lock_guard lock(mutex_);
    return systemLog_;
}

void FakeMacPlatform::refuseNotificationPorts(bool refuse)
{
    std::lock_guard lock(mutex_);
    refusePorts_ = refuse;
}

// Port ids start at 1, because 0 marks an iterator whose port is closed. A refused port changes
// neither the count nor the next id.
std::unique_ptr<MacPlatform::NotificationPort> FakeMacPlatform::openNotificationPort()
{
    std::lock_guard lock(mutex_);
    if (refusePorts_)
        return nullptr;
    ++openPorts_;
    return std::make_unique<Port>(*this, nextPort_++);
}

// Creates an iterator that is not armed yet. The handler is not called for services already
// present, so the caller has to read the iterator until it returns 0 to get those and to arm it
// for later ones.
IOObject FakeMacPlatform::addNotification(unsigned port, Notification notification,
                                          MatchingDictionary const& matching, IteratorHandler handler)
{
    std::lock_guard lock(mutex_);
    dictionaries_.push_back(matching);
    const IOObject id = nextIterator_++;
    Iterator& iterator = iterators_[id];
    iterator.port = port;
    iterator.thread = std::this_thread::get_id();
    iterator.notification = notification;
    iterator.matching = matching;
    iterator.handler = std::move(handler);
    // Only a first-match iterator starts with the present services; a termination iterator starts
    // empty.
    if (notification == Notification::FirstMatch)
        for (auto const& [service, description] : services_)
            if (matches(matching, description))
                iterator.pending.push_back(service);
    ++references_[id];
    return id;
}

void FakeMacPlatform::closePort(unsigned port)
{
    std::lock_guard lock(mutex_);
    --openPorts_;
    // The iterators stay in the map with port 0: deliveries skip them, but what is already pending
    // can still be read.
    for (auto& [id, iterator] : iterators_)
        if (iterator.port == port)
            iterator.port = 0;
}

// Hands out the oldest pending service, or 0 when none is left, which also arms the iterator. With
// 0x1001 and 0x1002 pending, three calls return 0x1001, 0x1002 and 0. An unknown iterator id makes
// at() throw.
IOObject FakeMacPlatform::nextObject(IOObject iteratorId)
{
    std::lock_guard lock(mutex_);
    Iterator& iterator = iterators_.at(iteratorId);
    if (iterator.pending.empty()) {
        iterator.armed = true;
        return 0;
    }
    const IOObject service = iterator.pending.front();
    iterator.pending.erase(iterator.pending.begin());
    // Each object handed out carries a reference that the caller has to release.
    ++references_[service];
    return service;
}

void FakeMacPlatform::retain(IOObject object)
{
    std::lock_guard lock(mutex_);
    ++references_[object];
}

void FakeMacPlatform::release(IOObject object)
{
    std::lock_guard lock(mutex_);
    --references_[object];
}

// Every call counts, including those that fail. The status is set on each path: kNoDevice for an
// unknown service, the scripted failure if there is one, else 0.
std::unique_ptr<MacPlatform::DeviceInterface> FakeMacPlatform::openDeviceInterface(IOObject service,
                                                                                   IOReturn& status)
{
    std::lock_guard lock(mutex_);
    ++interfaceOpens_;
    const auto found = services_.find(service);
    if (found == services_.end()) {
        status = kNoDevice;
        return nullptr;
    }
    if (found->second.interfaceFailure != 0) {
        status = found->second.interfaceFailure;
        return nullptr;
    }
    status = 0;
    return std::make_unique<Interface>(*this, service, found->second);
}

bool FakeMacPlatform::configurationDescriptor(IOObject service, std::vector<std::uint8_t>& bytes) const
{
    std::lock_guard lock(mutex_);
    const auto found = services_.find(service);
    if (found == services_.end() || found->second.configuration.empty())
        return false;
    bytes = found->second.configuration;
    return true;
}

// Answers one control request, either through the service's own callback or from its description.
// Descriptor requests get the scripted bytes; other requests succeed with no data.
IOReturn FakeMacPlatform::deviceRequest(IOObject service, USBDevice::Request& request, std::string const& timing)
{
    std::unique_lock lock(mutex_);
    // Logged before any check, so requests to unplugged services and failing ones appear too.
    requests_.push_back(requestLine(request, timing));
    const auto found = services_.find(service);
    if (found == services_.end())
        return kNoDevice;
    Service const& description = found->second;
    if (description.requests) {
        // Copied before unlocking, since another thread may unplug the service during the call and
        // destroy the stored callback. From here on description must not be used.
        const DeviceRequests device = description.requests;
        lock.unlock();
        return device(request);
    }
    std::vector<std::uint8_t> answer;
    if (request.bRequest == kGetDescriptor && request.wValue == kDeviceDescriptor) {
        if (description.descriptorFailure != 0)
            return description.descriptorFailure;
        // A standard 18-byte USB device descriptor with 16-bit values low byte first: vendor id
        // 0x1234 becomes 34 12.
        answer = {18,
                  1,
                  0x00,
                  0x02,
                  0,
                  0,
                  0,
                  64,
                  static_cast<std::uint8_t>(description.vendorId),
                  static_cast<std::uint8_t>(description.vendorId >> 8),
                  static_cast<std::uint8_t>(description.productId),
                  static_cast<std::uint8_t>(description.productId >> 8),
                  static_cast<std::uint8_t>(description.releaseNumber),
                  static_cast<std::uint8_t>(description.releaseNumber >> 8),
                  description.iManufacturer,
                  description.iProduct,
                  description.iSerialNumber,
                  1};
        // Simulates a short answer: descriptorLength 8 leaves the first 8 bytes, while a value
        // above 18 changes nothing.
        answer.resize(std::min(answer.size(), description.descriptorLength));
    } else if (request.bRequest == kGetDescriptor && request.wValue >> 8 == kStringDescriptorType) {
        // The low byte of wValue is the string index: 0x0302 asks for string 2.
        const auto string = description.stringDescriptors.find(static_cast<std::uint8_t>(request.wValue & 0xFF));
        if (string == description.stringDescriptors.end())
            return kPipeStalled;
        answer = string->second;
    }
    // Never copies more than the caller's buffer holds; an empty answer skips the copy and reports
    // 0 bytes transferred.
    const std::size_t length = std::min<std::size_t>(answer.size(), request.wLength);
    if (length > 0)
        std::memcpy(request.data, answer.data(), length);
    request.transferred = static_cast<std::uint32_t>(length);
    return 0;
}

bool FakeMacPlatform::readRegistryIdentity(IOObject service, RegistryIdentity& identity)
{
    std::lock_guard lock(mutex_);
    // Counted before the lookup, so failed reads count as well.
    ++registryReads_;
    const auto found = services_.find(service);
    if (found == services_.end() || !found->second.registry)
        return false;
    identity = *found->second.registry;
    return true;
}

std::unique_ptr<MacPlatform::UserClient> FakeMacPlatform::openUserClient(IOObject service, std::uint32_t type)
{
    std::lock_guard lock(mutex_);
    const auto found = services_.find(service);
    // Opens only for type 0, on a service that is present and whose script allows it.
    if (type != 0 || found == services_.end() || !found->second.userClientOpens)
        return nullptr;
    return std::make_unique<Client>(*this, service);
}

// Plays the scripted records in order. outputSize is the buffer's capacity on entry and the
// record's size, 110, on return; a smaller buffer is refused.
IOReturn FakeMacPlatform::callDriver(IOObject service, void* output, std::size_t& outputSize)
{
    std::lock_guard lock(mutex_);
    ++driverCalls_;
    // The service must still be plugged, otherwise at() throws.
    Service const& description = services_.at(service);
    if (description.driverFailure != 0)
        return description.driverFailure;
    if (description.driverRecords.empty() || outputSize < 110)
        return kNoDevice;
    std::size_t& call = driverCallsByService_[service];
    // The index stops at the last record: with two records, successive calls get 0, 1, 1. A first
    // record with version 0 and a second with a real one thus plays a driver that needs one retry.
    auto const& record = description.driverRecords[std::min(call, description.driverRecords.size() - 1)];
    // Advances only on success and separately for each service, unlike driverCalls_, which counts
    // every call.
    ++call;
    std::memcpy(output, record.data(), record.size());
    outputSize = record.size();
    return 0;
}

// Returns at once and only notes the duration, so retry waits cost no time and can be checked
// through sleeps().
void FakeMacPlatform::sleep(std::chrono::milliseconds duration)
{
    std::lock_guard lock(mutex_);
    sleeps_.push_back(duration);
}

void FakeMacPlatform::writeSystemLog(SystemLogPriority priority, char const* message)
{
    std::lock_guard lock(mutex_);
    systemLog_.emplace_back(priority, message);
}

}  // namespace VQ::Kestrel2::MacOS
