/*
 * Emulates one USB device in memory, with a side for the test and a side for the host, whose
 * methods begin with host. The test sets reports, handlers, stalls and limits and queues IN data;
 * UsbfsNode calls the host side to serve URBs and ioctls. Both meet in the maps and queues under
 * mutex_, and changes that a test can wait for wake changed_. A control request goes through
 * hostControl and answerControl to the built-in standard answers, the test's handler or the stored
 * reports. IN completions run with mutex_ held, while the control and OUT handlers and the
 * observer run without it.
 */
#include "kestrel2/usb/testing/virtual_usb_device.hpp"

#include <algorithm>
#include <cerrno>

namespace VQ::Kestrel2::Testing {

namespace {

constexpr std::uint8_t kDeviceDescriptor = 1;
constexpr std::uint8_t kConfigurationDescriptor = 2;
constexpr std::uint8_t kStringDescriptor = 3;
constexpr std::uint8_t kInterfaceDescriptor = 4;
constexpr std::uint8_t kEndpointDescriptor = 5;
// Bits 5 and 6 hold the request's type: 0x81 & 0x60 is 0, a standard request, and 0xA1 & 0x60 is
// 0x20, a class request.
constexpr std::uint8_t kRequestTypeMask = 0x60;
constexpr std::uint8_t kStandardRequest = 0x00;
constexpr std::uint8_t kGetReport = 1;
constexpr std::uint8_t kSetReport = 9;
constexpr std::uint8_t kClassInterfaceIn = 0xA1;
constexpr std::uint8_t kClassInterfaceOut = 0x21;
constexpr std::uint16_t kEnglishUS = 0x0409;

std::uint8_t low(std::uint16_t value) { return static_cast<std::uint8_t>(value & 0xFF); }
std::uint8_t high(std::uint16_t value) { return static_cast<std::uint8_t>(value >> 8); }

// Shortens but never pads: an 18-byte descriptor asked for with a length of 8 gives its first 8
// bytes.
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t length)
{
    if (bytes.size() > length)
        bytes.resize(length);
    return bytes;
}

}  // namespace

EndpointSpec bulkEndpoint(std::uint8_t address, std::uint16_t maxPacketSize)
{
    return {address, 2, maxPacketSize, 0};
}

EndpointSpec interruptEndpoint(std::uint8_t address, std::uint16_t maxPacketSize)
{
    return {address, 3, maxPacketSize, 1};
}

// The usbhid name makes the interface start with a kernel driver bound, so the host has to detach
// it before hostClaim succeeds.
InterfaceSpec hidInterface(std::uint8_t number, std::vector<EndpointSpec> endpoints)
{
    // HID 1.11, no country, one report descriptor of 34 bytes.
    return {number, 0, 3, 0, 0, {9, 0x21, 0x11, 0x01, 0, 1, 0x22, 34, 0}, std::move(endpoints), "usbhid"};
}

InterfaceSpec vendorInterface(std::uint8_t number, std::uint8_t subclass, std::vector<EndpointSpec> endpoints)
{
    return {number, 0, 255, subclass, 0, {}, std::move(endpoints), {}};
}

// Class 0xFE with subclass 1 is DFU, which runs over control requests, so the interface has no
// endpoints.
InterfaceSpec dfuInterface(std::uint8_t number, std::uint8_t protocol, std::vector<std::uint8_t> functionalDescriptor)
{
    return {number, 0, 0xFE, 1, protocol, std::move(functionalDescriptor), {}, {}};
}

VirtualUSBDevice::VirtualUSBDevice(DeviceSpec spec) : spec_(std::move(spec))
{
    for (auto const& interface : spec_.interfaces)
        if (!interface.kernelDriver.empty())
            boundDrivers_.insert(interface.number);
}

std::vector<std::uint8_t> VirtualUSBDevice::deviceDescriptor() const
{
    if (spec_.rawDevice)
        return *spec_.rawDevice;
    // Index 0 tells the host that there is no such string. The others have to match the indices in
    // stringDescriptor.
    const std::uint8_t manufacturer = spec_.manufacturer.empty() ? 0 : 1;
    const std::uint8_t product = spec_.product.empty() ? 0 : 2;
    const std::uint8_t serial = spec_.serialNumber.empty() ? 0 : 3;
    return {18, kDeviceDescriptor, 0x00, 0x02, 0, 0, 0, 64,
            low(spec_.vendorId), high(spec_.vendorId), low(spec_.productId), high(spec_.productId),
            low(spec_.version), high(spec_.version), manufacturer, product, serial, 1};
}

