#include "display_tool_fixture.hpp"

#include "kestrel2/devices/usb_device_db.hpp"
#include "toolcli/family_options.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

namespace displaytool::testing {
namespace {

using ::testing::ContainsRegex;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::SizeIs;
using ::testing::StartsWith;

const std::string kUsageStart = "\n * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *\n\n"
                                "    VQ Display Implementation Test Tool\n"
                                "    Version " + std::string(toolcli::projectVersion()) + "\n\n";

TEST_F(DisplayToolProgram, UsageErrorsPrintTheUsageAndExitWith255)
{
    for (auto const& arguments : std::vector<std::vector<std::string>>{
             {}, {"-i", "-h"}, {"-d", "pmxm2-25"}, {"info"}, {"-d", "no-such-device", "-i"}}) {
        const auto result = run(arguments);
        EXPECT_EQ(result.status, 255);
        EXPECT_THAT(result.out, StartsWith(kUsageStart));
        EXPECT_THAT(result.out, Not(HasSubstr("Help:")));
    }
}

TEST_F(DisplayToolProgram, HelpAddsTheHelpSectionWithTheDisplayDevices)
{
    const auto result = run({"-h"});
    EXPECT_EQ(result.status, 255);
    EXPECT_THAT(result.out, HasSubstr("    Help:\n\n     -device:    select the device, Name can be\n"
                                      "                   'Plenara Tamsor K25', pmx25\n"));
    EXPECT_THAT(result.out, HasSubstr("                   'Plenara Loom Studio', loom-studio\n"));
    EXPECT_THAT(result.out, Not(HasSubstr("Tamsor K49 MK3")));  // no display
    EXPECT_THAT(result.out, HasSubstr("     -lua:       execute a LUA script\n\n * * *"));
}

TEST_F(DisplayToolProgram, ExitCodesWithoutADeviceOrAFile)
{
    writeBitmap(path("pic.bmp"), 8, 8, gradient);
    writeScript("hello.lua", "print('hello')\n");
    std::filesystem::create_directory(path("folder.lua"));
    const std::string noDevice = "\nNo supported devices found.\n\n";
    // A failed command says so where errors go, too.
    const std::string failed = "No supported devices found.\n";
    const dfutool::testing::ExpectedRun cases[] = {
        {{"-i"}, 0, noDevice, ""},  // information about every device there is
        {{"-d", "pmx25", "-i"}, 1, noDevice, failed},  // a named device is not there
        {{"-w", "pic.bmp"}, 1, noDevice, failed},
        {{"-b", "50"}, 1, noDevice, failed},
        {{"-f", "RGB-565"}, 1, noDevice, failed},
        {{"-l", "hello.lua"}, 1, noDevice, failed},
        // A file that cannot be read fails before any device is looked for.
        {{"-w", "missing.png"}, 1, "", "-> ERROR: failed to open 'missing.png'. (No such file or directory)\n"},
        {{"-l", "absent.lua"}, 1, "", "-> ERROR: failed to open 'absent.lua'. (No such file or directory)\n"},
        {{"-l", "folder.lua"}, 1, "", "-> ERROR: 'folder.lua' is a folder.\n"},
    };
    for (auto const& c : cases)
        dfutool::testing::expectRun(run(c.arguments), c);
}

TEST_F(DisplayToolProgram, InfoPrintsIdentityFirmwareDisplayAndBulkLines)
{
    EmulatedDisplaySpec spec = bulkDisplay(480, 272, 0x20);
    spec.version = 0x0213;
    plug(spec);
    const auto result = run({"-i"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "\n0x3a55 - 0x1610\nVarquist\nDisplay\nD-1\nFirmware Rev. 0x0213, 2.1.3\n\n"
              "Resolution X: 480\nResolution Y: 272\nBit Depth:    16\nData Format:  RGB-565\nOrientation:  0\n"
              "Backlight:    40\nContrast:     50\nInverted:     No\n"
              "Bulk Display: Yes\n\n\n");
}

TEST_F(DisplayToolProgram, ASerialNumberSelectsOneOfTwoDevicesAndAVersionBelow256IsAlsoDecimal)
{
    EmulatedDisplaySpec first = bulkDisplay(64, 32, 0x20);
    first.serialNumber = "A-1";
    EmulatedDisplaySpec second = first;
    second.serialNumber = "B-2";
    second.version = 0x0042;
    plug(first);
    plug(second);
    const auto result = run({"-d", "0x1610", "-s", "B-2", "-i"});
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.out, HasSubstr("B-2\nFirmware Rev. 66, 0x0042, 0.4.2\n"));
    EXPECT_THAT(result.out, Not(HasSubstr("A-1")));

    EXPECT_EQ(run({"-s", "C-3", "-i"}).out, "\nNo supported devices found.\n\n");
}

TEST_F(DisplayToolProgram, WriteSendsHeaderPictureAndEndOfUpdateInOneBulkTransfer)
{
    EmulatedDisplay& display = plug(bulkDisplay(480, 272, 0x20));
    writeBitmap(path("pic.bmp"), 40, 20, gradient);
    const auto result = run({"-w", "pic.bmp"});
    EXPECT_EQ(result.status, 0) << result.err;

    Bytes expected{0x84, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 20};
    const Bytes pixels = encoded(40, 20, 0x20, gradient);
    expected.insert(expected.end(), pixels.begin(), pixels.end());
    expected.insert(expected.end(), {0x40, 0, 0, 0});
    EXPECT_THAT(display.bulkTransfers(), ElementsAre(expected));
    EXPECT_TRUE(display.outputReports().empty());
}

TEST_F(DisplayToolProgram, APictureLargerThanTheDisplayIsCutToIt)
{
    EmulatedDisplay& display = plug(bulkDisplay(32, 16, 0x20));
    writeBitmap(path("big.bmp"), 50, 40, gradient);
    run({"-w", "big.bmp"});
    const auto transfers = display.bulkTransfers();
    ASSERT_THAT(transfers, SizeIs(1));
    EXPECT_THAT(Bytes(transfers[0].begin() + 12, transfers[0].begin() + 16), ElementsAre(0, 32, 0, 16));
    EXPECT_THAT(transfers[0], SizeIs(16 + 32 * 16 * 2 + 4));
}

TEST_F(DisplayToolProgram, APictureOf60RowsOnAMonoColumnDisplayWritesSevenBandsOf8Rows)
{
    EmulatedDisplaySpec spec;
    spec.vendorId = VQ::Kestrel2::USBDeviceDB::vendorId;
    spec.productId = 0x1340;  // a HID display of 128 x 64 pixels
    spec.width = 128;
    spec.height = 64;
    spec.bitDepth = 1;
    spec.dataFormat = 0;
    spec.bulk = false;
    EmulatedDisplay& display = plug(spec);
    writeBitmap(path("mono.bmp"), 128, 60, [](int, int) { return 0xFF000000u; });
    EXPECT_EQ(run({"-w", "mono.bmp"}).status, 0);

    // Reports of two bands of 128 columns: id, x, band, width, bands.
    std::vector<std::vector<int>> headers;
    for (Bytes const& report : display.outputReports())
        headers.push_back({report[0], report[1] | report[2] << 8, report[3] | report[4] << 8,
                           report[5] | report[6] << 8, report[7] | report[8] << 8});
    EXPECT_THAT(headers, ElementsAre(ElementsAre(0xE0, 0, 0, 128, 2), ElementsAre(0xE0, 0, 2, 128, 2),
                                     ElementsAre(0xE0, 0, 4, 128, 2), ElementsAre(0xE0, 0, 6, 128, 1)));
}

TEST_F(DisplayToolProgram, PictureFilesThatCannotBeUsedAreReported)
{
    plug(bulkDisplay(32, 16, 0x20));
    dfutool::testing::writeText(path("text.bmp"), "no picture");
    auto result = run({"-w", "missing.png"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "-> ERROR: failed to open 'missing.png'. (No such file or directory)\n");
    result = run({"-w", "text.bmp"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("-> ERROR: failed to read 'text.bmp' (invalid file format?).\n"));
    EXPECT_TRUE(displays[0]->bulkTransfers().empty());
}

TEST_F(DisplayToolProgram, ABulkDisplayProductWithoutItsBulkInterfaceGetsNoPicture)
{
    EmulatedDisplaySpec spec = bulkDisplay(32, 16, 0x20);
    spec.bulk = false;
    EmulatedDisplay& display = plug(spec);
    writeBitmap(path("pic.bmp"), 8, 8, gradient);
    const auto result = run({"-w", "pic.bmp"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("ERROR: cannot connect to bulk display!\n\n"));
    EXPECT_TRUE(display.outputReports().empty());
}

TEST_F(DisplayToolProgram, SettingsAreReadBackAndConfirmed)
{
    EmulatedDisplay& display = plug(bulkDisplay(32, 16, 0x20));
    auto result = run({"-b", "0x64"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "\nSUCCESS.\n\n");
    EXPECT_EQ(display.featureReport()[8], 100);

    result = run({"-f", "RGB-565-RLE"});
    EXPECT_EQ(result.out, "\nSUCCESS.\n\n");
    EXPECT_EQ(display.featureReport()[6], 0x60);

    display.keepOnSet(9, 7);  // the display keeps its own contrast
    result = run({"-c", "50"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.out, StartsWith("\nERROR.\n\nResolution X: 32\n"));
    EXPECT_THAT(result.out, HasSubstr("Contrast:     7\n"));
}

TEST_F(DisplayToolProgram, AnimationPrintsTheFrameReportAfterOneTransferPerFrame)
{
    EmulatedDisplay& display = plug(bulkDisplay(16, 8, 0x20));
    writeBitmap(path("pic.bmp"), 16, 8, gradient);
    const auto result = run({"-w", "pic.bmp", "-a", "left", "100"});
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.out,
                ContainsRegex("\n100 frames took 00:00:[0-9][0-9]\\.[0-9][0-9][0-9] \\([0-9.e+]+ frames per second\\)\n"));
    const auto transfers = display.bulkTransfers();
    ASSERT_THAT(transfers, SizeIs(100));
    // After as many steps as the picture is wide the frame is the first one again.
    EXPECT_EQ(transfers[16], transfers[0]);
    EXPECT_NE(transfers[1], transfers[0]);
}

TEST_F(DisplayToolProgram, ARunLengthFormatAnimatesIncrementally)
{
    EmulatedDisplay& display = plug(bulkDisplay(16, 8, 0x20));
    writeBitmap(path("pic.bmp"), 16, 8, gradient);
    const auto result = run({"-f", "RGB-565-RLE", "-w", "pic.bmp", "-a", "down", "3"});
    EXPECT_EQ(result.err.find("Using incremental bulk mode.\n") != std::string::npos, true) << result.err;
    const auto transfers = display.bulkTransfers();
    ASSERT_THAT(transfers, SizeIs(3));
    for (Bytes const& transfer : transfers)
        EXPECT_EQ(transfer[3], 0x60);
    EXPECT_EQ(display.featureReport()[6], 0x20);  // the device was not told
}

// The images a segment display received, from its HID display reports.
std::vector<Bytes> segmentImages(EmulatedDisplay const& display)
{
    std::vector<Bytes> images(1);
    for (Bytes const& report : display.outputReports()) {
        const int rows = report[7] | report[8] << 8;
        images.back().insert(images.back().end(), report.begin() + 9, report.begin() + 9 + rows * 48);
        if (images.back().size() == 432)
            images.emplace_back();
    }
    images.pop_back();
    return images;
}

TEST_F(DisplayToolProgram, SegmentTextAnimatedUpExchangesTheTwoDisplaysEachStep)
{
    EmulatedDisplaySpec spec = bulkDisplay(8, 9, 9);  // Custom: 48 bytes a row
    spec.productId = 0x1340;
    spec.bulk = false;
    EmulatedDisplay& display = plug(spec);
    dfutool::testing::writeText(path("text.txt"), "=#\nHELLO.\nWORLD\n");
    const auto result = run({"-w", "text.txt", "-a", "up", "2"});
    EXPECT_THAT(result.out, HasSubstr("\n2 frames took 00:00:"));
    const auto images = segmentImages(display);
    ASSERT_THAT(images, SizeIs(3));
    const auto plane = [](Bytes const& image, int index) {
        return Bytes(image.begin() + index * 144, image.begin() + (index + 1) * 144);
    };
    EXPECT_NE(plane(images[0], 1), plane(images[0], 2));
    EXPECT_EQ(plane(images[1], 1), plane(images[0], 2));
    EXPECT_EQ(plane(images[1], 2), plane(images[0], 1));
    EXPECT_EQ(images[2], images[0]);
    EXPECT_EQ(plane(images[1], 0), plane(images[0], 0));
}

TEST_F(DisplayToolProgram, SegmentTextAnimatedLeftRotatesOneCellAcrossRowEnds)
{
    EmulatedDisplaySpec spec = bulkDisplay(8, 9, 9);
    spec.productId = 0x1340;
    spec.bulk = false;
    EmulatedDisplay& display = plug(spec);
    dfutool::testing::writeText(path("text.txt"), "\nABCDEFGH_IJ\n\n");
    run({"-w", "text.txt", "-a", "l", "1"});
    const auto images = segmentImages(display);
    ASSERT_THAT(images, SizeIs(2));
    Bytes rotated(images[0].begin() + 144, images[0].begin() + 288);
    std::rotate(rotated.begin(), rotated.begin() + 2, rotated.end());
    EXPECT_EQ(Bytes(images[1].begin() + 144, images[1].begin() + 288), rotated);
}

TEST_F(DisplayToolProgram, LuaNeedsTheBulkInterface)
{
    EmulatedDisplaySpec spec = bulkDisplay(32, 16, 0x20);
    spec.productId = 0x1340;
    spec.bulk = false;
    plug(spec);
    writeScript("hello.lua", "print('hello')\n");
    const auto result = run({"-l", "hello.lua"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("ERROR: no bulk display interface found!\n"));
    EXPECT_THAT(result.out, Not(HasSubstr("hello")));
}

}  // namespace
}  // namespace displaytool::testing
