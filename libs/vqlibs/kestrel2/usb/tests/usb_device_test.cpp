/*
 * Tests USBDevice, DFUDevice and the descriptor walker. The device tests plug an emulated
 * keyboard, connect through a handle from the enumeration, and compare identity, control transfers
 * and the configuration descriptor with what the virtual device holds. The DFU tests replace the
 * interfaces of the keyboard and check what DFUDevice derives from them. The tests at the end need
 * no bus and hand raw descriptor bytes to getNext() and DFUDevice::findInterface(), mostly
 * malformed ones.
 */
#include "kestrel2/usb/dfu_device.hpp"
#include "kestrel2/usb/testing/libusb_spy.hpp"
#include "kestrel2/usb/usb_descriptor.hpp"
#include "kestrel2/usb/usb_device.hpp"
#include "usb_bus_fixture.hpp"

#include <libusb.h>

#include <algorithm>
#include <memory>

namespace VQ::Kestrel2::Testing {
namespace {

// Vendor requests to the device itself; the top bit is the direction, set for device to host.
constexpr std::uint8_t kVendorIn = 0xC0;
constexpr std::uint8_t kVendorOut = 0x40;

class USBDeviceTest : public USBBusTest {};

TEST_F(USBDeviceTest, ConnectsAndReadsTheIdentityFromTheCache)
{
    testbed.plug(keyboardSpec());
    USBDevice device;
    // An empty handle is refused and leaves the device unconnected.
    EXPECT_FALSE(device.connect(USBDeviceOSHandle()));
    EXPECT_FALSE(device.isConnected());

    ASSERT_TRUE(device.connect(onlyHandle()));
    EXPECT_TRUE(device.isConnected());
    EXPECT_EQ(device.getType(), eUSBDeviceTypeUSB);
    EXPECT_EQ(device.getUSBDeviceInfo().serialNumber, "A1B2C3");
    EXPECT_EQ(device.getUSBDeviceInfo().version, 0x0123);

    device.disconnect();
    EXPECT_FALSE(device.isConnected());
    // Disconnecting also gives up the handle, while the identity read earlier stays available.
    EXPECT_FALSE(device.getOSHandle());
    EXPECT_EQ(device.getUSBDeviceInfo().product, "K49 MK3");  // kept after disconnect
}

TEST_F(USBDeviceTest, ControlTransfersReturnTheLibUSBStatus)
{
    auto virtualDevice = testbed.plug(keyboardSpec());
    // Answers by request code. Other requests get an empty optional, among them 0x12 and 0x13,
    // which are set to stall below.
    virtualDevice->setControlHandler([](ControlSetup const& setup, std::span<std::uint8_t const>) {
        if (setup.request == 0x10)
            return std::optional(ControlReply::withData({1, 2, 3, 4, 5, 6, 7, 8}));
        if (setup.request == 0x11)
            return std::optional(ControlReply::withData({9, 9}));  // fewer bytes than asked
        if (setup.request == 0x14)
            return std::optional(ControlReply::withData({}));
        return std::optional<ControlReply>();
    });
    virtualDevice->stallRequests(kVendorIn, 0x12);
    virtualDevice->stallRequests(kVendorOut, 0x13);

    USBDevice device;
    std::uint8_t buffer[8] = {};
    // Value and index differ in each byte, so swapped fields or swapped bytes would show in the
    // logged setup packet. The last member receives the number of bytes moved.
    USBDevice::Request request{kVendorIn, 0x10, 0x0102, 0x0304, sizeof buffer, buffer, 0};
    // Without a connection the call returns a status of its own and not a libusb error.
    EXPECT_EQ(device.controlTransfer(request, 0), USBDevice::kStatusNotConnected);

    ASSERT_TRUE(device.connect(onlyHandle()));
    EXPECT_EQ(device.controlTransfer(request, 0), 0);
    EXPECT_EQ(request.transferred, 8u);
    EXPECT_EQ(buffer[7], 8);
    const auto logged = virtualDevice->controlRequests();
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back().setup, (ControlSetup{kVendorIn, 0x10, 0x0102, 0x0304, 8}));

    request.bRequest = 0x11;
    // A short answer is a success, so callers have to look at `transferred`: 2 bytes came although
    // 8 were asked for.
    EXPECT_EQ(device.controlTransfer(request, 0), 0);
    EXPECT_EQ(request.transferred, 2u);

    request.bRequest = 0x12;
    // A marker value that shows whether a failed transfer writes the count.
    request.transferred = 77;
    EXPECT_EQ(device.controlTransfer(request, 0), LIBUSB_ERROR_PIPE);
    EXPECT_EQ(request.transferred, 77u);  // unchanged after a failure