std::vector<std::uint8_t> VirtualUSBDevice::configurationDescriptor() const
{
    if (spec_.rawConfiguration)
        return *spec_.rawConfiguration;
    // A set, because alternate settings repeat their interface's number but count once in the
    // header's interface count.
    std::set<std::uint8_t> numbers;
    std::vector<std::uint8_t> body;
    for (auto const& interface : spec_.interfaces) {
        numbers.insert(interface.number);
        body.insert(body.end(), {9, kInterfaceDescriptor, interface.number, interface.alternate,
                                 static_cast<std::uint8_t>(interface.endpoints.size()), interface.interfaceClass,
                                 interface.interfaceSubclass, interface.interfaceProtocol, 0});
        body.insert(body.end(), interface.classDescriptors.begin(), interface.classDescriptors.end());
        for (auto const& endpoint : interface.endpoints)
            body.insert(body.end(), {7, kEndpointDescriptor, endpoint.address, endpoint.attributes,
                                     low(endpoint.maxPacketSize), high(endpoint.maxPacketSize), endpoint.interval});
    }
    // The total covers the 9-byte header too: one HID interface with two endpoints gives 9 + 9 + 9
    // + 2 * 7 = 41.
    const auto total = static_cast<std::uint16_t>(9 + body.size());
    std::vector<std::uint8_t> bytes = {9, kConfigurationDescriptor, low(total), high(total),
                                       static_cast<std::uint8_t>(numbers.size()), 1, 0, 0x80, 50};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// For each endpoint, either data is queued or requests wait, never both: data is queued only when
// no request waits, and hostRequestIn waits only when the queue is empty.
void VirtualUSBDevice::queueIn(std::uint8_t endpoint, std::vector<std::uint8_t> bytes)
{
    std::lock_guard lock(mutex_);
    auto& requests = inRequests_[endpoint];
    if (requests.empty()) {
        inQueues_[endpoint].push_back(std::move(bytes));
        return;
    }
    InRequest request = std::move(requests.front());
    requests.pop_front();
    // One entry answers one request, and bytes beyond maxLength are dropped, not kept for the
    // next. UsbfsNode's completion takes the node's mutex in here, inside this one, so taking them
    // in the opposite order could deadlock.
    request.completion(cut(std::move(bytes), request.maxLength));
    changed_.notify_all();
}

void VirtualUSBDevice::setReport(std::uint8_t reportType, std::uint8_t id, std::vector<std::uint8_t> bytes)
{
    std::lock_guard lock(mutex_);
    reports_[{reportType, id}] = std::move(bytes);
}

std::optional<std::vector<std::uint8_t>> VirtualUSBDevice::report(std::uint8_t reportType, std::uint8_t id) const
{
    std::lock_guard lock(mutex_);
    // Also finds what the host wrote with a set-report request, since both sides use the same map.
    const auto found = reports_.find({reportType, id});
    return found == reports_.end() ? std::nullopt : std::optional(found->second);
}

void VirtualUSBDevice::setControlHandler(ControlHandler handler)
{
    std::lock_guard lock(mutex_);
    controlHandler_ = std::move(handler);
}

void VirtualUSBDevice::setControlObserver(ControlObserver observer)
{
    std::lock_guard lock(mutex_);
    controlObserver_ = std::move(observer);
}

std::vector<ControlRequest> VirtualUSBDevice::controlRequests() const
{
    std::lock_guard lock(mutex_);
    return controlRequests_;
}

// Counts standard requests as well, which controlRequests leaves out.
std::size_t VirtualUSBDevice::controlRequestCount() const
{
    std::lock_guard lock(mutex_);
    return controlRequestCount_;
}

std::vector<std::vector<std::uint8_t>> VirtualUSBDevice::outTransfers(std::uint8_t endpoint) const
{
    std::lock_guard lock(mutex_);
    const auto found = outTransfers_.find(endpoint);
    return found == outTransfers_.end() ? std::vector<std::vector<std::uint8_t>>{} : found->second;
}

// count is the total since the device was made, not the number of new transfers. Returns false
// when the timeout passes first.
bool VirtualUSBDevice::waitForOutTransfers(std::uint8_t endpoint, std::size_t count,
                                           std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        const auto found = outTransfers_.find(endpoint);
        return found != outTransfers_.end() && found->second.size() >= count;
    });
}

