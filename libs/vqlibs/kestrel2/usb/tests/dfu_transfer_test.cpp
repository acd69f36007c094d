/*
 * Checks the host object's image transfers, flash id and status handling against an emulated DFU
 * device. A test typically plugs a device with chosen attributes and transfer size, connects the
 * host, runs a transfer and compares the bytes the device stored, its request log, the recorded
 * waits and the captured trace. Waits pass in virtual time, so time-outs of many seconds can be
 * checked exactly. Fault switches such as stalls, cut answers and endless manifestation are set on
 * the emulated device before the call that should meet them. Loops that plug several devices
 * disconnect the host and reset the device between cases.
 */
#include "dfu_bus_fixture.hpp"
#include "kestrel2/usb/testing/trace_capture.hpp"

#include <numeric>

namespace VQ::Kestrel2::Testing {
namespace {

using namespace std::chrono_literals;
using Block = EmulatedDFUDevice::Block;

constexpr std::uint8_t kTolerant = 0x0F;    // download, upload, manifestation tolerant, will detach
constexpr std::uint8_t kIntolerant = 0x0B;  // the same without manifestation tolerance

// Counts up from 7 and wraps from 255 to 0. A shorter pattern is therefore the beginning of a
// longer one, which the checks of partial reads below rely on: pattern(128) equals the first two
// 64-byte blocks of pattern(150).
std::vector<std::uint8_t> pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t(7));
    return bytes;
}

class DFUTransferTest : public DFUBusTest {
protected:
    // Leaves the final DFU status in the fixture's member, where the tests read it after a success
    // as well as after a failure.
    bool write(std::vector<std::uint8_t> const& image)
    {
        return host.writeImage(image.data(), static_cast<std::uint32_t>(image.size()), status);
    }

    DFU::GetStatus status;
};

// Download

struct DownloadCase {
    char const* name;
    std::uint8_t attributes;
    std::size_t size;  // in transfer sizes of 64 bytes, plus a remainder
    std::vector<Block> blocks;
    // The complete list of waits during the write, so an additional wait fails the case just as a
    // missing one does.
    std::vector<std::chrono::milliseconds> waits;
    // A tolerant device stays in DFU mode after the write, an intolerant one is back in
    // application mode.
    std::uint8_t modeAfter;
};

TEST_F(DFUTransferTest, DownloadSendsNumberedBlocksAndAnEndBlockNumberedAsTheNext)
{
    const DownloadCase cases[] = {
        // The tolerant device manifests while the host waits one step.
        {"remainder", kTolerant, 2 * 64 + 10, {{0, 64}, {1, 64}, {2, 10}, {3, 0}}, {1s}, DFUDevice::eModeDFU},
        {"multiple", kTolerant, 2 * 64, {{0, 64}, {1, 64}, {2, 0}}, {1s}, DFUDevice::eModeDFU},
        // The intolerant one restarts in application mode, where the host
        // finds it again after one step of 10 s.
        {"intolerant", kIntolerant, 64 + 1, {{0, 64}, {1, 1}, {2, 0}}, {10s}, DFUDevice::eModeRuntime},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        plugDFU(dfuSpec({c.attributes, 255, 64}));
        connectHost();
        // Drops the waits of the previous case, since the vector outlives the loop body.
        waits.clear();
        const auto image = pattern(c.size);

        EXPECT_TRUE(write(image));
        EXPECT_EQ(status.bStatus, DFU::OK);
        EXPECT_EQ(emulated->downloadBlocks(), c.blocks);
        EXPECT_EQ(emulated->flash(), image);
        EXPECT_EQ(waits, c.waits);
        EXPECT_EQ(host.getMode(), c.modeAfter);
        // For the intolerant case this shows that the host has found the same unit again after its
        // restart.
        EXPECT_EQ(host.getUSBDeviceInfo().serialNumber, "A1B2C3");
        host.disconnect();
        emulated.reset();
    }
}

TEST_F(DFUTransferTest, ImageWritesTellTheirProgressAfterEachBlock)
{
    plugDFU(dfuSpec({kTolerant, 255, 64}));
    connectHost();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> told;
    host.setProgressFunction([&told](std::uint64_t written, std::uint64_t total) { told.emplace_back(written, total); });
    ASSERT_TRUE(write(pattern(2 * 64 + 10)));
    // The first number is the running sum of bytes, not the size of the block: 64, 128, then 138
    // for the remainder of 10. The empty end block gives no further call.
    EXPECT_EQ(told, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{64, 138}, {128, 138}, {138, 138}}));
    told.clear();
    // Vendor images use blocks of 256 bytes whatever the transfer size of 64, so 300 bytes give
    // two reports.
    ASSERT_TRUE(host.writeVendorImage(pattern(300).data(), 300, 3));
    EXPECT_EQ(told, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{256, 300}, {300, 300}}));
    told.clear();
    // An empty function switches the reports off; the write below must work without one.
    host.setProgressFunction(nullptr);
    ASSERT_TRUE(host.writeSF2RImage(pattern(512).data(), 512));
    EXPECT_TRUE(told.empty());
}

