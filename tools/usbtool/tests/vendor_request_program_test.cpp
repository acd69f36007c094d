// The vendor request self test of VQUSBTool (-t) against emulated devices.

#include "usbtool_bus_fixture.hpp"

#include <functional>
#include <map>

namespace usbtool::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The output of a run split by device: each part begins with the device's
// identity lines, the serial number being the fourth.
std::map<std::string, std::string> outputBySerial(std::string const& out)
{
    std::map<std::string, std::string> parts;
    const std::string start = identity("").substr(0, 16);  // "0x.... - 0x....\n"
    for (auto begin = out.find(start); begin != std::string::npos;) {
        const auto end = out.find(start, begin + 1);
        const std::string part = out.substr(begin, end == std::string::npos ? end : end - begin);
        std::size_t line = 0;
        for (int i = 0; i < 3; ++i)
            line = part.find('\n', line) + 1;
        parts[part.substr(line, part.find('\n', line) - line)] = part;
        begin = end;
    }
    return parts;
}

TEST_F(USBToolTest, TheSelfTestReportsEveryRequestAndLeavesTheDataAsFound)
{
    auto& device = plug(keyboard());
    const Bytes before = device.deviceData();
    const auto run = tool({"-d", "0x2100", "-t"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "\n" + identity() + "\n"
                           "\nTesting VQ Vendor specific device requests...\n\n"
                           "Get Production Date:   2023/05/01 10:03:44\n"
                           "Get Flash ID:          0x73743332 - STMicroelectronics STM32 Family\n"
                           "Get Hardware Revision: 3\n"
                           "Get PIC/FPGA(0) FW Version: 0x0207 (519)\n"
                           "Get PIC/FPGA(1) FW Version: 0x0110 (272)\n"
                           "\nGet Device ID:  42\n"
                           "Set USB LED on: succeeded\n\n"
                           "Get User Data block:   0x03020100\n"
                           "Get Device Data block: 0xa3a2a1a0 0xa7a6a5a4\n"
                           "Set Device Data block: succeeded (read/write/verify/restore)\n"
                           "\nStall unsupported requests: succeeded\n"
                           "\nBCD Firmware Version: succeeded\n"
                           "\n");
    EXPECT_EQ(device.deviceData(), before);
    EXPECT_TRUE(device.isUSBLEDOn());
}

TEST_F(USBToolTest, SelfTestResultsOfDevicesThatAnswerDifferently)
{
    const struct {
        char const* serial;
        std::function<void(EmulatedVendorSpec&)> change;
        std::string expected;
    } cases[] = {
        {"no-date", [](auto& s) { s.productionDate = Bytes(8); }, "Get Production Date:   <none>\n"},
        {"short-date", [](auto& s) { s.productionDate = Bytes(7); },
         "Get Production Date:   *** FAILED (no or invalid data) ***\n"},
        {"stalled-date", [](auto& s) { s.productionDate.reset(); },
         "Get Production Date:   *** FAILED (mandatory but not implemented) ***\n"},
        {"stalled-flash", [](auto& s) { s.flashId.reset(); },
         "Get Flash ID:          *** FAILED (mandatory but not implemented) ***\n"},
        {"other-flash", [](auto& s) { s.flashId = Bytes{0xC2, 0x20, 0x16, 0x00}; },
         "Get Flash ID:          0xc2201600 - Macronix MX25L3206E\n"},
        {"no-revision", [](auto& s) { s.hardwareRevision = Bytes{}; },
         "Get Hardware Revision: *** FAILED (no data) ***\n"},
        {"one-byte-version", [](auto& s) { s.firmwareVersions = {{1, 0}, {2}}; },
         "Get PIC/FPGA(0) FW Version: 0x0001 (1)\n"
         "Get PIC/FPGA(1) FW Version: *** FAILED (device must deliver 2 bytes) ***\n"
         "\nGet Device ID:"},
        {"no-versions", [](auto& s) { s.firmwareVersions.clear(); }, "Get Hardware Revision: 3\n\nGet Device ID:"},
        {"no-device-id", [](auto& s) { s.deviceId.reset(); }, "Get Device ID:  not supported\n"},
        {"no-led", [](auto& s) { s.hasUSBLED = false; }, "Set USB LED on: not supported\n\n"},
        {"short-user-data", [](auto& s) { s.userDataDelivered = 64; },
         "Get User Data block:   *** Device delivered only 64 bytes (instead of 256) ***\n  0x03020100\n"},
        {"odd-user-data", [](auto& s) { s.userDataDelivered = 40; },
         "Get User Data block:   *** FAILED (no or invalid data) ***\n"},
        {"dropped-writes", [](auto& s) { s.dropsDeviceDataWrites = true; },
         "Set Device Data block: *** FAILED (data written couldn't be verified) ***\n"},
        {"stalled-writes", [](auto& s) { s.deviceDataWritesBeforeStall = 0; },
         "Set Device Data block: *** FAILED (mandatory but not implemented) ***\n"},
        // Bytes 32 to 63 never arrived: writing them back would destroy the block.
        {"short-device-data", [](auto& s) { s.deviceDataDelivered = 32; },
         "Get Device Data block: *** Device delivered only 32 bytes (instead of 256) ***\n"
         "0xa3a2a1a0 0xa7a6a5a4\n"
         "Set Device Data block: *** not tested (bytes 32 to 63 were not delivered) ***\n"},
        {"accepts-anything", [](auto& s) { s.acceptsUnknownRequests = true; },
         "\nStall unsupported requests: *** FAILED write (should STALL) ***\n"},
    };
    std::map<std::string, EmulatedVendorDevice*> plugged;
    for (auto const& c : cases) {
        auto spec = keyboard(c.serial);
        c.change(spec);
        plugged[c.serial] = &plug(spec);
    }
    const auto run = tool({"-t"});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto parts = outputBySerial(run.out);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.serial);
        ASSERT_TRUE(parts.contains(c.serial));
        EXPECT_THAT(parts.at(c.serial), HasSubstr(c.expected));
        EXPECT_EQ(plugged[c.serial]->deviceData(), keyboard().deviceData);
    }
    // The read of the unsupported request is sent only after a stalled write.
    for (auto const& request : plugged["accepts-anything"]->device().controlRequests())
        EXPECT_NE(request.setup.requestType == 0xC0 && request.setup.request == 0x99, true);
    EXPECT_THAT(run.err, Not(HasSubstr("ERROR")));
}

TEST_F(USBToolTest, AFailedRestoreIsAnErrorWithTheOriginalBytes)
{
    auto spec = keyboard("R-1");
    spec.deviceDataWritesBeforeStall = 1;  // the test's own write is taken, the restore stalls
    auto& device = plug(spec);
    const auto run = tool({"-t"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("Set Device Data block: *** FAILED (original data couldn't be restored) ***\n"));

    std::string command = "VQUSBTool -d 0x2100 -s R-1 -w V D 0x13 0 32 32";
    char byte[8];
    for (unsigned i = 32; i < 64; ++i) {
        std::snprintf(byte, sizeof byte, " 0x%02x", 0xA0 + i);
        command += byte;
    }
    EXPECT_THAT(run.err, HasSubstr("ERROR: bytes 32 to 63 of the device data block could not be restored."));
    EXPECT_THAT(run.err, HasSubstr("ERROR:   " + command + "\n"));

    // The device keeps the complemented bytes the test wrote.
    EXPECT_NE(device.deviceData(), keyboard().deviceData);
}

}  // namespace
}  // namespace usbtool::testing
