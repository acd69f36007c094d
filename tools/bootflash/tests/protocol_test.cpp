// The host protocol through the HID transport against the emulated bootloader,
// in this process and in the device's virtual time.

#include "bootflash/bootflash.hpp"
#include "bootflash/cy_btldr_device.hpp"
#include "bootflash/protocol.hpp"
#include "bootflash/result_codes.hpp"
#include "bootloader_fixture.hpp"
#include "kestrel2/usb/testing/host_cache.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"

#include <gmock/gmock.h>

namespace bootflash::testing {
namespace {

using namespace std::chrono_literals;
using VQ::Kestrel2::CyBtldrDevice;
using VQ::Kestrel2::USBDevice;
using VQ::Kestrel2::USBDeviceFilter;
using VQ::Kestrel2::USBDeviceOSHandle;
using VQ::Kestrel2::Testing::waitForHostCache;

class ProtocolTest : public ::testing::Test {
protected:
    // Switches the emulated device into its bootloader (the switch request
    // by hand) and connects the transport to it.
    void enterBootloader(EmulatedBootloaderSpec spec = bootloaderSpec())
    {
        emulated = std::make_unique<EmulatedBootloader>(testbed, std::move(spec));
        const auto runtimeDevice = emulated->device();
        ASSERT_TRUE(waitForHostCache({runtimeDevice->address()}));
        {
            USBDevice runtime;
            ASSERT_TRUE(runtime.connect(find(kProductId)));
            USBDevice::Request request{0x42, 0x8F, 0x4254, 0x4C44, 0, nullptr, 0};
            ASSERT_EQ(runtime.controlTransfer(request, 0), 0);
        }
        emulated->advance(200ms);
        ASSERT_TRUE(waitForHostCache({emulated->device()->address()}, {runtimeDevice->address()}));
        ASSERT_TRUE(bootloader.connect(find(kProductId | 2)));
    }

    USBDeviceOSHandle find(std::uint16_t productId)
    {
        USBDeviceOSHandle found;
        VQ::Kestrel2::USBDeviceFactory factory;
        factory.setCallbacks([&](USBDeviceOSHandle const& handle, USBDeviceFilter const&) { found = handle; }, nullptr);
        factory.initWithDeviceFilter(USBDeviceFilter(VQ::Kestrel2::eUSBDeviceTypeUSB, "", nullptr, 0, productId),
                                     false);
        return found;
    }

    std::string writeFile(std::vector<std::string> const& lines, std::string const& name = "fw.cyacd",
                          bool lastLineEnd = true)
    {
        std::string text;
        for (auto const& line : lines)
            text += line + "\n";
        if (!lastLineEnd)
            text.pop_back();
        const std::string path = folder / name;
        dfutool::testing::writeText(path, text);
        return path;
    }

    int program(std::string const& path, Action action = eProgram)
    {
        return programFile(action, path, bootloader.transport());
    }

    std::vector<std::string> log() const { return emulated->log(); }

