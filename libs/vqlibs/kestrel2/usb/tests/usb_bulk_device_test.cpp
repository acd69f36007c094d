#include "kestrel2/usb/testing/trace_capture.hpp"
#include "kestrel2/usb/usb_bulk_device.hpp"
#include "usb_bus_fixture.hpp"

#include <libusb.h>

#include <future>

namespace VQ::Kestrel2::Testing {
namespace {

constexpr std::uint8_t kVendorInterface = 1;

class USBBulkDeviceTest : public USBBusTest {
protected:
    std::shared_ptr<VirtualUSBDevice> virtualDevice = testbed.plug(keyboardSpec());
};

TEST_F(USBBulkDeviceTest, ConnectingClaimsTheVendorInterfaceAndDisconnectReleasesIt)
{
    USBBulkDevice device(kBulkDisplaySubclass);
    ASSERT_TRUE(device.connect(onlyHandle()));
    EXPECT_TRUE(virtualDevice->isClaimed(kVendorInterface));
    device.disconnect();
    EXPECT_FALSE(virtualDevice->isClaimed(kVendorInterface));
    device.disconnect();  // nothing left to do
    EXPECT_FALSE(device.isConnected());

    USBBulkDevice wrongSubclass(0x42);
    EXPECT_FALSE(wrongSubclass.connect(onlyHandle()));
}

TEST_F(USBBulkDeviceTest, OpensOnlyBulkEndpointsOfTheInterface)
{
    TraceCapture trace;
    USBBulkDevice device(kBulkDisplaySubclass);
    ASSERT_TRUE(device.connect(onlyHandle()));
    EXPECT_TRUE(device.openBulkPipe(kBulkOut));
    EXPECT_TRUE(device.openBulkPipe(kBulkOut));
    EXPECT_FALSE(device.openBulkPipe(kHIDIn));
    EXPECT_TRUE(trace.contains("USBBulkDevice: openBulkPipe - endpoint not found 129\n")) << trace.text();

    const std::uint8_t byte = 1;
    EXPECT_EQ(device.writeToBulkPipe(kBulkIn, 100, {&byte, 1}), std::error_code(LIBUSB_ERROR_NOT_FOUND, USBBulkDevice::libusbErrorCategory()));
    EXPECT_TRUE(trace.contains("USBBulkDevice: endpoint 84 not opened\n")) << trace.text();
}

TEST_F(USBBulkDeviceTest, WritesEndWithAZeroLengthPacketAfterAFullPacket)
{
    USBBulkDevice device(kBulkDisplaySubclass);
    ASSERT_TRUE(device.connect(onlyHandle()));
    ASSERT_TRUE(device.openBulkPipe(kBulkOut));
    const std::vector<std::uint8_t> full(512, 7);
    const std::vector<std::uint8_t> partial(10, 8);
    EXPECT_FALSE(device.writeToBulkPipe(kBulkOut, 500, full));
    EXPECT_FALSE(device.writeToBulkPipe(kBulkOut, 500, partial));
    EXPECT_EQ(virtualDevice->outTransfers(kBulkOut), (std::vector<std::vector<std::uint8_t>>{full, {}, partial}));

    std::promise<std::pair<std::error_code, std::size_t>> written;
    ASSERT_TRUE(device.writeToBulkPipeAsync(kBulkOut, 500, full, [&](std::error_code error, std::size_t count) {
        written.set_value({error, count});
    }));
    EXPECT_EQ(written.get_future().get(), std::pair(std::error_code(), std::size_t{512}));
    EXPECT_EQ(virtualDevice->outTransfers(kBulkOut).size(), 5u);
}

TEST_F(USBBulkDeviceTest, ReadsWhatTheDeviceSends)
{
    USBBulkDevice device(kBulkDisplaySubclass);
    ASSERT_TRUE(device.connect(onlyHandle()));
    ASSERT_TRUE(device.openBulkPipe(kBulkIn));
    virtualDevice->queueIn(kBulkIn, {1, 2, 3});
    std::vector<std::uint8_t> buffer(64);
    std::size_t received = 0;
    EXPECT_FALSE(device.readFromBulkPipe(kBulkIn, 1000, buffer, &received));
    EXPECT_EQ(received, 3u);

    virtualDevice->queueIn(kBulkIn, {4, 5});
    std::vector<std::uint8_t> consumed;
    EXPECT_FALSE(device.readFromBulkPipe(kBulkIn, 1000, 16, [&](USBBulkDevice::const_data_ref data) {
        consumed.assign(data.begin(), data.end());
    }));
    EXPECT_EQ(consumed, (std::vector<std::uint8_t>{4, 5}));

    EXPECT_EQ(device.readFromBulkPipe(kBulkIn, 30, buffer),
              std::error_code(LIBUSB_ERROR_TIMEOUT, USBBulkDevice::libusbErrorCategory()));
}

TEST_F(USBBulkDeviceTest, DisconnectCancelsAReadInFlight)
{
    TraceCapture trace(Logging::info);
    USBBulkDevice device(kBulkDisplaySubclass);
    ASSERT_TRUE(device.connect(onlyHandle()));
    ASSERT_TRUE(device.openBulkPipe(kBulkIn));
    ASSERT_TRUE(device.openBulkPipe(kBulkOut));
    std::vector<std::uint8_t> buffer(64);
    std::promise<std::error_code> ended;
    ASSERT_TRUE(device.readFromBulkPipeAsync(kBulkIn, 0, buffer, [&](std::error_code error, auto) {
        ended.set_value(error);
    }));
    ASSERT_TRUE(virtualDevice->waitForPendingIn(kBulkIn, 1, 5s));

    device.disconnect();
    EXPECT_EQ(ended.get_future().get(), std::error_code(LIBUSB_ERROR_INTERRUPTED, USBBulkDevice::libusbErrorCategory()));
    EXPECT_EQ(virtualDevice->pendingIn(kBulkIn), 0u);
    EXPECT_FALSE(virtualDevice->isClaimed(kVendorInterface));
    // The idle OUT endpoint had nothing to cancel.
    EXPECT_TRUE(trace.contains("USBBulkDevice: OpenEndpoint::cancelTransfer: LIBUSB_ERROR_NOT_FOUND\n")) << trace.text();
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