    std::uint8_t payload[3] = {7, 8, 9};
    USBDevice::Request out{kVendorOut, 0x14, 0, 1, sizeof payload, payload, 0};
    EXPECT_EQ(device.controlTransfer(out, 0), 0);
    EXPECT_EQ(virtualDevice->controlRequests().back().data, (std::vector<std::uint8_t>{7, 8, 9}));
    out.bRequest = 0x13;
    EXPECT_EQ(device.controlTransfer(out, 0), LIBUSB_ERROR_PIPE);
}

TEST_F(USBDeviceTest, ControlTransferTimesOut)
{
    auto virtualDevice = testbed.plug(keyboardSpec());
    USBDevice device;
    ASSERT_TRUE(device.connect(onlyHandle()));
    // Set after connecting, so that just the transfers below go unanswered.
    virtualDevice->holdRequests(true);
    std::uint8_t buffer[4];
    USBDevice::Request request{kVendorIn, 0x20, 0, 0, sizeof buffer, buffer, 0};
    EXPECT_EQ(device.controlTransfer(request, 50), LIBUSB_ERROR_TIMEOUT);
    EXPECT_EQ(device.controlTransfer(request, 0), LIBUSB_ERROR_TIMEOUT);
    const auto calls = LibUSBSpy::controlCalls();
    ASSERT_GE(calls.size(), 2u);
    // The last two calls are counted from the end, because the log may also hold transfers made
    // before them.
    EXPECT_EQ(calls[calls.size() - 2].timeoutMs, 50u);
    EXPECT_EQ(calls.back().timeoutMs, 500u);  // 0 means 500 ms
}

TEST_F(USBDeviceTest, StatusTexts)
{
    // Negative numbers are libusb error codes. -13 lies between the known -12 and -99, and 1 is no
    // error code at all; both must give "unknown" and not a neighbour's text.
    const std::pair<USBDevice::Status, char const*> cases[] = {
        {0, "success"},
        {USBDevice::kStatusNotConnected, "device not connected"},
        {-1, "Input/output error"},
        {-3, "Access denied"},
        {-7, "Operation timed out"},
        {-9, "Pipe error"},
        {-12, "Operation not supported"},
        {-99, "Other error"},
        {-13, "unknown"},
        {1, "unknown"},
    };
    for (auto const& [status, text] : cases)
        EXPECT_STREQ(USBDevice::statusAsString(status), text) << status;
}

TEST_F(USBDeviceTest, ConfigurationDescriptorIsTheOneTheDeviceSent)
{
    auto first = testbed.plug(keyboardSpec("1"));
    DeviceSpec otherSpec = keyboardSpec("2");
    // Without its last interface the second keyboard has a different configuration, so bytes taken
    // from the wrong device would not compare equal.
    otherSpec.interfaces.pop_back();
    auto second = testbed.plug(otherSpec);

    USBDevice device;
    // Starts at 99 to show that a failed call resets the size to 0.
    std::uint32_t size = 99;
    EXPECT_EQ(device.getConfigurationDescriptor(size), nullptr);
    EXPECT_EQ(size, 0u);

    auto handles = enumerate();
    ASSERT_EQ(handles.size(), 2u);
    USBDeviceInfo info;
    ASSERT_TRUE(USBDevice::getDeviceInfoForOSHandle(handles[0], info, true));
    // The order of enumeration is not relied on: the handles are swapped if needed, so that each
    // is paired with its own virtual device.
    if (info.serialNumber != "1")
        std::swap(handles[0], handles[1]);

    for (auto const& [handle, virtualDevice] : {std::pair{handles[0], first}, std::pair{handles[1], second}}) {
        ASSERT_TRUE(device.connect(handle));
        std::uint8_t const* bytes = device.getConfigurationDescriptor(size);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + size), virtualDevice->configurationDescriptor());
        // The second call returns the same pointer. As one USBDevice object serves both keyboards
        // in turn, the stored descriptor must also be replaced when another device is connected.
        EXPECT_EQ(device.getConfigurationDescriptor(size), bytes);  // built once per device
        device.disconnect();
    }
}

// DFU information

struct DFUCase {
    std::vector<InterfaceSpec> interfaces;
    // Mode 0 stands for a device without a usable DFU interface, 1 for run-time mode and 2 for DFU
    // mode.
    std::uint8_t mode, attributes;
    std::uint16_t detachTimeout, transferSize;
    std::uint8_t interfaceNumber;
};

