/*
 * Drives HIDDevice on an emulated USB bus: a test plugs a virtual device built from a DeviceSpec,
 * opens it through connect(), then compares what HIDDevice returns with what the virtual device,
 * the libusb spy or the trace capture recorded. Input reports start in queueIn() and end in a
 * callback on another thread, so tests wait for them with eventually() and lock what the callback
 * shares with them. Output, feature and polled input reports are plain calls whose bytes and setup
 * packets are checked afterwards. The HIDReport test at the end needs no bus.
 */
#include "kestrel2/usb/hid_device.hpp"
#include "kestrel2/usb/libusb_instance.hpp"
#include "kestrel2/usb/testing/libusb_spy.hpp"
#include "kestrel2/usb/testing/trace_capture.hpp"
#include "usb_bus_fixture.hpp"

#include <atomic>
#include <memory>
#include <thread>

namespace VQ::Kestrel2::Testing {
namespace {

// Request types from the USB standard: bit 7 is the direction, 0x20 marks a class request and the
// low bits name an interface as the recipient. The second is the first with the direction bit set,
// 0x21 | 0x80 = 0xA1.
constexpr std::uint8_t kSetReportRequestType = 0x21;
constexpr std::uint8_t kGetReportRequestType = 0xA1;

// What one device's callback saw.
struct Received {
    // Guards both vectors, which the report thread fills while the test thread reads them.
    std::mutex mutex;
    std::vector<HIDReport> reports;
    // One entry per report, at the same index as in `reports`.
    std::vector<std::string> threads;

    // Takes the lock itself, so it can be polled from eventually() while reports still arrive; a
    // caller must not hold the mutex already.
    std::size_t count()
    {
        std::lock_guard lock(mutex);
        return reports.size();
    }
};

class HIDDeviceTest : public USBBusTest {
protected:
    // Picks the device by serial number, so a test can plug several keyboards and open a chosen
    // one. If the serial is missing, the test is marked as failed and an unconnected device is
    // returned instead of null, so callers may dereference the result.
    std::unique_ptr<HIDDevice> connect(std::string const& serial = "A1B2C3")
    {
        auto device = std::make_unique<HIDDevice>();
        for (auto const& handle : enumerate()) {
            USBDeviceInfo info;
            if (USBDevice::getDeviceInfoForOSHandle(handle, info, true) && info.serialNumber == serial) {
                EXPECT_TRUE(device->connect(handle));
                return device;
            }
        }
        ADD_FAILURE() << "no device " << serial;
        return device;
    }

