#include "tool_bus_fixture.hpp"
#include "toolcli/family_options.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>

namespace dfutool::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr int kUsageExit = 255;      // -1
constexpr int kBatchFileExit = 254;  // -2

Bytes firmware(std::size_t size = 3000)
{
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t(11));
    return bytes;
}

std::size_t count(std::vector<std::string> const& lines, std::string const& part)
{
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](std::string const& line) {
        return line.find(part) != std::string::npos;
    }));
}

class DFUToolTest : public ToolBusTest {};

TEST_F(DFUToolTest, InfoShowsTheSuffixAndChecksTheFile)
{
    const std::string path = folder / "fw.dfu";
    auto image = FirmwareImage::create(4, FirmwareImage::eFormatBIN);
    image->resize(4);
    std::copy_n(Bytes{1, 2, 3, 4}.begin(), 4, image->data());
    image->vendorId = 0x1234;
    image->productId = 0x2110;
    image->version = 0x0207;
    ASSERT_TRUE(image->addSuffix(FirmwareImage::eFormatDFU));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    image->writeFile(file);
    std::fclose(file);
    ASSERT_EQ(readBytes(path).size(), 20u);

    auto run = tool({"-i", path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "\nVID:     0x1234\nPID:     0x2110\nVersion: 0x0207, 2.0.7\nFormat:  DFU\nLength:  4\n"
                       "CRC check succeeded.\n\n");

    Bytes corrupted = readBytes(path);
    corrupted[1] ^= 0x40;
    writeBytes(path, corrupted);
    run = tool({"-info", path});
    EXPECT_EQ(run.status, 1);  // a failed check is no success
    EXPECT_THAT(run.out, HasSubstr("Length:  4\nCRC ERROR!\n"));

    writeBytes(path, {1, 2, 3});
    run = tool({"-i", "FPGA", "3", path});  // a format and an index change nothing here
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("ERROR: not a valid DFU file!\n"));
}

TEST_F(DFUToolTest, UsageHelpAndNoDevice)
{
    const auto usage = tool({"-l", "-l"});
    EXPECT_EQ(usage.status, kUsageExit);
    EXPECT_THAT(usage.out, HasSubstr("    Usage: VQDFUTool [options]\n"));
    EXPECT_THAT(usage.out, Not(HasSubstr("    Help:")));
    EXPECT_EQ(usage.err, "option '-l' after another action\n");

    const auto help = tool({"-help"});
    EXPECT_EQ(help.status, kUsageExit);
    EXPECT_THAT(help.out, HasSubstr("\n    VQ DFU Tool\n    Version " + std::string(toolcli::projectVersion()) + "\n"
                                    "    Copyright (c) Varquist. All rights reserved.\n\n"));
    EXPECT_THAT(help.out, HasSubstr("    Help:\n\n     -list:     list all connected devices\n"));
    EXPECT_THAT(help.out, HasSubstr("                   'Plenara Tamsor K61 MK3', pmxm3-61\n"));
    EXPECT_TRUE(help.out.ends_with(" * *\n\n"));

    const auto none = tool({"-l"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "\nNo supported devices found.\n\n");
}

TEST_F(DFUToolTest, ExitCodesWithoutADeviceOrAFile)
{
    const std::string image = folder / "fw.dfu";
    writeImageFile(image, firmware());
    const std::string missing = folder / "missing.dfu";
    const std::string steps = folder / "steps.txt";
    writeText(steps, "-c getstatus\n");
    const std::string badSteps = folder / "bad-steps.txt";
    writeText(badSteps, "-w " + image + "\n-w " + missing + "\n");
    const std::string noDevice = "\nNo supported devices found.\n\n";
    const std::string noDeviceNeeded = "No supported devices found.\n";  // on standard error
    const std::string notOpened = "-> ERROR: failed to open '" + missing + "'. (No such file or directory)\n";
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string out;  // what the run writes to standard output, or its end
        std::string err;  // what it writes to standard error, or its end
    } cases[] = {
        {{"-l"}, 0, noDevice, ""},  // an empty list of every device there is is a list
        {{"-d", "pmxm3-61", "-l"}, 1, "\n\n", noDeviceNeeded},  // the named device is not there
        {{"-w", image}, 1, "\n\n", noDeviceNeeded},
        {{"-r", folder / "read.dfu"}, 1, "\n\n", noDeviceNeeded},
        {{"-c", "detach"}, 1, "\n\n", noDeviceNeeded},
        {{"-u"}, 1, "\n\n", noDeviceNeeded},
        {{"-b", steps}, 1, " -c getstatus\n\n\n", noDeviceNeeded},
        {{"-w", missing}, 1, "", notOpened},  // before any device is looked for
        {{"-b", badSteps}, 1, " -w " + missing + "\n", notOpened},
        {{"-i", missing}, 1, "\n\n", notOpened},
    };
    for (auto const& c : cases) {
        const auto run = tool(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.back();
        EXPECT_TRUE(run.out.ends_with(c.out)) << run.out;
        EXPECT_TRUE(run.err.ends_with(c.err)) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "read.dfu"));
}