TEST_F(DFUTransferTest, TheWholeRequestSequenceOfADownload)
{
    plugDFU(dfuSpec({kTolerant, 255, 64}));
    connectHost();
    ASSERT_TRUE(write(pattern(70)));
    // The 70 bytes split into 64 (0x40) and 6, and the last field of the numbers is that length. A
    // status request follows each block, also the empty one, as the device moves on from a block
    // only when its status is asked for.
    EXPECT_EQ(requests(), (std::vector<std::string>{
                              "21 01 0000 0000 0040 DFU_DNLOAD -> 64 bytes",
                              "a1 03 0000 0000 0006 DFU_GETSTATUS -> 6 bytes",
                              "21 01 0001 0000 0006 DFU_DNLOAD -> 6 bytes",
                              "a1 03 0000 0000 0006 DFU_GETSTATUS -> 6 bytes",
                              "21 01 0002 0000 0000 DFU_DNLOAD -> 0 bytes",
                              "a1 03 0000 0000 0006 DFU_GETSTATUS -> 6 bytes",  // dfuMANIFEST
                              "a1 05 0000 0000 0001 DFU_GETSTATE -> 1 bytes",
                              "a1 03 0000 0000 0006 DFU_GETSTATUS -> 6 bytes",  // after a step: dfuMANIFEST_SYNC
                              "a1 03 0000 0000 0006 DFU_GETSTATUS -> 6 bytes",  // dfuIDLE
                          }));
}

TEST_F(DFUTransferTest, TransferSizesAboveTheLimitAreRefused)
{
    struct Case {
        std::uint16_t transferSize;
        bool accepted;
    };
    // Zero could never carry data, 8192 is the first size above the limit and 8191 the largest one
    // accepted.
    for (const Case c : {Case{0, false}, Case{8192, false}, Case{8191, true}}) {
        SCOPED_TRACE(c.transferSize);
        plugDFU(dfuSpec({kTolerant, 255, c.transferSize}));
        connectHost();
        TraceCapture trace;
        EXPECT_EQ(write(pattern(100)), c.accepted);
        EXPECT_EQ(status.bStatus, c.accepted ? DFU::OK : DFU::errUNKNOWN);
        const std::string line = "DFUDevice: Unsupported wTransferSize (" + std::to_string(c.transferSize) + ")\n";
        // An accepted size must leave no trace at all, a refused one exactly this line.
        EXPECT_EQ(trace.text(), c.accepted ? "" : line);
        if (!c.accepted) {
            std::vector<std::uint8_t> uploaded;
            EXPECT_FALSE(host.readImage(uploaded, status));
            // Reading goes through the same check as writing and adds the same line a second time.
            EXPECT_EQ(trace.text(), line + line);
        }
        host.disconnect();
        emulated.reset();
    }
}

TEST_F(DFUTransferTest, WritesAreRefusedWithoutDataOrOutsideDFUMode)
{
    plugDFU(dfuSpec({kTolerant, 255, 64}, false));
    connectHost();
    // The device is in application mode here too, yet the answer is errTARGET and not errWRITE:
    // missing data is noticed before the wrong mode.
    EXPECT_FALSE(host.writeImage(nullptr, 10, status));
    EXPECT_EQ(status.bStatus, DFU::errTARGET);
    EXPECT_FALSE(write(pattern(10)));
    EXPECT_EQ(status.bStatus, DFU::errWRITE);
    EXPECT_TRUE(requests().empty());
}

TEST_F(DFUTransferTest, StatusPollingWaitsAtMostOneSecondAndIsBounded)
{
    EmulatedDFUSpec spec = dfuSpec({kTolerant, 255, 64});
    // The device reports itself busy twice per block, asking for 5 s between the polls. The host
    // shortens such a request to 1 s.
    spec.busyPolls = 2;
    spec.pollTimeout = 5000;
    plugDFU(spec);
    connectHost();
    ASSERT_TRUE(write(pattern(10)));
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{1s, 1s, 1s}));  // two busy polls, one manifest step
    host.disconnect();

    spec.pollTimeout = 0;
    plugDFU(spec);
    connectHost();
    waits.clear();
    ASSERT_TRUE(write(pattern(10)));
    // With a poll time-out of zero the two busy polls add no waits, which leaves the single
    // manifest step.
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{1s}));  // busy polls without a wait

    // Without a poll time-out no time passes between polls, so only the count of 300 can end this
    // loop.
    emulated->stayBusy(true);
    TraceCapture trace;
    EXPECT_FALSE(write(pattern(10)));
    EXPECT_EQ(status.bStatus, DFU::errUNKNOWN);
    EXPECT_EQ(trace.text(), "DFUDevice: block 0 still busy after 300 status polls\n");
}