    // The callback keeps a reference to `received`, which therefore has to stay alive for as long
    // as reports can be delivered.
    static void record(HIDDevice& device, Received& received)
    {
        device.setInputReportCallback([&received](HIDReport const& report, Timestamp const&) {
            std::lock_guard lock(received.mutex);
            received.reports.push_back(report);
            received.threads.push_back(threadName());
        });
    }
};

TEST_F(HIDDeviceTest, ClaimsTheHIDInterfaceInPlaceOfItsKernelDriver)
{
    // The USB layer's event thread has asked for its real-time priority
    // (refused, with a trace, to an ordinary user) before anything is traced.
    auto& usb = LibUSB::Instance::instance();
    usb.postEvent([] {});
    ASSERT_TRUE(usb.waitUntilQueueDrained(60'000'000)) << "waited for the USB layer's event thread to start";
    // Capturing starts here, so the final check for an empty trace covers plugging, connecting and
    // disconnecting but not the start of the event thread.
    TraceCapture trace;
    auto virtualDevice = testbed.plug(keyboardSpec());
    EXPECT_TRUE(virtualDevice->isKernelDriverBound(0));
    auto device = connect();
    EXPECT_EQ(device->getType(), eUSBDeviceTypeHID);
    EXPECT_TRUE(virtualDevice->isClaimed(0));
    // Claiming and the kernel driver exclude each other: connecting swaps the driver for the
    // claim, and disconnecting has to undo both, or the system would be left without its driver
    // for the keyboard.
    EXPECT_FALSE(virtualDevice->isKernelDriverBound(0));

    device->disconnect();
    EXPECT_FALSE(virtualDevice->isClaimed(0));
    EXPECT_TRUE(virtualDevice->isKernelDriverBound(0));
    EXPECT_EQ(trace.text(), "");
}

TEST_F(HIDDeviceTest, AKernelDriverThatCannotBeReattachedIsTraced)
{
    auto virtualDevice = testbed.plug(keyboardSpec());
    auto device = connect();
    TraceCapture trace;
    // The device goes before disconnect() runs, so handing the interface back to the kernel driver
    // meets a device that no longer exists. That failure is reported by a trace only; disconnect()
    // still returns.
    testbed.unplug(*virtualDevice);
    device->disconnect();
    EXPECT_TRUE(trace.contains("HIDDevice: libusb_attach_kernel_driver failed")) << trace.text();
}

TEST_F(HIDDeviceTest, DeviceWithoutHIDInterfaceDoesNotConnect)
{
    DeviceSpec spec = keyboardSpec();
    // Replaces all three interfaces of the keyboard by one vendor interface, which leaves
    // connect() nothing to claim as HID.
    spec.interfaces = {vendorInterface(0, kBulkDisplaySubclass, {bulkEndpoint(kBulkOut)})};
    testbed.plug(spec);
    HIDDevice device;
    EXPECT_FALSE(device.connect(onlyHandle()));
    EXPECT_FALSE(device.isConnected());
    EXPECT_FALSE(device.sendOutputReport(HIDReport(2, 1)));
    HIDReport report(2, 1);
    EXPECT_FALSE(device.getFeatureReport(report));
    // Without a connection there is no transfer to start or stop; the test passes if both calls
    // simply return.
    device.startInputReports();
    device.stopInputReports();
}

TEST_F(HIDDeviceTest, InputReportsArriveInOrderOnTheReportThreadOneAtATime)
{
    constexpr int kReports = 40;
    auto firstDevice = testbed.plug(keyboardSpec("1"));
    auto secondDevice = testbed.plug(keyboardSpec("2"));
    auto first = connect("1");
    auto second = connect("2");

    // Counts the callbacks running at this moment across both devices. If one enters before
    // another has left, the increment gives 2 and `overlapped` stays set for the check at the end.
    std::atomic<int> inside = 0;
    std::atomic<bool> overlapped = false;
    Received received[2];
    HIDDevice* devices[2] = {first.get(), second.get()};
    // The index is captured by value because the callbacks run after the loop variable is gone;
    // everything else is shared by reference.
    for (int d = 0; d < 2; ++d)
        devices[d]->setInputReportCallback([&, d](HIDReport const& report, Timestamp const&) {
            if (++inside > 1)
                overlapped = true;
            {
                std::lock_guard lock(received[d].mutex);
                received[d].reports.push_back(report);
                received[d].threads.push_back(threadName());
            }
            // Keeps each callback open for a while, so that delivery on two threads at once would
            // show up as an overlap.
            std::this_thread::sleep_for(200us);
            --inside;
        });
    first->startInputReports();
    second->startInputReports();
    // Both devices send in turn, and the first payload byte carries the sequence number that the
    // order check reads back.
    for (int i = 0; i < kReports; ++i) {
        const auto n = static_cast<std::uint8_t>(i);
        firstDevice->queueIn(kHIDIn, {0x01, n, 0x20});
        secondDevice->queueIn(kHIDIn, {0x02, n, 0x40, 0x41});
    }
    // This has to be an ASSERT: the loops below index up to kReports - 1 and would run past the
    // end of a shorter vector.
    ASSERT_TRUE(eventually([&] { return received[0].count() == kReports && received[1].count() == kReports; }));

    EXPECT_FALSE(overlapped);
    for (int d = 0; d < 2; ++d) {
        std::lock_guard lock(received[d].mutex);
        for (int i = 0; i < kReports; ++i) {
            // byte(0) is the first payload byte, not the report id, so it holds the sequence
            // number.
            EXPECT_EQ(received[d].reports[i].byte(0), i);
            EXPECT_EQ(received[d].threads[i], "HID Report Exec");
        }
    }
    // 01 10 20 arrives as report 1 with two payload bytes.
    EXPECT_EQ(received[0].reports[0].id(), 1);
    EXPECT_EQ(received[0].reports[0].size(), 2u);
    EXPECT_EQ(received[0].reports[0].byte(1), 0x20);
    // 02 00 40 41 is report 2 with the three payload bytes 00 40 41.
    EXPECT_EQ(received[1].reports[0].size(), 3u);
}

TEST_F(HIDDeviceTest, NoReportIsDeliveredAfterTheDestructorReturns)
{
    auto virtualDevice = testbed.plug(keyboardSpec());
    auto device = connect();
    std::atomic<int> delivered = 0;
    std::atomic<bool> destroyed = false;
    std::atomic<bool> lateDelivery = false;
    // Each callback takes at least 2 ms, so 200 reports delivered one at a time need 400 ms or
    // more. That leaves plenty still queued when the device is destroyed.
    device->setInputReportCallback([&](HIDReport const&, Timestamp const&) {
        if (destroyed)
            lateDelivery = true;
        ++delivered;
        std::this_thread::sleep_for(2ms);
    });
    device->startInputReports();
    for (int i = 0; i < 200; ++i)
        virtualDevice->queueIn(kHIDIn, {0x01, static_cast<std::uint8_t>(i)});
    ASSERT_TRUE(eventually([&] { return delivered > 0; }));

    // The destructor has to wait for a callback that is still running. `destroyed` is set after it
    // returns, so a callback that sees the flag started too late, while one that was merely left
    // running would raise `delivered` after the count is taken.
    device.reset();
    destroyed = true;
    const int atDestruction = delivered;
    // Long enough for some 25 more callbacks, had the queue gone on being served.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(delivered, atDestruction);
    EXPECT_FALSE(lateDelivery);
    EXPECT_LT(atDestruction, 200);  // the rest were dropped, not delivered
}

TEST_F(HIDDeviceTest, StartingTwiceSubmitsOneTransferAndStoppingEndsIt)
{
    auto virtualDevice = testbed.plug(keyboardSpec());
    auto device = connect();
    device->stopInputReports();  // nothing to stop
    device->startInputReports();
    device->startInputReports();
    ASSERT_TRUE(virtualDevice->waitForPendingIn(kHIDIn, 1, 5s));
    // The first transfer is already pending; the pause gives a second one time to appear before
    // the count is checked.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(virtualDevice->pendingIn(kHIDIn), 1u);
    device->stopInputReports();
    // Checked without waiting, because stopInputReports() has to return with the transfer already
    // ended.
    EXPECT_EQ(virtualDevice->pendingIn(kHIDIn), 0u);

    Received received;
    record(*device, received);
    device->startInputReports();  // starts afresh
    virtualDevice->queueIn(kHIDIn, {0x03, 0x01});
    EXPECT_TRUE(eventually([&] { return received.count() == 1; }));
}

TEST_F(HIDDeviceTest, InputReportsAreReceivedIntoAtMost256Bytes)
{
    DeviceSpec spec = keyboardSpec();
    spec.interfaces[0] = hidInterface(0, {interruptEndpoint(kHIDIn, 512)});
    auto virtualDevice = testbed.plug(spec);
    auto device = connect();
    Received received;
    record(*device, received);
    device->startInputReports();
    virtualDevice->queueIn(kHIDIn, std::vector<std::uint8_t>(300, 0x07));
    ASSERT_TRUE(eventually([&] { return received.count() == 1; }));
    // 300 bytes are queued and 256 arrive. byteCount() includes the id, so the report is id 07
    // with 255 payload bytes.
    EXPECT_EQ(received.reports[0].byteCount(), 256u);
}

TEST_F(HIDDeviceTest, UnpluggingEndsTheStream)
{
    auto virtualDevice = testbed.plug(keyboardSpec());
    auto device = connect();
    device->startInputReports();
    // Makes sure that a transfer is in flight when the device goes; otherwise the unplugging could
    // come before the submission and test something else.
    ASSERT_TRUE(virtualDevice->waitForPendingIn(kHIDIn, 1, 5s));
    TraceCapture trace;
    testbed.unplug(*virtualDevice);
    device->stopInputReports();  // returns: the transfer ended with "no device"
    EXPECT_FALSE(device->sendOutputReport(HIDReport(2, 1)));
    EXPECT_TRUE(trace.contains("HIDDevice: libusb_interrupt_transfer failed")) << trace.text();
}

TEST_F(HIDDeviceTest, OutputReportsGoToTheInterruptOutEndpoint)
{
    auto virtualDevice = testbed.plug(keyboardSpec());
    auto device = connect();
    HIDReport numbered(3, 0x05);
    HIDReport unnumbered(3, 0);
    // Both reports get the payload 1, 2, 3, so the bytes on the wire differ by nothing but the id.
    for (HIDReport* report : {&numbered, &unnumbered})
        for (std::uint32_t i = 0; i < 3; ++i)
            report->setByte(i, static_cast<std::uint8_t>(i + 1));
    EXPECT_TRUE(device->sendOutputReport(numbered));
    EXPECT_TRUE(device->sendOutputReport(unnumbered));

    // Id 0 stands for a report without a number, and its id byte is not sent: three payload bytes
    // go out as four bytes with id 5 but as three with id 0.
    EXPECT_EQ(virtualDevice->outTransfers(kHIDOut),
              (std::vector<std::vector<std::uint8_t>>{{0x05, 1, 2, 3}, {1, 2, 3}}));
    const auto calls = LibUSBSpy::interruptCalls();
    ASSERT_EQ(calls.size(), 2u);
    for (auto const& call : calls) {
        EXPECT_EQ(call.endpoint, kHIDOut);
        EXPECT_EQ(call.timeoutMs, 100u);
    }
    // With an OUT endpoint present, no SET_REPORT request may be used.
    EXPECT_TRUE(virtualDevice->controlRequests().empty());
}

TEST_F(HIDDeviceTest, OutputReportsWithoutAnOutEndpointAreSetReportRequests)
{
    DeviceSpec spec = keyboardSpec();
    // The HID interface is number 1 here, so the index in the requests below shows that the
    // claimed interface's number is used and not a fixed 0.
    spec.interfaces = {vendorInterface(0, kBulkDisplaySubclass, {bulkEndpoint(kBulkOut)}),
                       hidInterface(1, {interruptEndpoint(kHIDIn)})};
    auto virtualDevice = testbed.plug(spec);
    auto device = connect();
    HIDReport numbered(2, 0x07);
    numbered.setByte(0, 0xAA);
    EXPECT_TRUE(device->sendOutputReport(numbered));
    HIDReport unnumbered(2, 0);
    unnumbered.setByte(1, 0xBB);
    EXPECT_TRUE(device->sendOutputReport(unnumbered));

    const auto requests = virtualDevice->controlRequests();
    ASSERT_EQ(requests.size(), 2u);
    // The value field holds the report type in its high byte, 2 for output, and the id in its low
    // byte: 0x0207 is output report 7. The length 3 is the id and two payload bytes.
    EXPECT_EQ(requests[0].setup, (ControlSetup{kSetReportRequestType, 9, 0x0207, 1, 3}));
    EXPECT_EQ(requests[0].data, (std::vector<std::uint8_t>{0x07, 0xAA, 0}));
    EXPECT_EQ(requests[1].setup, (ControlSetup{kSetReportRequestType, 9, 0x0200, 1, 2}));
    // The leading 0 is payload byte 0, which was left unset, and not the id: an unnumbered report
    // is sent without one here too, hence the length 2.
    EXPECT_EQ(requests[1].data, (std::vector<std::uint8_t>{0, 0xBB}));
    const auto calls = LibUSBSpy::controlCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.back().timeoutMs, 100u);
}

TEST_F(HIDDeviceTest, FeatureAndInputReportsUseTheHIDClassRequests)
{
    auto virtualDevice = testbed.plug(keyboardSpec());
    auto device = connect();

    HIDReport feature(3, 0x10);
    feature.setByte(2, 0x33);
    EXPECT_TRUE(device->sendFeatureReport(feature));
    EXPECT_EQ(virtualDevice->report(VirtualUSBDevice::kFeatureReport, 0x10),
              (std::vector<std::uint8_t>{0x10, 0, 0, 0x33}));

    virtualDevice->setReport(VirtualUSBDevice::kFeatureReport, 0x20, {0x20, 1, 2});
    // Room for 8 payload bytes, so 9 are asked for with the id. The device answers with 3, and the
    // report shrinks to match.
    HIDReport read(8, 0x20);
    ASSERT_TRUE(device->getFeatureReport(read));
    EXPECT_EQ(read.bytes(), (std::vector<std::uint8_t>{0x20, 1, 2}));  // cut to what the device sent

    // The device sends an unnumbered report without an id byte. The request asks for 4 bytes, not
    // 5, and the data is stored behind the report's own id 0.
    virtualDevice->setReport(VirtualUSBDevice::kInputReport, 0, {5, 6});
    HIDReport unnumbered(4, 0);
    ASSERT_TRUE(device->getInputReport(unnumbered));
    EXPECT_EQ(unnumbered.bytes(), (std::vector<std::uint8_t>{0, 5, 6}));

    const auto requests = virtualDevice->controlRequests();
    ASSERT_EQ(requests.size(), 3u);
    // Type 3 is a feature report and type 1 an input report: 0x0310 is feature report 0x10, and
    // 0x0100 is the unnumbered input report.
    EXPECT_EQ(requests[0].setup, (ControlSetup{kSetReportRequestType, 9, 0x0310, 0, 4}));
    EXPECT_EQ(requests[1].setup, (ControlSetup{kGetReportRequestType, 1, 0x0320, 0, 9}));
    EXPECT_EQ(requests[2].setup, (ControlSetup{kGetReportRequestType, 1, 0x0100, 0, 4}));
    for (auto const& call : LibUSBSpy::controlCalls()) {
        // These two bits hold the request's type, and 0x20 is the class type: 0xA1 & 0x60 = 0x20.
        // Standard requests in the log are passed over, since the 100 ms limit is claimed for
        // report requests alone.
        if ((call.requestType & 0x60) == 0x20) {
            EXPECT_EQ(call.timeoutMs, 100u);
        }
    }
}

TEST_F(HIDDeviceTest, FailedReportTransfersReturnFalseWithTheirTraces)
{
    auto virtualDevice = testbed.plug(keyboardSpec());
    auto device = connect();
    TraceCapture trace;

    // The report has 6 bytes, the id and 5 of payload, of which the endpoint takes 3. A short
    // transfer counts as a failure, and the trace ends with the number of bytes that got through.
    virtualDevice->limitOutTransfers(kHIDOut, 3);
    EXPECT_FALSE(device->sendOutputReport(HIDReport(5, 1)));
    EXPECT_TRUE(trace.contains("HIDDevice: libusb_interrupt_transfer failed to send all data (0x")) << trace.text();
    EXPECT_TRUE(trace.contains(", 3)\n")) << trace.text();

    // No report was set for this id. A stall reaches the host as LIBUSB_ERROR_PIPE.
    HIDReport missing(2, 0x30);
    EXPECT_FALSE(device->getInputReport(missing));  // the device stalls it
    EXPECT_TRUE(trace.contains("HIDDevice: libusb_control_transfer failed 0x")) << trace.text();
    EXPECT_TRUE(trace.contains("(LIBUSB_ERROR_PIPE)\n\n")) << trace.text();

    virtualDevice->stallRequests(kSetReportRequestType, 9);
    // One capture spans all three failures; this check still proves its own call, because the text
    // names sendFeatureReport.
    EXPECT_FALSE(device->sendFeatureReport(HIDReport(2, 0x40)));
    EXPECT_TRUE(trace.contains("HIDDevice: sendFeatureReport failed (LIBUSB_ERROR_PIPE)\n\n")) << trace.text();
}

TEST(HIDReportTest, HoldsTheIdAndThePayload)
{
    // The first argument counts payload bytes without the id: 10 of them make 11 bytes in total.
    const HIDReport report(10, 0xF8);
    EXPECT_EQ(report.byteCount(), 11u);
    EXPECT_EQ(report.id(), 0xF8);
    EXPECT_EQ(report.size(), 10u);
    EXPECT_EQ(report.bytes(), (std::vector<std::uint8_t>{0xF8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Indexes count the payload, so 10 is one past the end although the report holds 11 bytes.
    EXPECT_THROW(report.byte(10), std::out_of_range);

    HIDReport resized = report;
    resized.setByte(0, 9);
    // Resizing sets the payload size and leaves the id in place. Growing again fills with zeros.
    resized.resize(1);
    EXPECT_EQ(resized.bytes(), (std::vector<std::uint8_t>{0xF8, 9}));
    resized.resize(3);
    EXPECT_EQ(resized.bytes(), (std::vector<std::uint8_t>{0xF8, 9, 0, 0}));
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