TEST_F(DFUToolTest, AMissingFileLeavesTheDeviceAlone)
{
    auto& device = plugKeyboard();
    const std::string batch = folder / "steps.txt";
    writeText(batch, "-c getstatus\n-w " + (folder / "missing.dfu") + "\n");
    for (auto const& arguments : {std::vector<std::string>{"-w", folder / "missing.dfu"}, {"-b", batch}}) {
        const auto run = tool(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.err, HasSubstr("-> ERROR: failed to open '" + (folder / "missing.dfu") + "'. (No such file or directory)\n"));
    }
    EXPECT_TRUE(device.log().empty());
}

TEST_F(DFUToolTest, ListShowsTheDeviceAndItsDFUInterface)
{
    plugKeyboard();
    const auto run = tool({"-list"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "\n0x3a55 - 0x2110\nVarquist\nTamsor K61 MK3\n5A3C21F0\nFirmware Rev. 0x0123, 1.2.3\n\n"
                       "DFU Mode:       App / Runtime\n"
                       "Attributes:     Download, Upload, Manifestation tolerant, Will detach\n"
                       "Detach Timeout: 255 ms\n"
                       "Transfer Size:  1024 bytes\n\n\n");
}

TEST_F(DFUToolTest, WriteDetachesWritesAndReboots)
{
    auto& device = plugKeyboard();
    const std::string path = folder / "fw.dfu";
    writeImageFile(path, firmware());

    const auto run = tool({"-w", path});
    EXPECT_EQ(run.status, 0) << run.err;
    // One write's lines on one stream; on no terminal without a progress line.
    EXPECT_EQ(run.out, "\n\n");
    EXPECT_EQ(run.err, "-> sending DFU_DETACH...\n-> done.\n-> Waiting for device to re-enumerate...\n-> done.\n"
                       "Writing firmware image '" + path + "' to device ...\n-> done.\n-> Rebooting device.\n");
    EXPECT_EQ(device.flash(), firmware());
    const auto lines = requests(device);
    EXPECT_EQ(count(lines, "DFU_DETACH"), 2u);  // into DFU mode and back
    EXPECT_EQ(count(lines, "FLASH_ID"), 1u);
}

TEST_F(DFUToolTest, OnATerminalTheWriteShowsItsProgressInOneLine)
{
    auto& device = plugKeyboard({}, true);  // in DFU mode already: no wait for a re-enumeration
    const std::string path = folder / "fw.dfu";
    writeImageFile(path, firmware());
    const std::string size = std::to_string(firmware().size());

    // script(1) gives the tool a terminal and copies what it shows.
    const auto run = peer({"/usr/bin/script", "-qefc", std::string(VQ_DFUTOOL_PROGRAM) + " -w " + path, "/dev/null"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_THAT(run.out, HasSubstr("to device ...\r\n\rWriting: "));
    EXPECT_THAT(run.out, HasSubstr("\rWriting: " + size + " of " + size + " bytes (100%)\r\n-> done.\r\n"));
    EXPECT_EQ(device.flash(), firmware());
}

TEST_F(DFUToolTest, AFileForAnotherTargetIsRefusedBeforeAnyWrite)
{
    const std::string path = folder / "fw.dfu";
    struct Case {
        std::uint16_t fileProduct;
        std::vector<std::uint8_t> flashId;
        char const* error;
    };
    const Case cases[] = {
        {0x2100, {'s', 't', '3', '2'},
         "ERROR: this DFU file is not suitable for this device!\n"
         "  File:   VID 0x3a55 PID 0x2100\n"
         "  Device: VID 0x3a55 PID 0x2110\n"},
        {kK61, {'n', 'o', 'n', 'e'},
         "ERROR: this DFU file is not compatible with this device (Flash ID mismatch)!\n"
         "  You might need an updated version of this tool!\n"},
    };
    for (auto const& c : cases) {
        EmulatedDFUSpec spec;
        spec.application = keyboard();
        spec.flashId = c.flashId;
        auto& device = plug(spec);
        writeImageFile(path, firmware(), c.fileProduct);
        const auto run = tool({"-w", path});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.error);
        EXPECT_EQ(count(requests(device), "DFU_"), 0u);  // neither detached nor written
        devices.clear();
    }
}

TEST_F(DFUToolTest, ForceWritesARawFileWholeButNeverACorruptedOne)
{
    auto& device = plugKeyboard({}, true);
    const std::string raw = folder / "fw.bin";
    writeBytes(raw, firmware(100));
    auto run = tool({"-f", "-w", raw});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(device.flash(), firmware(100));

    const std::string dfu = folder / "fw.dfu";
    writeImageFile(dfu, firmware(100));
    Bytes corrupted = readBytes(dfu);
    corrupted[5] ^= 1;
    writeBytes(dfu, corrupted);
    run = tool({"-w", dfu, "-f"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "ERROR: invalid CRC checksum, file corrupted!\n");

    run = tool({"-w", "FPGA", raw});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "ERROR: cannot write BIN files in FPGA custom mode!\n");
}

TEST_F(DFUToolTest, CustomFormatsGoThroughTheVendorRequests)
{
    auto& device = plugKeyboard({}, true);
    const std::string path = folder / "fw.pic";
    writeImageFile(path, firmware(300), kK61, FirmwareImage::eFormatPIC);
    auto run = tool({"-w", "PIC", "5", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("Writing PIC image '" + path + "' to device ...\n-> done.\n"));
    EXPECT_EQ(device.vendorImage(5), firmware(300));

    const std::string copy = folder / "copy.pic";
    run = tool({"-r", "pic", "5", copy});
    EXPECT_EQ(run.status, 0) << run.err;
    std::unique_ptr<FirmwareImage> read;
    ASSERT_TRUE(FirmwareImage::readFile(copy, read, 0));
    EXPECT_EQ(read->format, FirmwareImage::eFormatPIC);
    EXPECT_EQ(read->version, 0);
    EXPECT_EQ(Bytes(read->data(), read->data() + read->length() - kSuffixSize), firmware(300));
}

TEST_F(DFUToolTest, ReadWritesTheUploadIntoAFileWithSuffix)
{
    auto& device = plugKeyboard({}, true);
    device.setUploadSource(firmware(2500));
    const std::string path = folder / "read.dfu";
    const auto run = tool({"-r", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "Reading firmware image from device into '" + path + "'...\n-> Completed (2500 bytes).\n");
    std::unique_ptr<FirmwareImage> image;
    ASSERT_TRUE(FirmwareImage::readFile(path, image, 0));
    EXPECT_EQ(image->format, FirmwareImage::eFormatDFU);
    EXPECT_EQ(image->productId, kK61);
    EXPECT_EQ(image->version, 0x0123);
    EXPECT_TRUE(image->checksumMatches());
    EXPECT_EQ(pythonImageChecksum(path, image->length() - 4),
              std::uint32_t(image->data()[image->length() - 4]) << 24 |
                  std::uint32_t(image->data()[image->length() - 3]) << 16 |
                  std::uint32_t(image->data()[image->length() - 2]) << 8 | image->data()[image->length() - 1]);
}

TEST_F(DFUToolTest, AFailedReadLeavesAnExistingFileAlone)
{
    auto& device = plugKeyboard({}, true);
    device.setUploadSource(firmware(2500));
    device.stallRequests(0xA1, 2, 1);  // the second upload block fails
    const std::string path = folder / "read.dfu";
    writeBytes(path, {9, 9, 9});
    auto run = tool({"-r", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("-> Data read error!\n"));
    EXPECT_EQ(readBytes(path), (Bytes{9, 9, 9}));

    // A device that cannot upload is refused before the file is touched.
    devices.clear();
    plugKeyboard({0x0D, 255, 1024}, true);
    run = tool({"-r", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "-> ERROR: device does not support to read firmware images.\n");
    EXPECT_EQ(readBytes(path), (Bytes{9, 9, 9}));
}

TEST_F(DFUToolTest, AReadIntoAFileThatCannotBeMadeIsRefusedBeforeTheUploadWithTheSystemsReason)
{
    std::filesystem::create_directory(folder / "a-folder");
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {folder / "a-folder", "is a folder"},
        {folder / "no-such-folder/read.dfu", "No such file or directory"},
    };
    for (auto const& c : cases) {
        auto& device = plugKeyboard({}, true);
        device.setUploadSource(firmware(2500));
        const auto run = tool({"-r", c.path});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "-> ERROR: failed to open '" + c.path + "'. (" + c.reason + ")\n");
        EXPECT_EQ(count(requests(device), "DFU_UPLOAD"), 0u) << c.path;
        devices.clear();
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder / "a-folder"));
}

TEST_F(DFUToolTest, ABatchDetachesOnceAndRebootsOnce)
{
    auto& device = plugKeyboard();
    const std::string image = folder / "fw.dfu";
    writeImageFile(image, firmware());
    const std::string batch = folder / "steps.txt";
    writeText(batch, "-w " + image + "\n\n   -sl 5\t\n-c getstatus   \n");

    const auto run = tool({"-b", batch});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("\n-> Using command file '" + batch + "':\n"));
    EXPECT_THAT(run.out, HasSubstr(" -w " + image + "\n -sl 5\n -c getstatus\n"));
    EXPECT_THAT(run.err, HasSubstr("-> Sleeping for 5 ms.\n"));
    EXPECT_THAT(run.out, HasSubstr("Status:         OK (No error condition is present)\nState:          dfuIDLE\n"));
    EXPECT_EQ(device.flash(), firmware());
    const auto lines = requests(device);
    EXPECT_EQ(count(lines, "DFU_DETACH"), 2u);  // into DFU mode, and the reboot at the end
    EXPECT_EQ(run.err.find("-> Rebooting device."), run.err.rfind("-> Rebooting device."));
    EXPECT_NE(run.err.find("-> Rebooting device."), std::string::npos);
}

TEST_F(DFUToolTest, ABadBatchLineStopsTheToolBeforeAnyUSBTraffic)
{
    auto& device = plugKeyboard();
    const std::string batch = folder / "steps.txt";
    writeText(batch, "-c detach\n-l\n");
    auto run = tool({"-batch", batch});
    EXPECT_EQ(run.status, kBatchFileExit);
    EXPECT_THAT(run.err, HasSubstr("-> ERROR: '' is not a valid command line!\n"));
    EXPECT_THAT(run.out, HasSubstr(" -c detach\n -l\n"));

    writeText(batch, "-c detach 1 2 3 4 5 6 7 8\n");  // ten tokens
    run = tool({"-b", batch});
    EXPECT_EQ(run.status, kBatchFileExit);
    EXPECT_THAT(run.err, Not(HasSubstr("is not a valid command line")));

    run = tool({"-b", folder / "missing.txt"});
    EXPECT_EQ(run.status, kBatchFileExit);
    EXPECT_EQ(run.err, "-> ERROR: failed to open '" + (folder / "missing.txt") + "'. (No such file or directory)\n");
    EXPECT_TRUE(device.log().empty());
}

}  // namespace
}  // namespace dfutool::testing