TEST_F(DFUTransferTest, AShortStatusAnswerIsAFailedRequest)
{
    plugDFU(dfuSpec({kTolerant, 255, 64}));
    connectHost();
    DFU::GetStatus answer;
    ASSERT_TRUE(host.getDFUStatus(answer));
    EXPECT_EQ(answer.bState, DFU::dfuIDLE);
    // A full status answer has 6 bytes. One byte less must fail the request, as the host would
    // otherwise act on fields it never received.
    emulated->cutStatusAnswers(5);
    EXPECT_FALSE(host.getDFUStatus(answer));
    // The write asks for the status after its block, so the cut answer fails it as well.
    EXPECT_FALSE(write(pattern(10)));
}

TEST_F(DFUTransferTest, AnIntolerantDeviceThatDoesNotComeBackFailsAfterItsDetachTimeOut)
{
    plugDFU(dfuSpec({kIntolerant, 255, 64}));
    connectHost();
    // The device never finishes manifesting and so never restarts, which leaves the host looking
    // for a device that does not come.
    emulated->keepManifesting(true);
    EXPECT_FALSE(write(pattern(10)));
    EXPECT_EQ(status.bStatus, DFU::errUNKNOWN);
    // 255 ms are over after the first step of 10 s.
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{10s, 10s}));
}

TEST_F(DFUTransferTest, ATolerantDeviceThatKeepsManifestingIsGivenUp)
{
    plugDFU(dfuSpec({kTolerant, 255, 64}));
    connectHost();
    emulated->keepManifesting(true);
    TraceCapture trace;
    EXPECT_FALSE(write(pattern(10)));
    EXPECT_EQ(status.bStatus, DFU::errUNKNOWN);
    // One wait goes with each poll, so the number of waits equals the bound on polls.
    EXPECT_EQ(waits.size(), DFUDevice::kMaxStatusPolls);
    EXPECT_EQ(trace.text(), "DFUDevice: manifestation not finished after 300 status polls\n");
}

// Upload

TEST_F(DFUTransferTest, UploadReadsUntilAnEmptyBlock)
{
    plugDFU(dfuSpec({kTolerant, 255, 64}));
    // 150 bytes arrive as 64, 64 and 22.
    emulated->setUploadSource(pattern(150));
    connectHost();
    std::vector<std::uint8_t> uploaded;
    ASSERT_TRUE(host.readImage(uploaded, status));
    EXPECT_EQ(uploaded, pattern(150));
    EXPECT_EQ(status.bStatus, DFU::OK);

    // A failing block keeps what came before it.
    emulated->stallRequests(0xA1, DFU::eUpload, 2);
    // The stall lets two upload blocks pass and hits the third. The vector still held 150 bytes
    // from the first read; it now has just the 128 of this one, so a read replaces earlier
    // contents.
    EXPECT_FALSE(host.readImage(uploaded, status));
    EXPECT_EQ(uploaded, pattern(128));
}

TEST_F(DFUTransferTest, UploadStopsAtTheCallersLimit)
{
    plugDFU(dfuSpec({kTolerant, 255, 64}));
    emulated->setUploadSource(pattern(1000));
    connectHost();
    std::vector<std::uint8_t> uploaded;
    // A limit equal to the size of the image is enough.
    EXPECT_TRUE(host.readImage(uploaded, status, 1000));
    EXPECT_EQ(uploaded, pattern(1000));
    TraceCapture trace;
    EXPECT_FALSE(host.readImage(uploaded, status, 300));
    // Four blocks make 256 bytes and the fifth would make 320, above the limit of 300. That block
    // is dropped whole and not cut to fit.
    EXPECT_EQ(uploaded, pattern(256));
    EXPECT_EQ(status.bStatus, DFU::errUNKNOWN);
    EXPECT_EQ(trace.text(), "DFUDevice: device sends more than 300 bytes\n");
}

TEST_F(DFUTransferTest, ImagesNeedingMoreBlocksThanTheBlockNumbersCountAreRefusedBeforeTheFirstBlock)
{
    plugDFU(dfuSpec({kTolerant, 255, 64}));
    connectHost();
    // 65,536 full blocks of 256 bytes and the short block after them.
    const std::vector<std::uint8_t> vendor(DFUDevice::kMaxBlocks * 256);
    TraceCapture trace;
    EXPECT_FALSE(host.writeVendorImage(vendor.data(), static_cast<std::uint32_t>(vendor.size()), 0));
    EXPECT_FALSE(host.writeSF2RImage(vendor.data(), static_cast<std::uint32_t>(vendor.size())));
    // 65,535 blocks of 64 bytes and the end block fit; one byte more does not.
    const std::vector<std::uint8_t> dfu(65535 * 64 + 1);
    // These 4,194,241 bytes need 65,536 data blocks, which already use up the numbers 0 to 65535
    // and leave none for the end block.
    EXPECT_FALSE(host.writeImage(dfu.data(), static_cast<std::uint32_t>(dfu.size()), status));
    EXPECT_EQ(status.bStatus, DFU::errUNKNOWN);
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(trace.text(), "DFUDevice: image of 16777216 bytes needs more than 65536 blocks\n"
                            "DFUDevice: image of 16777216 bytes needs more than 65536 blocks\n"
                            "DFUDevice: image of 4194241 bytes needs more than 65536 blocks\n");
}

