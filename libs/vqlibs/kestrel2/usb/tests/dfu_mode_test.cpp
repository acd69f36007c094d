/*
 * Moves the host's DFU device object between application and DFU mode on an emulated bus and
 * checks what reached the device and how long the host waited. The bus tests plug a device with
 * chosen attributes, connect the host object to it, and then compare the device's request log, the
 * recorded waits or the captured fault trace. Time is virtual: a wait of the host object advances
 * the emulated device, so the seconds in the expectations don't pass in reality. The name table
 * test at the end needs no bus.
 */
#include "dfu_bus_fixture.hpp"
#include "kestrel2/usb/testing/trace_capture.hpp"

namespace VQ::Kestrel2::Testing {
namespace {

using namespace std::chrono_literals;

class DFUModeTest : public DFUBusTest {};

TEST_F(DFUModeTest, DetachAndReturnUseTheDFURequestOnlyForADeviceThatDetachesByItself)
{
    struct Case {
        std::uint8_t attributes;
        char const* detach;
        char const* back;
    };
    // The two attribute bytes differ only in bit 3, "will detach". With it the host sends
    // DFU_DETACH with the time-out of 255 ms (00ff) as the value, to interface 2 in application
    // mode and interface 0 in DFU mode. Without it the host uses the XMOS reset requests, which
    // carry no time-out.
    const Case cases[] = {
        {0x0F, "21 00 00ff 0002 0000 DFU_DETACH -> 0 bytes", "21 00 00ff 0000 0000 DFU_DETACH -> 0 bytes"},
        {0x07, "21 f2 0000 0002 0000 XMOS_DFU_RESETINTODFU -> 0 bytes",
         "21 f3 0000 0000 0000 XMOS_DFU_RESETFROMDFU -> 0 bytes"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.detach);
        plugDFU(dfuSpec({c.attributes, 255, 64}, false));
        connectHost();
        // The vector belongs to the fixture, so the second case would otherwise start with the
        // waits of the first.
        waits.clear();
        EXPECT_TRUE(host.returnToAPPMode());  // already there: nothing sent
        ASSERT_TRUE(host.sendDFUDetach());
        ASSERT_TRUE(host.reconnectInDFUMode());
        EXPECT_EQ(host.getMode(), DFUDevice::eModeDFU);
        EXPECT_EQ(host.getUSBDeviceInfo().productId, kDFUProductId);
        EXPECT_EQ(host.getUSBDeviceInfo().serialNumber, "A1B2C3");
        // The search begins with one long wait and goes on in steps of a second; the device is
        // found after the first such step.
        EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{2500ms, 1s}));
        EXPECT_TRUE(host.reconnectInDFUMode());  // already in DFU mode

        ASSERT_TRUE(host.returnToAPPMode());
        EXPECT_EQ(requests(), (std::vector<std::string>{c.detach, c.back}));
        host.disconnect();
        // The disconnected host no longer moves the clock, so the test itself gives the device
        // time to restart in application mode.
        emulated->advance(1s);
        EXPECT_FALSE(emulated->inDFUMode());
        // One re-enumeration into DFU mode and one back.
        EXPECT_EQ(emulated->reenumerations(), 2u);
        // plugDFU builds its new device before it releases the old one, so without this reset both
        // would be on the bus for a moment.
        emulated.reset();
    }
}

TEST_F(DFUModeTest, ReconnectIgnoresADeviceWithAnotherSerialNumber)
{
    plugDFU(dfuSpec({0x0F, 255, 64}, false));
    emulated->stallRequests(0x21, DFU::eDetach);  // it stays where it is
    DeviceSpec other = keyboardSpec("Z9Y8X7");
    // The other device has the product id that the host would look for in DFU mode, which leaves
    // the serial number as the difference that must rule it out.
    other.productId = kDFUProductId;
    other.interfaces = {dfuInterface(0, 2, DFUFunctional{}.bytes())};
    plugAndSettle(other);
    connectHost();

    TraceCapture trace(Logging::fault);
    EXPECT_FALSE(host.sendDFUDetach());
    EXPECT_EQ(trace.text(), "DFUDevice: DFU_DETACH failed with status 0xfffffff7 (Pipe error)\n");
    EXPECT_FALSE(host.reconnectInDFUMode());
    EXPECT_FALSE(host.isConnected());
    // The host gives up after 2.5 s and 15 further steps of 1 s, 17.5 s of virtual time, and ends
    // up disconnected.
    std::vector<std::chrono::milliseconds> expected(16, 1s);
    expected.front() = 2500ms;
    EXPECT_EQ(waits, expected);
}

TEST_F(DFUModeTest, ClassRequestsAndTheirTraces)
{
    plugDFU(dfuSpec({0x0F, 255, 64}));
    connectHost();
    // No DFU state has this value, so the check below shows that the call wrote its result.
    std::uint8_t state = 0xFF;
    EXPECT_TRUE(host.getDFUState(state));
    EXPECT_EQ(state, DFU::dfuIDLE);
    EXPECT_TRUE(host.sendDFUAbort());
    EXPECT_TRUE(host.sendDFUClearStatus());
    EXPECT_TRUE(host.revertFactory());
    emulated->stallRequests(0x21, 0xF0);
    TraceCapture trace(Logging::fault);
    EXPECT_FALSE(host.resetDevice());
    EXPECT_EQ(trace.text(), "DFUDevice: XMOS_DFU_RESETDEVICE failed with status 0xfffffff7 (Pipe error)\n");
    host.disconnect();
    // Without a connection the failure carries the host object's own status, not a libusb error
    // such as the stall above.
    EXPECT_FALSE(host.sendDFUAbort());
    EXPECT_TRUE(trace.contains("DFUDevice: DFU_ABORT failed with status 0xbadbabe (device not connected)\n"));
}

TEST(DFUNamesTest, ModesAttributesStatesAndStatuses)
{
    EXPECT_STREQ(DFUDevice::modeName(0), "No DFU interface available.");
    EXPECT_STREQ(DFUDevice::modeName(1), "App / Runtime");
    EXPECT_STREQ(DFUDevice::modeName(2), "DFU");
    EXPECT_STREQ(DFUDevice::modeName(3), "?unknown?");
    EXPECT_EQ(DFUDevice::attributesName(0x0F), "Download, Upload, Manifestation tolerant, Will detach");
    // 0x1A sets bits 1, 3 and 4. Bit 4 has no name and is dropped; 0xF0 below has none of the four
    // named bits, which gives the placeholder.
    EXPECT_EQ(DFUDevice::attributesName(0x1A), "Upload, Will detach");
    EXPECT_EQ(DFUDevice::attributesName(0xF0), "?none?");
    EXPECT_STREQ(DFU::stateName(8), "dfuMANIFEST_WAIT_RESET");
    // The states end at 10 and the statuses at 15, so 11 here and 16 below are the first values
    // past each table.
    EXPECT_STREQ(DFU::stateName(11), "?unknown?");
    EXPECT_STREQ(DFU::statusName(15), "errSTALLEDPKT (Device stalled an unexpected request)");
    EXPECT_STREQ(DFU::statusName(16), "?unknown?");
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
