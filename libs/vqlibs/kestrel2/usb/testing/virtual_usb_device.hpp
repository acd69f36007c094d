#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

// A virtual USB device for tests: its descriptors, what it answers and what it
// received, and scripted faults. A VirtualUSBBus plugs it in (USBTestbed: an
// emulated bus on which the real libusb code runs); the model itself knows
// nothing of usbfs.
namespace VQ::Kestrel2::Testing {

struct EndpointSpec {
    std::uint8_t address = 0;        // bit 7 set for IN
    std::uint8_t attributes = 2;     // transfer type: 2 bulk, 3 interrupt
    std::uint16_t maxPacketSize = 64;
    std::uint8_t interval = 0;
};
EndpointSpec bulkEndpoint(std::uint8_t address, std::uint16_t maxPacketSize = 512);
EndpointSpec interruptEndpoint(std::uint8_t address, std::uint16_t maxPacketSize = 64);

struct InterfaceSpec {
    std::uint8_t number = 0;
    std::uint8_t alternate = 0;
    std::uint8_t interfaceClass = 0;
    std::uint8_t interfaceSubclass = 0;
    std::uint8_t interfaceProtocol = 0;
    // Class-specific descriptors right after the interface descriptor (HID,
    // DFU functional descriptor).
    std::vector<std::uint8_t> classDescriptors;
    std::vector<EndpointSpec> endpoints;
    // The kernel driver bound at plug-in ("usbhid"); empty for none.
    std::string kernelDriver;
};
// A HID interface (class 3) with a HID descriptor, bound to "usbhid".
InterfaceSpec hidInterface(std::uint8_t number, std::vector<EndpointSpec> endpoints);
// A vendor interface (class 255).
InterfaceSpec vendorInterface(std::uint8_t number, std::uint8_t subclass, std::vector<EndpointSpec> endpoints);
// A DFU interface (class 0xFE, subclass 1) followed by `functionalDescriptor`.
InterfaceSpec dfuInterface(std::uint8_t number, std::uint8_t protocol, std::vector<std::uint8_t> functionalDescriptor);

struct DeviceSpec {
    std::uint16_t vendorId = 0x1234;
    std::uint16_t productId = 0x2100;
    std::uint16_t version = 0x0100;  // bcdDevice
    std::string manufacturer;        // string descriptors; empty ones get index 0
    std::string product;
    std::string serialNumber;
    std::vector<InterfaceSpec> interfaces;
    // Served instead of the configuration built from `interfaces`.
    std::optional<std::vector<std::uint8_t>> rawConfiguration;
    // Served instead of the device descriptor built from the fields above.
    std::optional<std::vector<std::uint8_t>> rawDevice;
    // Standard requests go to the control handler first (a device that
    // answers them itself: string 0xEE, class descriptors, SET_INTERFACE);
    // what it leaves is answered as usual.
    bool standardRequestsToHandler = false;
};

struct ControlSetup {
    std::uint8_t requestType = 0;
    std::uint8_t request = 0;
    std::uint16_t value = 0;
    std::uint16_t index = 0;
    std::uint16_t length = 0;
    bool operator==(ControlSetup const&) const = default;
};

// A class or vendor request the device received, with its OUT data stage.
struct ControlRequest {
    ControlSetup setup;
    std::vector<std::uint8_t> data;
};

struct ControlReply {
    enum class Kind { Data, Stall, NoReply };
    Kind kind = Kind::Data;
    std::vector<std::uint8_t> data;  // the IN data stage, cut to wLength

    static ControlReply withData(std::vector<std::uint8_t> data) { return {Kind::Data, std::move(data)}; }
    static ControlReply stall() { return {Kind::Stall, {}}; }
    // The device never answers; the host's time-out ends the request.
    static ControlReply noReply() { return {Kind::NoReply, {}}; }
};

class VirtualUSBDevice {
public:
    // Consulted first for class and vendor requests; nullopt leaves the request
    // to the built-in HID report handling.
    using ControlHandler =
        std::function<std::optional<ControlReply>(ControlSetup const&, std::span<std::uint8_t const> out)>;
    // HID report types of GET_REPORT and SET_REPORT.
    enum ReportType : std::uint8_t { kInputReport = 1, kOutputReport = 2, kFeatureReport = 3 };

    explicit VirtualUSBDevice(DeviceSpec spec);
    VirtualUSBDevice(VirtualUSBDevice const&) = delete;
    VirtualUSBDevice& operator=(VirtualUSBDevice const&) = delete;

    DeviceSpec const& spec() const { return spec_; }
    std::vector<std::uint8_t> deviceDescriptor() const;
    std::vector<std::uint8_t> configurationDescriptor() const;
    // Where the testbed plugged it in.
    std::uint8_t busNumber() const { return 1; }
    std::uint8_t address() const { return address_; }