// Vendor images and flash id

TEST_F(DFUTransferTest, VendorImagesTravelInBlocksOf256Bytes)
{
    plugDFU(dfuSpec({kTolerant, 255, 64}));
    connectHost();
    ASSERT_TRUE(host.writeVendorImage(pattern(300).data(), 300, 3));
    ASSERT_TRUE(host.writeSF2RImage(pattern(512).data(), 512));
    // Image number 8 is refused without a request: the log below has no line for it.
    EXPECT_FALSE(host.writeVendorImage(pattern(10).data(), 10, 8));
    const std::string guard = [] {
        // Four hexadecimal digits and the terminating zero, in the same form as the index field of
        // the log lines.
        char text[5];
        std::snprintf(text, sizeof text, "%04x", DFUDevice::kSF2RGuard);
        return std::string(text);
    }();
    // The 300 bytes go out as 256 and 44 (0x2c), and the short block ends the vendor image. The
    // 512 bytes of the SF2R image fill two blocks exactly and are followed by an empty one. The
    // SF2R lines carry the guard value in their index field.
    EXPECT_EQ(requests(), (std::vector<std::string>{
                              "41 1f 0000 0000 0100 VENDOR_IMAGE -> 256 bytes",
                              "41 1f 0001 0000 002c VENDOR_IMAGE -> 44 bytes",
                              "40 62 0000 " + guard + " 0100 SF2R_IMAGE -> 256 bytes",
                              "40 62 0001 " + guard + " 0100 SF2R_IMAGE -> 256 bytes",
                              "40 62 0002 " + guard + " 0000 SF2R_IMAGE -> 0 bytes",
                          }));
    EXPECT_EQ(emulated->vendorImage(3), pattern(300));
    EXPECT_EQ(emulated->sf2rImage(), pattern(512));

    std::vector<std::uint8_t> read;
    EXPECT_TRUE(host.readVendorImage(read, 3));
    EXPECT_EQ(read, pattern(300));
    EXPECT_TRUE(host.readSF2RImage(read));
    EXPECT_EQ(read, pattern(512));
    // A failed read reports the bytes it got.
    emulated->stallRequests(0xC1, 0x1F, 1);
    // The stall lets one block through, so the second of the two blocks fails and 256 of the 300
    // bytes remain.
    EXPECT_FALSE(host.readVendorImage(read, 3));
    EXPECT_EQ(read.size(), 256u);
    // A device sending more than the caller's limit fails the read.
    EXPECT_FALSE(host.readSF2RImage(read, 511));
    // The second block would bring the total to 512, one above the limit of 511, so only the first
    // is kept.
    EXPECT_EQ(read, pattern(256));
    EXPECT_TRUE(host.readSF2RImage(read, 512));
}

TEST_F(DFUTransferTest, VendorImagesNeedDFUModeAndData)
{
    plugDFU(dfuSpec({kTolerant, 255, 64}, false));
    connectHost();
    // Data and image number are acceptable here, so application mode is what stops this write.
    EXPECT_FALSE(host.writeVendorImage(pattern(10).data(), 10, 0));
    EXPECT_FALSE(host.writeSF2RImage(nullptr, 0));
    EXPECT_TRUE(requests().empty());
}

TEST_F(DFUTransferTest, FlashIdIsFourBytesBigEndian)
{
    struct Case {
        std::optional<std::vector<std::uint8_t>> answer;
        std::uint32_t id;
    };
    // The first byte becomes the highest: 's', 't', '3', '2' are 73 74 33 32. An answer that is
    // too short and no answer at all both give 0, so callers cannot tell the two apart.
    const Case cases[] = {
        {std::vector<std::uint8_t>{'s', 't', '3', '2'}, 0x73743332},
        {std::vector<std::uint8_t>{'s', 't', '3'}, 0},
        {std::nullopt, 0},
    };
    for (auto const& c : cases) {
        EmulatedDFUSpec spec = dfuSpec();
        spec.flashId = c.answer;
        plugDFU(spec);
        connectHost();
        EXPECT_EQ(host.getFlashId(), c.id);
        host.disconnect();
        emulated.reset();
    }
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