class DFUDeviceTest : public USBBusTest {
protected:
    // Plugs a keyboard with the interfaces of the case and checks each value DFUDevice reports.
    // Without a DFU interface connect() returns false and yet leaves the device connected, so the
    // result and the connection are checked separately.
    void expectInfo(DFUCase const& c)
    {
        DeviceSpec spec = keyboardSpec();
        spec.interfaces = c.interfaces;
        auto virtualDevice = testbed.plug(spec);
        DFUDevice device;
        // Connected, but a DFU device only with a DFU interface.
        EXPECT_EQ(device.connect(onlyHandle(USBDeviceFilter(eUSBDeviceTypeUSB, "", nullptr, 0, 0))), c.mode != 0);
        ASSERT_TRUE(device.isConnected());
        // No case expects a 9, so a value that getDFUInfo() fails to write is noticed, also where
        // it returns false and has to set zeros.
        std::uint8_t mode = 9, attributes = 9;
        std::uint16_t detachTimeout = 9, transferSize = 9;
        EXPECT_EQ(device.getDFUInfo(mode, attributes, detachTimeout, transferSize), c.mode != 0);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(attributes, c.attributes);
        EXPECT_EQ(detachTimeout, c.detachTimeout);
        EXPECT_EQ(transferSize, c.transferSize);
        EXPECT_EQ(device.getInterfaceNumber(), c.interfaceNumber);
        // Holds for each case, including the one where getDFUInfo() returns false.
        EXPECT_TRUE(device.queryDFUInfo());
    }
};

// Two-byte fields are stored low byte first: FF 00 is the detach timeout 255, and 00 04 the
// transfer size 0x0400 = 1024.
const std::vector<std::uint8_t> kFunctional = {9, 0x21, 0x0B, 0xFF, 0x00, 0x00, 0x04, 0x10, 0x01};

TEST_F(DFUDeviceTest, RunTimeInterfaceOfTheKeyboard)
{
    // The DFU interface comes third, so the search has to pass the HID and the vendor interface
    // and report number 2.
    expectInfo({keyboardSpec().interfaces, 1, 0x0B, 255, 1024, 2});
}

TEST_F(DFUDeviceTest, ProtocolZeroAtInterfaceZeroIsDFUMode)
{
    // Protocol 0 does not tell the mode, so the interface number decides: 0 means DFU mode. The
    // next test has the same descriptor at interface 3 and expects run-time mode.
    expectInfo({{dfuInterface(0, 0, kFunctional)}, 2, 0x0B, 255, 1024, 0});
}

TEST_F(DFUDeviceTest, ProtocolZeroAtInterfaceThreeIsRunTimeMode)
{
    expectInfo({{hidInterface(0, {interruptEndpoint(kHIDIn)}), dfuInterface(3, 0, kFunctional)}, 1, 0x0B, 255, 1024, 3});
}

TEST_F(DFUDeviceTest, ProtocolTwoIsDFUMode)
{
    // A functional descriptor of 7 bytes, two shorter than the others, is accepted as well. 10 27
    // is 0x2710 = 10000, and 00 08 is 0x0800 = 2048.
    expectInfo({{dfuInterface(0, 2, {7, 0x21, 0x0D, 0x10, 0x27, 0x00, 0x08})}, 2, 0x0D, 10000, 2048, 0});
}

TEST_F(DFUDeviceTest, DeviceWithoutDFUInterface)
{
    expectInfo({{hidInterface(0, {interruptEndpoint(kHIDIn)})}, 0, 0, 0, 0, 0});
}

TEST_F(DFUDeviceTest, InterfaceWithoutFunctionalDescriptorIsSkipped)
{
    // Gives the first DFU interface an endpoint but no functional descriptor. The search must not
    // stop there but go on to interface 1.
    InterfaceSpec withoutFunctional = dfuInterface(0, 1, {});
    withoutFunctional.endpoints = {interruptEndpoint(0x85)};
    expectInfo({{withoutFunctional, dfuInterface(1, 1, kFunctional)}, 1, 0x0B, 255, 1024, 1});
}

// Descriptor walker

using USB::DescriptorHeader;
using USB::Descriptor::getNext;

// Points into the vector, which has to outlive the result. Tests also use it to name the position
// they expect.
DescriptorHeader const* at(std::vector<std::uint8_t> const& bytes, std::size_t offset = 0)
{
    return reinterpret_cast<DescriptorHeader const*>(bytes.data() + offset);
}

