/*
 * Tests USBBulkDevice on the vendor interface of the emulated keyboard. A device is connected,
 * then each pipe is opened by its endpoint address, and after that it can be read or written,
 * either blocking or with a handler called on completion. Handlers hand their results to the test
 * through promises. The later tests cover what happens when operations meet: a second read on a
 * busy endpoint, a write started from a handler, and a disconnect during transfers.
 */
#include "kestrel2/usb/testing/trace_capture.hpp"
#include "kestrel2/usb/usb_bulk_device.hpp"
#include "usb_bus_fixture.hpp"

#include <libusb.h>

#include <atomic>
#include <future>
#include <thread>

namespace VQ::Kestrel2::Testing {
namespace {

// The number keyboardSpec() gives to its vendor interface.
constexpr std::uint8_t kVendorInterface = 1;

class USBBulkDeviceTest : public USBBusTest {
protected:
    // The base class, and with it the testbed, is built first, so the keyboard is already plugged
    // in when a test body starts.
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

    // The interface is found by its subclass, and the keyboard has none with 0x42.
    USBBulkDevice wrongSubclass(0x42);
    EXPECT_FALSE(wrongSubclass.connect(onlyHandle()));
}

TEST_F(USBBulkDeviceTest, OpensOnlyBulkEndpointsOfTheInterface)
{
    TraceCapture trace;
    USBBulkDevice device(kBulkDisplaySubclass);
    ASSERT_TRUE(device.connect(onlyHandle()));
    EXPECT_TRUE(device.openBulkPipe(kBulkOut));
    // Opening a pipe that is already open succeeds.
    EXPECT_TRUE(device.openBulkPipe(kBulkOut));
    EXPECT_FALSE(device.openBulkPipe(kHIDIn));
    // This message gives the endpoint in decimal, 129 for 0x81; the one about an endpoint not
    // opened uses hexadecimal, 84 for 0x84.
    EXPECT_TRUE(trace.contains("USBBulkDevice: openBulkPipe - endpoint not found 129\n")) << trace.text();

    const std::uint8_t byte = 1;
    // The interface does have this endpoint, but no pipe was opened for it, and that alone makes
    // the transfer fail.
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
    // The blocking calls return an error code, which is false on success. The asynchronous ones
    // return true when the operation was started.
    EXPECT_FALSE(device.writeToBulkPipe(kBulkOut, 500, full));
    EXPECT_FALSE(device.writeToBulkPipe(kBulkOut, 500, partial));
    // 512 bytes end on a full packet, so an empty one has to follow to mark the end; 10 bytes end
    // with a short packet and need none.
    EXPECT_EQ(virtualDevice->outTransfers(kBulkOut), (std::vector<std::vector<std::uint8_t>>{full, {}, partial}));

    std::promise<std::pair<std::error_code, std::size_t>> written;
    ASSERT_TRUE(device.writeToBulkPipeAsync(kBulkOut, 500, full, [&](std::error_code error, std::size_t count) {
        written.set_value({error, count});
    }));
    // The count covers the data alone. The empty packet has already been sent when the handler
    // runs, so the total below is safe to read: three earlier transfers and two new ones make 5.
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
    // This overload takes a maximum size instead of a buffer and passes the received bytes to a
    // function, which copies them here.
    EXPECT_FALSE(device.readFromBulkPipe(kBulkIn, 1000, 16, [&](USBBulkDevice::const_data_ref data) {
        consumed.assign(data.begin(), data.end());
    }));
    EXPECT_EQ(consumed, (std::vector<std::uint8_t>{4, 5}));

    // Nothing is queued any more, so the read ends by its timeout.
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
    // The read has to have reached the device; otherwise disconnect() might find nothing to
    // cancel.
    ASSERT_TRUE(virtualDevice->waitForPendingIn(kBulkIn, 1, 5s));

    device.disconnect();
    // A cancelled operation still calls its handler, with LIBUSB_ERROR_INTERRUPTED.
    EXPECT_EQ(ended.get_future().get(), std::error_code(LIBUSB_ERROR_INTERRUPTED, USBBulkDevice::libusbErrorCategory()));
    EXPECT_EQ(virtualDevice->pendingIn(kBulkIn), 0u);
    EXPECT_FALSE(virtualDevice->isClaimed(kVendorInterface));
    // The idle OUT endpoint had nothing to cancel.
    EXPECT_TRUE(trace.contains("USBBulkDevice: OpenEndpoint::cancelTransfer: LIBUSB_ERROR_NOT_FOUND\n")) << trace.text();
}

TEST_F(USBBulkDeviceTest, AnOperationInFlightKeepsItsHandlerWhenAnotherIsRefused)
{
    USBBulkDevice device(kBulkDisplaySubclass);
    ASSERT_TRUE(device.connect(onlyHandle()));
    ASSERT_TRUE(device.openBulkPipe(kBulkIn));
    std::vector<std::uint8_t> first(64), second(64);
    std::promise<std::vector<std::uint8_t>> firstRead;
    bool secondCalled = false;
    ASSERT_TRUE(device.readFromBulkPipeAsync(kBulkIn, 0, first, [&](std::error_code error, auto data) {
        EXPECT_FALSE(error);
        firstRead.set_value({data.begin(), data.end()});
    }));
    ASSERT_TRUE(virtualDevice->waitForPendingIn(kBulkIn, 1, 5s));
    // An endpoint carries one operation at a time. The refused call returns false and its handler
    // is dropped, while the blocking read reports LIBUSB_ERROR_BUSY at once instead of waiting for
    // its turn.
    EXPECT_FALSE(device.readFromBulkPipeAsync(kBulkIn, 0, second, [&](std::error_code, auto) { secondCalled = true; }));
    EXPECT_EQ(device.readFromBulkPipe(kBulkIn, 10, second),
              std::error_code(LIBUSB_ERROR_BUSY, USBBulkDevice::libusbErrorCategory()));

    // The data has to reach the first handler, which shows that the two refused reads did not
    // replace it or its buffer.
    virtualDevice->queueIn(kBulkIn, {7, 8});
    auto read = firstRead.get_future();
    ASSERT_EQ(read.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(read.get(), (std::vector<std::uint8_t>{7, 8}));
    // Ends whatever might still be in flight, so that `secondCalled` is final when it is checked.
    device.disconnect();
    EXPECT_FALSE(secondCalled);
}

TEST_F(USBBulkDeviceTest, AWriteHandlerMayStartTheNextWriteAfterTheZeroLengthPacket)
{
    USBBulkDevice device(kBulkDisplaySubclass);
    ASSERT_TRUE(device.connect(onlyHandle()));
    ASSERT_TRUE(device.openBulkPipe(kBulkOut));
    const std::vector<std::uint8_t> full(512, 1);
    const std::vector<std::uint8_t> partial(3, 2);
    std::promise<std::size_t> secondWritten;
    // The second write is started inside the handler of the first. That works only if the endpoint
    // is marked as free before the handler is called; otherwise the inner call would be refused as
    // busy.
    ASSERT_TRUE(device.writeToBulkPipeAsync(kBulkOut, 500, full, [&](std::error_code error, std::size_t count) {
        EXPECT_FALSE(error);
        EXPECT_EQ(count, 512u);
        // The endpoint is free again, its zero-length packet sent.
        EXPECT_TRUE(device.writeToBulkPipeAsync(kBulkOut, 500, partial, [&](std::error_code, std::size_t n) {
            secondWritten.set_value(n);
        }));
    }));
    auto written = secondWritten.get_future();
    // The wait also keeps the buffers and the promise alive until the second handler has run, and
    // its limit turns a lost handler into a failure instead of a hang.
    ASSERT_EQ(written.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(written.get(), 3u);
    EXPECT_EQ(virtualDevice->outTransfers(kBulkOut), (std::vector<std::vector<std::uint8_t>>{full, {}, partial}));
}

// Writers on another thread while the device disconnects: every write either
// goes out or fails, none touches an endpoint that was deleted.
TEST_F(USBBulkDeviceTest, WritesRacingADisconnectFailCleanly)
{
    TraceCapture trace;  // "endpoint not opened" once the pipes are gone
    USBBulkDevice device(kBulkDisplaySubclass);
    const std::vector<std::uint8_t> bytes(512, 3);
    for (int round = 0; round < 20; ++round) {
        // The same object is used in every round, and disconnecting closed its pipes, so each
        // round connects and opens again.
        ASSERT_TRUE(device.connect(onlyHandle()));
        ASSERT_TRUE(device.openBulkPipe(kBulkOut));
        std::atomic<bool> stop = false;
        std::atomic<int> written = 0;
        std::thread writer([&] {
            while (!stop) {
                // False means no error, so `written` counts the writes that went out. The result
                // of the asynchronous write is ignored, because being refused is as acceptable as
                // being sent.
                if (!device.writeToBulkPipe(kBulkOut, 100, bytes))
                    ++written;
                device.writeToBulkPipeAsync(kBulkOut, 100, bytes, [](std::error_code, std::size_t) {});
            }
        });
        // Waits for two successful writes, so that the disconnect falls among running writes and
        // not before the first one.
        while (written < 2)
            std::this_thread::yield();
        device.disconnect();
        // Set after disconnect(), so the writer goes on calling a device that has lost its pipes.
        // It is joined before the round's locals go and before the next connect().
        stop = true;
        writer.join();
    }
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