std::size_t VirtualUSBDevice::pendingIn(std::uint8_t endpoint) const
{
    std::lock_guard lock(mutex_);
    const auto found = inRequests_.find(endpoint);
    return found == inRequests_.end() ? 0 : found->second.size();
}

// Looks at the requests waiting now, so answered or cancelled ones no longer count. A test can use
// it to queue data only once the host has asked.
bool VirtualUSBDevice::waitForPendingIn(std::uint8_t endpoint, std::size_t count,
                                        std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        const auto found = inRequests_.find(endpoint);
        return found != inRequests_.end() && found->second.size() >= count;
    });
}

// Counts successful claims over time: a release does not lower it, and a repeated claim by the
// same owner does not raise it.
unsigned VirtualUSBDevice::claimCount(std::uint8_t interface) const
{
    std::lock_guard lock(mutex_);
    const auto found = claimCounts_.find(interface);
    return found == claimCounts_.end() ? 0 : found->second;
}

bool VirtualUSBDevice::isClaimed(std::uint8_t interface) const
{
    std::lock_guard lock(mutex_);
    return claims_.contains(interface);
}

bool VirtualUSBDevice::isKernelDriverBound(std::uint8_t interface) const
{
    std::lock_guard lock(mutex_);
    return boundDrivers_.contains(interface);
}

// Only requests that are not standard are checked against this set, and a match stalls before the
// control handler is asked.
void VirtualUSBDevice::stallRequests(std::uint8_t requestType, std::uint8_t request)
{
    std::lock_guard lock(mutex_);
    stalledRequests_.insert({requestType, request});
}

// Held requests are recorded but get no reply, not even when the hold is lifted again.
void VirtualUSBDevice::holdRequests(bool hold)
{
    std::lock_guard lock(mutex_);
    holdRequests_ = hold;
}

void VirtualUSBDevice::limitOutTransfers(std::uint8_t endpoint, std::size_t maxBytes)
{
    std::lock_guard lock(mutex_);
    outLimits_[endpoint] = maxBytes;
}

// Host side

ControlReply VirtualUSBDevice::hostControl(ControlSetup const& setup, std::span<std::uint8_t const> out)
{
    ControlReply reply = answerControl(setup, out);
    ControlObserver observer;
    {
        std::lock_guard lock(mutex_);
        observer = controlObserver_;
    }
    // Called after the answer is settled but before the host gets it, and without mutex_, so the
    // observer may call the device's own methods.
    if (observer)
        observer(setup, reply);
    return reply;
}

// The first match decides: built-in standard answers unless the spec sends them to the handler,
// then stalled requests, then held ones, then the handler, and last the defaults for what the
// handler left open.
ControlReply VirtualUSBDevice::answerControl(ControlSetup const& setup, std::span<std::uint8_t const> out)
{
    ControlHandler handler;
    const bool standard = (setup.requestType & kRequestTypeMask) == kStandardRequest;
    {
        std::lock_guard lock(mutex_);
        ++controlRequestCount_;
        if (standard) {
            if (!spec_.standardRequestsToHandler)
                return standardRequest(setup).value_or(ControlReply::stall());
        } else {
            // Recorded before the stall and hold checks, so a test sees those requests too.
            controlRequests_.push_back({setup, {out.begin(), out.end()}});
            changed_.notify_all();
            if (stalledRequests_.contains({setup.requestType, setup.request}))
                return ControlReply::stall();
            if (holdRequests_)
                return ControlReply::noReply();
        }
        handler = controlHandler_;
    }
    // Runs without mutex_, so the handler can call methods such as setReport or queueIn. An empty
    // result passes the request on to the defaults below.
    if (handler)
        if (auto reply = handler(setup, out)) {
            reply->data = cut(std::move(reply->data), setup.length);
            return *reply;
        }

    std::lock_guard lock(mutex_);
    if (standard)
        return standardRequest(setup).value_or(ControlReply::stall());
    // For HID reports the value holds the type in its high byte and the id in its low one: 0x0301
    // is type 3, feature, and id 1.
    const std::uint8_t type = high(setup.value);
    const std::uint8_t id = low(setup.value);
    if (setup.requestType == kClassInterfaceIn && setup.request == kGetReport) {
        const auto found = reports_.find({type, id});
        return found == reports_.end() ? ControlReply::stall() : ControlReply::withData(cut(found->second, setup.length));
    }
    if (setup.requestType == kClassInterfaceOut && setup.request == kSetReport) {
        // Stored as sent, so a later get-report request for the same type and id reads these
        // bytes.
        reports_[{type, id}] = {out.begin(), out.end()};
        return ControlReply::withData({});
    }
    return ControlReply::stall();
}

