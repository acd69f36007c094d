// The emulated DFU device against an independent DFU host, dfu-util, and the
// descriptor view of lsusb: both run as child processes on the emulated bus.

#include "dfu_bus_fixture.hpp"
#include "kestrel2/usb/testing/program_run.hpp"

#include <gmock/gmock.h>

#include <fstream>
#include <random>

namespace VQ::Kestrel2::Testing {
namespace {

using ::testing::HasSubstr;

// Keeps the download lines in their order. Two hosts can then be compared by the blocks they send,
// even if they poll the status differently.
std::vector<std::string> downloadRequests(std::vector<std::string> const& log)
{
    std::vector<std::string> lines;
    for (auto const& line : log)
        if (line.find("DFU_DNLOAD") != std::string::npos)
            lines.push_back(line);
    return lines;
}

// Holds one image twice: in memory for the DFU device object and as a file for dfu-util, which can
// only be given a path.
class DFUPeerTest : public DFUBusTest {
protected:
    DFUPeerTest()
    {
        // The fixed seed gives the same image on each run, so a failure can be repeated.
        std::mt19937 random(32);
        for (auto& byte : image)
            byte = static_cast<std::uint8_t>(random());
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a child process opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<char const*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    ~DFUPeerTest() override { std::remove(path.c_str()); }

    // 2058 bytes at a transfer size of 1024 make blocks of 1024, 1024 and 10 bytes. The short last
    // block is deliberate coverage: a multiple of 1024 would not exercise it.
    std::vector<std::uint8_t> image = std::vector<std::uint8_t>(2 * 1024 + 10);
    std::string path = testbed.rootDirectory() + "/image.bin";
};

TEST_F(DFUPeerTest, DfuUtilAndLsusbSeeTheFunctionalDescriptor)
{
    // Built directly and not through plugDFU, because the host object takes no part here. It
    // starts in application mode, hence product id 2100 in both listings.
    EmulatedDFUDevice runtime(testbed, dfuSpec({0x0F, 255, 1024}, false));

    const auto listing = runOnBus({"/usr/bin/dfu-util", "-l"}, true);
    EXPECT_EQ(listing.exitCode, 0);
    EXPECT_THAT(listing.out, HasSubstr("Found Runtime: [3a55:2100] ver=0123, devnum=2, cfg=1, intf=2"));
    EXPECT_THAT(listing.out, HasSubstr("serial=\"A1B2C3\""));

    const auto descriptors = runOnBus({"/usr/bin/lsusb", "-v", "-d", "3a55:2100"}, true);
    EXPECT_EQ(descriptors.exitCode, 0);
    // The fields show the values given to dfuSpec above: 0x0F as 15, the detach time-out 255 and
    // the transfer size 1024.
    for (char const* field : {"Device Firmware Upgrade Interface Descriptor", "bmAttributes                       15",
                              "wDetachTimeout                    255 milliseconds",
                              "wTransferSize                    1024 bytes", "bcdDFUVersion                   1.10"})
        EXPECT_THAT(descriptors.out, HasSubstr(field));
}

TEST_F(DFUPeerTest, DfuUtilAndTheDFUDeviceLeaveTheSameFlash)
{
    std::vector<std::string> peerDownload;
    {
        // dfu-util runs in real time and cannot advance a virtual clock, so this device has to
        // keep real time. The enclosing block removes it from the bus before plugDFU brings a
        // device of the same identity.
        EmulatedDFUDevice peerTarget(testbed, dfuSpec({0x0F, 255, 1024}), EmulationClock::Timing::Real);
        const auto run = runOnBus({"/usr/bin/dfu-util", "-d", "3a55:2102", "-D", path}, true);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_THAT(run.out, HasSubstr("Device DFU version 0110"));
        EXPECT_THAT(run.out, HasSubstr("Device returned transfer size 1024"));
        EXPECT_EQ(peerTarget.flash(), image);
        // Copied out because the log goes away with the device at the end of this block.
        peerDownload = downloadRequests(peerTarget.log());
    }

    plugDFU(dfuSpec({0x0F, 255, 1024}));
    connectHost();
    DFU::GetStatus status;
    ASSERT_TRUE(host.writeImage(image.data(), static_cast<std::uint32_t>(image.size()), status));
    EXPECT_EQ(emulated->flash(), image);
    // The same blocks, and the end block numbered as the next block.
    EXPECT_EQ(downloadRequests(emulated->log()), peerDownload);
    // The comparison above only shows that both hosts agree; this pins the number itself, 3 after
    // the data blocks 0 to 2, with a length of zero.
    EXPECT_EQ(peerDownload.back(), "21 01 0003 0000 0000 DFU_DNLOAD -> 0 bytes");
}

// What an ordinary user's program run writes and root's does not: the USB
// threads' refusals, whole lines or landed inside a line of the main thread.
TEST(ProgramRun, TheRealTimePriorityRefusalsGoWhereverTheyLanded)
{
    const std::string refusal =
        "USBDevice: Could not set priority of Kestrel libUSB IO thread: Operation not permitted\n";
    const std::string executor = "HID Report Executor: could not set real-time priority: Operation not permitted\n";
    EXPECT_EQ(withoutRealTimePriorityRefusals(refusal + "No supported devices found.\n"), "No supported devices found.\n");
    // Here the refusal sits between a sentence and its line end. Taking it out together with its
    // own line end leaves the sentence with the one that follows; the executor's line goes as a
    // whole.
    EXPECT_EQ(withoutRealTimePriorityRefusals("No supported devices found." + refusal + "\n" + executor),
              "No supported devices found.\n");
    // The error text alone is not enough for a match, so other messages about permissions stay in
    // the output.
    EXPECT_EQ(withoutRealTimePriorityRefusals("Operation not permitted\n"), "Operation not permitted\n");
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