    // What the device sends: one interrupt or bulk IN transfer (an input
    // report, a block of a bulk source), delivered to the next IN request of
    // the endpoint in order.
    void queueIn(std::uint8_t endpoint, std::vector<std::uint8_t> bytes);
    // What GET_REPORT answers for a report type and id: the report as the
    // device sends it (id byte first for numbered reports). SET_REPORT stores
    // here too.
    void setReport(std::uint8_t reportType, std::uint8_t id, std::vector<std::uint8_t> bytes);
    std::optional<std::vector<std::uint8_t>> report(std::uint8_t reportType, std::uint8_t id) const;
    void setControlHandler(ControlHandler handler);
    // Sees every control transfer with its answer, standard requests included;
    // called on the bus's thread without the device's lock.
    using ControlObserver = std::function<void(ControlSetup const&, ControlReply const&)>;
    void setControlObserver(ControlObserver observer);
    // Called with each OUT transfer after it was recorded, on the bus's
    // thread without the device's lock (a device that answers with queueIn).
    using OutHandler = std::function<void(std::uint8_t endpoint, std::span<std::uint8_t const> data)>;
    void setOutHandler(OutHandler handler);

    // What the host sent.
    std::vector<ControlRequest> controlRequests() const;
    // Every control request so far, standard ones included.
    std::size_t controlRequestCount() const;
    std::vector<std::vector<std::uint8_t>> outTransfers(std::uint8_t endpoint) const;
    bool waitForOutTransfers(std::uint8_t endpoint, std::size_t count, std::chrono::milliseconds timeout) const;
    // IN requests of the host waiting for data.
    std::size_t pendingIn(std::uint8_t endpoint) const;
    bool waitForPendingIn(std::uint8_t endpoint, std::size_t count, std::chrono::milliseconds timeout) const;

    // Interface state.
    unsigned claimCount(std::uint8_t interface) const;  // successful claims so far
    bool isClaimed(std::uint8_t interface) const;
    bool isKernelDriverBound(std::uint8_t interface) const;

    // Scripted faults (unplugging is USBTestbed::unplug).
    void stallRequests(std::uint8_t requestType, std::uint8_t request);  // such requests stall
    void holdRequests(bool hold);  // class and vendor requests go unanswered
    // The device takes at most `maxBytes` of each OUT transfer of the endpoint.
    void limitOutTransfers(std::uint8_t endpoint, std::size_t maxBytes);

private:
    friend class UsbfsNode;
    friend class USBTestbed;
    friend class VirtualUSBBus;

    using InCompletion = std::function<void(std::vector<std::uint8_t>)>;
    struct InRequest {
        std::uint64_t ticket;
        std::size_t maxLength;
        InCompletion completion;
    };

    // The host side, as the emulated bus drives it. Completions run under the
    // device's mutex.
    ControlReply hostControl(ControlSetup const& setup, std::span<std::uint8_t const> out);
    ControlReply answerControl(ControlSetup const& setup, std::span<std::uint8_t const> out);
    // Returns a ticket for hostCancelIn; the completion may run at once.
    std::uint64_t hostRequestIn(std::uint8_t endpoint, std::size_t maxLength, InCompletion completion);
    bool hostCancelIn(std::uint64_t ticket);  // false when already completed
    std::size_t hostSendOut(std::uint8_t endpoint, std::span<std::uint8_t const> data);
    int hostClaim(std::uint8_t interface, void const* owner);  // 0 or an errno value
    int hostRelease(std::uint8_t interface, void const* owner);
    void hostReleaseAll(void const* owner);
    std::optional<std::string> hostDriver(std::uint8_t interface) const;
    int hostDetachDriver(std::uint8_t interface);  // 0 or an errno value
    // As the kernel answers the reconnect: 1 when a driver took the
    // interface, 0 when none did, or a negative errno value.
    int hostAttachDriver(std::uint8_t interface);

    std::optional<ControlReply> standardRequest(ControlSetup const& setup) const;
    std::vector<std::uint8_t> stringDescriptor(std::uint8_t index) const;
    InterfaceSpec const* findInterface(std::uint8_t number) const;

    DeviceSpec spec_;
    std::uint8_t address_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::vector<std::uint8_t>> reports_;
    ControlHandler controlHandler_;
    ControlObserver controlObserver_;
    OutHandler outHandler_;
    std::vector<ControlRequest> controlRequests_;
    std::size_t controlRequestCount_ = 0;
    std::map<std::uint8_t, std::deque<std::vector<std::uint8_t>>> inQueues_;
    std::map<std::uint8_t, std::deque<InRequest>> inRequests_;
    std::uint64_t lastTicket_ = 0;
    std::map<std::uint8_t, std::vector<std::vector<std::uint8_t>>> outTransfers_;
    std::map<std::uint8_t, std::size_t> outLimits_;
    std::map<std::uint8_t, void const*> claims_;
    std::map<std::uint8_t, unsigned> claimCounts_;
    std::set<std::uint8_t> boundDrivers_;
    std::set<std::pair<std::uint8_t, std::uint8_t>> stalledRequests_;
    bool holdRequests_ = false;
};

}  // namespace VQ::Kestrel2::Testing