// Takes no lock itself, as answerControl calls it with mutex_ held. nullopt means unsupported,
// which the caller turns into a stall.
std::optional<ControlReply> VirtualUSBDevice::standardRequest(ControlSetup const& setup) const
{
    enum : std::uint8_t { kGetStatus = 0, kClearFeature = 1, kGetDescriptor = 6, kGetConfiguration = 8,
                          kSetConfiguration = 9, kSetInterface = 11 };
    switch (setup.request) {
    case kGetDescriptor:
        switch (high(setup.value)) {
        case kDeviceDescriptor: return ControlReply::withData(cut(deviceDescriptor(), setup.length));
        case kConfigurationDescriptor: return ControlReply::withData(cut(configurationDescriptor(), setup.length));
        case kStringDescriptor: {
            auto bytes = stringDescriptor(low(setup.value));
            if (bytes.empty())
                return std::nullopt;
            return ControlReply::withData(cut(std::move(bytes), setup.length));
        }
        default: return std::nullopt;
        }
    case kGetStatus: return ControlReply::withData(cut({0, 0}, setup.length));
    case kGetConfiguration: return ControlReply::withData(cut({1}, setup.length));
    // Acknowledged without a change of state: kGetConfiguration keeps answering 1.
    case kClearFeature:
    case kSetConfiguration:
    case kSetInterface: return ControlReply::withData({});
    default: return std::nullopt;
    }
}

std::vector<std::uint8_t> VirtualUSBDevice::stringDescriptor(std::uint8_t index) const
{
    if (index == 0)
        return {4, kStringDescriptor, low(kEnglishUS), high(kEnglishUS)};
    std::string const* text = index == 1   ? &spec_.manufacturer
                              : index == 2 ? &spec_.product
                              : index == 3 ? &spec_.serialNumber
                                           : nullptr;
    if (!text || text->empty())
        return {};
    // Each character becomes a UTF-16 unit with a zero high byte: "AB" gives 6, 3, 'A', 0, 'B', 0.
    // The length byte has room for up to 126 characters.
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(2 + 2 * text->size()), kStringDescriptor};
    for (char c : *text)
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), 0});
    return bytes;
}

std::uint64_t VirtualUSBDevice::hostRequestIn(std::uint8_t endpoint, std::size_t maxLength, InCompletion completion)
{
    std::lock_guard lock(mutex_);
    // UsbfsNode takes ticket 0 to mean none, so 0 must not be given out.
    const std::uint64_t ticket = ++lastTicket_;
    auto& queue = inQueues_[endpoint];
    if (!queue.empty()) {
        std::vector<std::uint8_t> bytes = std::move(queue.front());
        queue.pop_front();
        // Runs before the caller has the ticket; cancelling that ticket afterwards returns false.
        completion(cut(std::move(bytes), maxLength));
        return ticket;
    }
    inRequests_[endpoint].push_back({ticket, maxLength, std::move(completion)});
    changed_.notify_all();
    return ticket;
}

