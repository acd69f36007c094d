/*
 * Checks report dispatch, default answers, configuration reports and the connect sequence of the
 * controller device. Tracing handlers and the event callback append to one shared text log, so a
 * single expected list proves the order across both. The dispatch tests call handleInputReport
 * directly; the tests that need a connection plug a virtual controller into the testbed and let a
 * device factory connect it.
 */
#include "kestrel2/device/controller_device.hpp"
#include "kestrel2/hid/control_handlers.hpp"
#include "kestrel2/usb/testing/usb_testbed.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace VQ::Kestrel2::Testing {
namespace {

using ::testing::ElementsAre;

// Records what it is asked to do, as text.
class TracingHandler : public ControlHandler {
public:
    // Built without a callback; the device supplies one when the handler is registered, and that
    // is how send() reaches the log.
    TracingHandler(std::string name, std::vector<std::string>& log) : ControlHandler(nullptr), name_(std::move(name)), log_(log) {}
    void reset() override { log_.push_back(name_ + " reset"); }
    void onReportBegin() override { log_.push_back(name_ + " begin"); }
    void process(std::uint8_t const*, std::size_t length, unsigned offset) override
    {
        // Text such as 'first process 6@0' means 6 payload bytes at offset 0.
        log_.push_back(name_ + " process " + std::to_string(length) + "@" + std::to_string(offset));
        // Uses the offset as the button id, so the logged event tells which handler sent it.
        send(DeviceEvent::button(offset, true));
    }
    void onReportEnd() override { log_.push_back(name_ + " end"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

std::string describe(DeviceEvent const& event)
{
    switch (event.type) {
    case DeviceEvent::TransactionBegin: return "TransactionBegin " + std::to_string(event.id);
    case DeviceEvent::TransactionEnd: return "TransactionEnd " + std::to_string(event.id);
    case DeviceEvent::HIDReport: return "HIDReport";
    // Gives the type as a number: a button event logs as 'event 3 0', with type 3 and id 0.
    default: return "event " + std::to_string(event.type) + " " + std::to_string(event.id);
    }
}

class ControllerDeviceTest : public ::testing::Test {
protected:
    std::unique_ptr<ControllerDevice> makeDevice()
    {
        ControllerDevice::HandlerMap handlers;
        // The offsets 0 and 4 decide which handlers a short report still reaches.
        handlers[5] = {{0, std::make_shared<TracingHandler>("first", log)},
                       {4, std::make_shared<TracingHandler>("second", log)}};
        return std::make_unique<ControllerDevice>(ControllerUIConfig{}, std::move(handlers),
                                                  [this](DeviceEvent const& e) { log.push_back(describe(e)); });
    }

    // A controller with one HID interface.
    std::shared_ptr<VirtualUSBDevice> plugController(std::string serial)
    {
        DeviceSpec spec;
        spec.vendorId = 0x3A55;
        spec.serialNumber = std::move(serial);
        // Bit 7 of an endpoint address marks the IN direction, so 0x81 carries input reports and
        // 0x02 output reports.
        spec.interfaces = {hidInterface(0, {interruptEndpoint(0x81), interruptEndpoint(0x02)})};
        return testbed.plug(spec);
    }

    static void connectToPlugged(ControllerDevice& device)
    {
        USBDeviceFactory factory;
        // Captures the device by reference while the factory is local, so the connection has to be
        // made before this function returns; the tests check isConnected right after it.
        factory.setCallbacks([&](USBDeviceOSHandle const& handle, USBDeviceFilter const&) { device.connect(handle); },
                             nullptr);
        factory.initWithDeviceFilter(USBDeviceFilter(), false);
    }

    USBTestbed testbed;
    std::vector<std::string> log;
};

TEST_F(ControllerDeviceTest, DispatchesAReportThroughItsHandlersInOrder)
{
    auto device = makeDevice();
    // The leading 5 is the report id; the remaining six bytes are the payload.
    device->handleInputReport(HIDReport(std::vector<std::uint8_t>{5, 1, 2, 3, 4, 5, 6}));
    EXPECT_THAT(log, ElementsAre("TransactionBegin 5", "HIDReport", "first begin", "first process 6@0", "event 3 0",
                                 "first end", "second begin", "second process 6@4", "event 3 4", "second end",
                                 "TransactionEnd 5"));
}

TEST_F(ControllerDeviceTest, SkipsAHandlerBeyondAShortPayloadAndUnknownIds)
{
    auto device = makeDevice();
    // Four payload bytes are offsets 0 to 3, so the second handler at offset 4 gets no call at
    // all.
    device->handleInputReport(HIDReport(std::vector<std::uint8_t>{5, 1, 2, 3, 4}));
    EXPECT_THAT(log, ElementsAre("TransactionBegin 5", "HIDReport", "first begin", "first process 4@0", "event 3 0",
                                 "first end", "TransactionEnd 5"));
    log.clear();
    device->handleInputReport(HIDReport(std::vector<std::uint8_t>{9, 1}));
    EXPECT_THAT(log, ElementsAre("TransactionBegin 9", "HIDReport", "TransactionEnd 9"));
}

TEST_F(ControllerDeviceTest, DefaultsOfTheDeviceSide)
{
    auto device = makeDevice();
    // 0x46557372 is 'FUsr' in ASCII. The value 0 is accepted without a write.
    EXPECT_TRUE(device->setParameter(0x46557372u, 0u));
    EXPECT_FALSE(device->setParameter(0x41424344u, 1u));
    std::uint32_t version = 7;
    EXPECT_FALSE(device->getFirmwareVersion(version));
    EXPECT_EQ(version, 7u);
    std::int32_t factory = 5;
    EXPECT_TRUE(device->getFactoryValue(factory));
    EXPECT_EQ(factory, 0);
    device->reset();
    EXPECT_THAT(log, ElementsAre("first reset", "second reset"));
}

TEST_F(ControllerDeviceTest, ConfigurationCommandBytes)
{
    auto virtualDevice = plugController("S1");
    auto device = makeDevice();
    connectToPlugged(*device);
    ASSERT_TRUE(device->isConnected());
    EXPECT_THAT(log, ElementsAre("first reset", "second reset"));  // postConnect

    EXPECT_TRUE(device->sendConfigCommand(16, 2, 0));
    EXPECT_TRUE(device->sendConfigCommand(16, 2, 1));
    EXPECT_FALSE(device->sendConfigCommand(4, 2, 1));
    // Waits up to five seconds for both accepted commands; the refused one must add no transfer,
    // which the count of 2 then confirms.
    ASSERT_TRUE(virtualDevice->waitForOutTransfers(0x02, 2, std::chrono::milliseconds(5000)));
    auto transfers = virtualDevice->outTransfers(0x02);
    ASSERT_EQ(transfers.size(), 2u);
    // One report id byte and 32 payload bytes make 33; those not set by the command stay zero.
    std::vector<std::uint8_t> expected(33, 0);
    expected[0] = 0xF4;
    expected[1] = 0x14;
    expected[2] = 2;
    EXPECT_EQ(transfers[0], expected);
    expected[1] = 0x10;
    expected[3] = 1;
    EXPECT_EQ(transfers[1], expected);
    std::string serial;
    EXPECT_TRUE(device->getSerialNumber(serial));
    EXPECT_EQ(serial, "S1");
    device->disconnect();
}

// Records the steps of the connect sequence, each reaching the device.
class SequenceDevice : public ControllerDevice {
public:
    explicit SequenceDevice(std::vector<std::string>& log) : ControllerDevice(ControllerUIConfig{}, {}, nullptr), log_(log)
    {
    }
    // Disconnects while this class still exists. In the base destructor virtual calls no longer
    // reach these overrides and log_ is already gone.
    ~SequenceDevice() override { disconnect(); }

    void reset() override { log_.push_back("reset"); }
    void readUserData() override { log_.push_back("readUserData"); }
    void startInputReports() override
    {
        log_.push_back("startInputReports");
        // Starts the real reports as well; the pending read that the test waits for at the end
        // comes from here.
        ControllerDevice::startInputReports();
    }
    void requestInputState() override
    {
        HIDReport report(3, 1);
        // The log entry shows whether the device answered, which proves that a request gets
        // through at this point of the sequence.
        log_.push_back(getInputReport(report) ? "requestInputState answered" : "requestInputState");
    }

private:
    std::vector<std::string>& log_;
};

TEST_F(ControllerDeviceTest, ConnectResetsReadsUserDataStartsReportsThenAsksForTheState)
{
    auto virtualDevice = plugController("S2");
    virtualDevice->setReport(VirtualUSBDevice::kInputReport, 1, {1, 2, 3, 4});
    SequenceDevice device(log);
    connectToPlugged(device);
    ASSERT_TRUE(device.isConnected());
    EXPECT_THAT(log, ElementsAre("reset", "readUserData", "startInputReports", "requestInputState answered"));
    EXPECT_TRUE(virtualDevice->waitForPendingIn(0x81, 1, std::chrono::milliseconds(5000)));
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