    VQ::Kestrel2::Testing::USBTestbed testbed;
    dfutool::testing::TemporaryFolder folder;
    std::unique_ptr<EmulatedBootloader> emulated;
    CyBtldrDevice bootloader{50ms};
};

TEST_F(ProtocolTest, ARowOf128BytesGoesOutInTwoPiecesAndAProgramRow)
{
    enterBootloader();
    const Bytes row = rowData(128, 1);
    ASSERT_EQ(program(writeFile({headerLine(), rowLine(0, 5, row), rowLine(0, 6, rowData(20, 7))})), eSuccess);

    EXPECT_EQ(log(), (std::vector<std::string>{
                         "8f Switch to Bootloader 4254 4c44 -> restarting",
                         "38 Enter Bootloader -> 00",
                         "32 Get Flash Size -> 00",
                         "37 Send Data: 53 bytes -> 00",
                         "37 Send Data: 53 bytes -> 00",
                         "39 Program Row 00 0005: 22 bytes -> 00",
                         "3a Verify Row 00 0005 -> 00",
                         "39 Program Row 00 0006: 20 bytes -> 00",
                         "3a Verify Row 00 0006 -> 00",
                         "31 Verify Application Checksum -> 00",
                         "3b Exit Bootloader -> no answer",
                     }));
    const auto packets = emulated->packets();
    EXPECT_EQ(packets[2].size(), 60u);  // Send Data, twice
    EXPECT_EQ(packets[3].size(), 60u);
    EXPECT_EQ(packets[4].size(), 32u);  // Program Row: 10 bytes and 22 of data
    EXPECT_EQ(hex(packets[5]).substr(0, 14), "013A0300000500");  // Verify Row of array 0, row 5
    EXPECT_EQ((emulated->rows()), (std::map<EmulatedBootloader::Row, Bytes>{{{0, 5}, row}, {{0, 6}, rowData(20, 7)}}));
    EXPECT_TRUE(emulated->exited());
}

TEST_F(ProtocolTest, ErasingAndVerifying)
{
    enterBootloader();
    const std::string path = writeFile({headerLine(), rowLine(0, 2, rowData(8, 1))});
    EXPECT_EQ(program(path, eVerify), eChecksumMismatch);  // nothing programmed yet
    ASSERT_EQ(program(path), eSuccess);
    EXPECT_EQ(program(path, eVerify), eSuccess);
    EXPECT_EQ(program(path, eErase), eSuccess);
    EXPECT_EQ(emulated->erasedRows(), (std::vector<EmulatedBootloader::Row>{{0, 2}}));
}

TEST_F(ProtocolTest, TheFileMustSuitTheSiliconAndTheFlash)
{
    auto spec = bootloaderSpec();
    spec.arrays = {{0, 9}};
    enterBootloader(spec);
    struct Case {
        std::vector<std::string> lines;
        int result;
    };
    const Case cases[] = {
        {{headerLine(0x1E9602AB), rowLine(0, 0, rowData(4, 1))}, eWrongDevice},
        {{headerLine(), rowLine(4, 0, rowData(4, 1))}, eInvalidArray},
        {{headerLine(), rowLine(0, 10, rowData(4, 1))}, eInvalidRow},
        {{headerLine(), rowLine(1, 0, rowData(4, 1))}, eBootloaderError + 3},  // no array 1
        {{headerLine(), "00"}, eInvalidLength},
        {{"1E96"}, eChecksumMismatch},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(program(writeFile(c.lines)), c.result) << c.lines.front();
        EXPECT_EQ(log().back(), "3b Exit Bootloader -> no answer");  // the bootloader is left in every case
    }
    EXPECT_TRUE(emulated->rows().empty());
}

TEST_F(ProtocolTest, ALostAnswerIsATransportError)
{
    enterBootloader();
    emulated->loseAnswerTo(0x32);
    const int result = program(writeFile({headerLine(), rowLine(0, 0, rowData(4, 1))}));
    EXPECT_EQ(result, eTransportError | int(CyBtldrDevice::eTimeout));
    EXPECT_EQ(errorText(result), "an unknown error occurred");
    EXPECT_EQ(log().back(), "3b Exit Bootloader -> no answer");
}

TEST_F(ProtocolTest, AFileThatCannotBeOpenedStillLeavesTheBootloader)
{
    enterBootloader();
    EXPECT_EQ(flashDevice(bootloader, folder / "gone.cyacd"), eFileError);
    EXPECT_EQ(log().back(), "3b Exit Bootloader -> no answer");
}

TEST(ErrorTextTest, ResultsByCode)
{
    EXPECT_EQ(errorText(eSuccess), "SUCCESS");
    EXPECT_EQ(errorText(eWrongDevice), "detected device does not match the desired device");
    EXPECT_EQ(errorText(11), "the bootloader experienced an error");
    EXPECT_EQ(errorText(eAborted), "the operation was aborted");
    for (int code : {2, 5, 12, eBootloaderError + 5})
        EXPECT_EQ(errorText(code), "an unknown error occurred");
}

TEST_F(ProtocolTest, ALastRowWithoutLineEndIsProgrammedAndCheckedLikeAnyOther)
{
    enterBootloader();
    const Bytes row = rowData(16, 9);
    EXPECT_EQ(program(writeFile({headerLine(), rowLine(0, 1, row)}, "fw.cyacd", false)), eSuccess);
    EXPECT_EQ(emulated->rows().at({0, 1}), row);
    EXPECT_THAT(log(), ::testing::Contains("31 Verify Application Checksum -> 00"));
}

TEST_F(ProtocolTest, CRCPacketsWithABootloaderThatChecksThem)
{
    auto spec = bootloaderSpec();
    spec.crcChecksum = true;
    enterBootloader(spec);
    EXPECT_EQ(program(writeFile({headerLine(kSiliconId, true), rowLine(0, 1, rowData(70, 2))})), eSuccess);
    EXPECT_EQ(emulated->rows().at({0, 1}), rowData(70, 2));
    // Packets with the sum are refused by it.
    EXPECT_EQ(program(writeFile({headerLine(), rowLine(0, 1, rowData(4, 2))})), eBootloaderError + 8);
}

TEST_F(ProtocolTest, ApplicationSlots)
{
    auto spec = bootloaderSpec();
    spec.applicationSlots = 2;
    enterBootloader(spec);
    const std::vector<std::string> lines = {headerLine(), rowLine(0, 3, rowData(8, 4))};
    EXPECT_EQ(program(writeFile(lines, "fw_1.cyacd")), eActiveApplication);  // slot 0 is running
    EXPECT_EQ(program(writeFile(lines, "fw_2.cyacd")), eSuccess);
    EXPECT_EQ(emulated->activeApplication(), 1);
    EXPECT_THAT(log(), ::testing::Contains("36 Set Active Application -> 00"));
}

TEST_F(ProtocolTest, ABootloaderWithoutSlotsTakesAnyFileAsItsOnlyApplication)
{
    enterBootloader();
    EXPECT_EQ(program(writeFile({headerLine(), rowLine(0, 3, rowData(8, 4))}, "fw_2.cyacd")), eSuccess);
    EXPECT_THAT(log(), ::testing::Contains("33 Get Application Status -> 05"));
    EXPECT_THAT(log(), ::testing::Contains("31 Verify Application Checksum -> 00"));
}

TEST_F(ProtocolTest, TheTransportTakesReportsOfAtMost64Bytes)
{
    enterBootloader();
    auto transport = bootloader.transport();
    const Bytes tooLong(65, 0);
    EXPECT_EQ(transport.write(tooLong.data(), tooLong.size()), CyBtldrDevice::eTooLong);
    EXPECT_EQ(emulated->packets().size(), 0u);

    auto spec = bootloaderSpec("5678            ");
    spec.reportSize = 65;  // answers of a report id and 65 bytes
    bootloader.disconnect();
    const std::uint8_t old = emulated->device()->address();
    emulated.reset();
    ASSERT_TRUE(waitForHostCache({}, {old}));
    enterBootloader(spec);
    EXPECT_EQ(program(writeFile({headerLine(), rowLine(0, 0, rowData(4, 1))})), eTransportError | 2);
    EXPECT_EQ(log().back(), "38 Enter Bootloader -> 00");  // no exit after a failed entry
}

TEST_F(ProtocolTest, AnAbortEndsTheRunBeforeTheNextRow)
{
    enterBootloader();
    const std::string path = writeFile({headerLine(), rowLine(0, 0, rowData(4, 1)), rowLine(0, 1, rowData(4, 1))});
    std::vector<std::size_t> rowBytes;
    const int result = programFile(eProgram, path, bootloader.transport(),
                                   [&rowBytes](std::uint8_t, std::uint16_t, std::size_t bytes) {
                                       rowBytes.push_back(bytes);
                                       requestAbort();
                                   });
    EXPECT_EQ(rowBytes, std::vector<std::size_t>{4});
    EXPECT_EQ(result, eAborted);
    EXPECT_EQ(emulated->rows().size(), 1u);
}

}  // namespace
}  // namespace bootflash::testing