// True means that the request was removed before its completion ran, and that it will not run any
// more. Removal and completion both happen under mutex_, so only one of them wins.
bool VirtualUSBDevice::hostCancelIn(std::uint64_t ticket)
{
    std::lock_guard lock(mutex_);
    for (auto& [endpoint, requests] : inRequests_)
        if (std::erase_if(requests, [ticket](InRequest const& r) { return r.ticket == ticket; }) > 0) {
            changed_.notify_all();
            return true;
        }
    return false;
}

std::size_t VirtualUSBDevice::hostSendOut(std::uint8_t endpoint, std::span<std::uint8_t const> data)
{
    std::size_t taken = data.size();
    OutHandler handler;
    {
        std::lock_guard lock(mutex_);
        if (const auto limit = outLimits_.find(endpoint); limit != outLimits_.end())
            taken = std::min(taken, limit->second);
        // Only the accepted part is recorded: with a limit of 10, a 64-byte transfer stores 10
        // bytes and returns 10. Waiting tests may wake before the handler below has run.
        outTransfers_[endpoint].emplace_back(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(taken));
        changed_.notify_all();
        handler = outHandler_;
    }
    if (handler)
        handler(endpoint, data.first(taken));
    return taken;
}

void VirtualUSBDevice::setOutHandler(OutHandler handler)
{
    std::lock_guard lock(mutex_);
    outHandler_ = std::move(handler);
}

InterfaceSpec const* VirtualUSBDevice::findInterface(std::uint8_t number) const
{
    for (auto const& interface : spec_.interfaces)
        if (interface.number == number)
            return &interface;
    return nullptr;
}

int VirtualUSBDevice::hostClaim(std::uint8_t interface, void const* owner)
{
    std::lock_guard lock(mutex_);
    if (!findInterface(interface))
        return ENOENT;
    // A repeated claim by the owner succeeds without being counted. A bound kernel driver blocks a
    // claim, and hostAttachDriver refuses claimed interfaces, so an interface is never in both
    // claims_ and boundDrivers_.
    if (const auto claim = claims_.find(interface); claim != claims_.end())
        return claim->second == owner ? 0 : EBUSY;
    if (boundDrivers_.contains(interface))
        return EBUSY;
    claims_[interface] = owner;
    ++claimCounts_[interface];
    changed_.notify_all();
    return 0;
}

int VirtualUSBDevice::hostRelease(std::uint8_t interface, void const* owner)
{
    std::lock_guard lock(mutex_);
    const auto claim = claims_.find(interface);
    if (claim == claims_.end() || claim->second != owner)
        return EINVAL;
    claims_.erase(claim);
    changed_.notify_all();
    return 0;
}

void VirtualUSBDevice::hostReleaseAll(void const* owner)
{
    std::lock_guard lock(mutex_);
    std::erase_if(claims_, [owner](auto const& claim) { return claim.second == owner; });
    changed_.notify_all();
}

std::optional<std::string> VirtualUSBDevice::hostDriver(std::uint8_t interface) const
{
    std::lock_guard lock(mutex_);
    if (claims_.contains(interface))
        return "usbfs";
    // findInterface cannot return null here, because boundDrivers_ gets only numbers taken from
    // the spec.
    if (boundDrivers_.contains(interface))
        return findInterface(interface)->kernelDriver;
    return std::nullopt;
}

int VirtualUSBDevice::hostDetachDriver(std::uint8_t interface)
{
    std::lock_guard lock(mutex_);
    if (!findInterface(interface))
        return EINVAL;
    return boundDrivers_.erase(interface) ? 0 : ENODATA;
}

// Returns 1 when a driver was bound, 0 when the interface has none to bind, and a negative errno
// on failure, where hostClaim, hostRelease and hostDetachDriver return positive ones.
int VirtualUSBDevice::hostAttachDriver(std::uint8_t interface)
{
    std::lock_guard lock(mutex_);
    InterfaceSpec const* spec = findInterface(interface);
    if (!spec)
        return -EINVAL;
    // An interface claimed through usbfs is bound to the usbfs driver.
    if (claims_.contains(interface) || boundDrivers_.contains(interface))
        return -EBUSY;
    if (spec->kernelDriver.empty())
        return 0;
    boundDrivers_.insert(interface);
    return 1;
}

}  // namespace VQ::Kestrel2::Testing