TEST(DescriptorWalkerTest, StepsThroughABuffer)
{
    // A descriptor of 9 bytes followed by one of 4. After the step `remaining` counts from the
    // returned descriptor: 13 - 9 = 4.
    const std::vector<std::uint8_t> bytes = {9, 2, 0, 0, 0, 0, 0, 0, 0, 4, 0x24, 1, 2};
    unsigned remaining = static_cast<unsigned>(bytes.size());
    testing::internal::CaptureStdout();
    DescriptorHeader const* next = getNext(at(bytes), remaining);
    EXPECT_EQ(next, at(bytes, 9));
    EXPECT_EQ(remaining, 4u);
    EXPECT_EQ(getNext(next, remaining), nullptr);  // the buffer ends exactly after it
    EXPECT_EQ(getNext(nullptr, remaining), nullptr);
    // Reaching the exact end and starting from null are normal ends of a walk, so neither may
    // print a message.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(DescriptorWalkerTest, ReportsMalformedLengthsOnStandardOutput)
{
    const std::vector<std::uint8_t> bytes = {9, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        std::vector<std::uint8_t> buffer;
        unsigned remaining;
        char const* message;
        unsigned remainingAfter;
    };
    // The first two cases have a bad current descriptor, and `remaining` is left alone. In the
    // last two the next one is bad, and `remaining` becomes 0: with 5 bytes, 3 are stepped over, 2
    // are left and the next claims 9. A length of 1 would fit, but is refused as well.
    const Case cases[] = {
        {bytes, 3, "invalid descriptor size: pStart->bLength = 9, uRemainingSize = 3\n", 3},
        {{0, 4, 0, 0}, 4, "invalid descriptor size: pStart->bLength = 0, uRemainingSize = 4\n", 4},
        {{3, 4, 0, 9, 5}, 5, "invalid descriptor size: pNext->bLength = 9, uRemainingSize = 2\n", 0},
        {{3, 4, 0, 1}, 4, "invalid descriptor size: pNext->bLength = 1, uRemainingSize = 1\n", 0},
    };
    for (auto const& c : cases) {
        unsigned remaining = c.remaining;
        testing::internal::CaptureStdout();
        EXPECT_EQ(getNext(at(c.buffer), remaining), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_EQ(remaining, c.remainingAfter);
    }
    // A next descriptor of length 0 is returned; the call on it reports it.
    const std::vector<std::uint8_t> zero = {2, 4, 0, 5};
    unsigned remaining = 4;
    DescriptorHeader const* next = getNext(at(zero), remaining);
    // The first descriptor has 2 bytes, which leaves 2 of the 4; that is the remaining size in the
    // message below.
    ASSERT_EQ(next, at(zero, 2));
    testing::internal::CaptureStdout();
    EXPECT_EQ(getNext(next, remaining), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "invalid descriptor size: pStart->bLength = 0, uRemainingSize = 2\n");
}

// Configurations cut short: the walk reads nothing beyond the bytes it got
// (each case sits in a buffer of exactly its size).
TEST(DescriptorWalkerTest, TheDFUWalkStaysInsideTheConfiguration)
{
    const std::vector<std::vector<std::uint8_t>> cases = {
        {9, 4, 0x3B, 0},                                   // an interface claiming 9 bytes, 4 there
        {9, 4, 0, 0, 0, 0xFE, 1, 1, 0, 9, 0x21, 0x0B},     // a functional descriptor cut short
        {9, 4, 0, 0, 0, 0xFE, 1, 1, 0, 9, 0x21, 0x0B, 0},  // and one byte more
        {4, 4, 0, 0},                                      // too short for an interface
    };
    testing::internal::CaptureStdout();
    for (auto const& bytes : cases) {
        // The array ends right after the last byte, with no spare room that could hide a read past
        // the end from a memory checker.
        const auto copy = std::make_unique<std::uint8_t[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), copy.get());
        EXPECT_FALSE(DFUDevice::findInterface(copy.get(), std::uint32_t(bytes.size())));
    }
    // Ends the capture and drops the text: what the walk prints about these cases is not part of
    // the check.
    testing::internal::GetCapturedStdout();
    // The same kind of data uncut, to show that the cases above fail for their length alone. FF 00
    // gives 255 and 00 10 gives 0x1000.
    const std::vector<std::uint8_t> complete = {9, 4, 2, 0, 0, 0xFE, 1, 1, 0, 7, 0x21, 0x0B, 0xFF, 0, 0, 0x10};
    const auto found = DFUDevice::findInterface(complete.data(), std::uint32_t(complete.size()));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->number, 2);
    EXPECT_EQ(found->mode, DFUDevice::eModeRuntime);
    EXPECT_EQ(found->detachTimeout, 255);
    EXPECT_EQ(found->transferSize, 0x1000);
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
