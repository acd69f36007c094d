/*
 * Runs Display::GenericHID against virtual USB devices and checks the bytes that reach their HID
 * and bulk endpoints. A typical test plugs a device, stores the feature report that describes its
 * screen, connects a HID object and passes its raw pointer to the display. connect() or prepare()
 * then takes up the reported geometry, so the report has to be stored before that call. Pictures
 * go out over bulk where hasBulkDisplay() holds and as HID reports otherwise.
 */
#include "display_fixture.hpp"
#include "kestrel2/usb/testing/trace_capture.hpp"
#include "kestrel2/usb/vquc_device.hpp"
#include "uia/picture.hpp"

#include <sstream>

namespace VQ::Kestrel2::Testing {
namespace {

using namespace std::chrono_literals;

// The 1088 follows from the geometry: a report takes 120 pixels of one row, a row of 480 pixels
// needs 4 reports, and 4 x 272 rows gives 1088. At two bytes a pixel that fills 240 of the 256
// payload bytes, and the rest is padding.
TEST_F(DisplayTest, FullRGB565PictureOverHIDLeavesAs1088PaddedReports)
{
    auto virtualDevice = testbed.plug(displaySpec("H1", true, false));
    virtualDevice->setReport(VirtualUSBDevice::kFeatureReport, 0xF8, featureReport(480, 272, 16, 32));
    auto hid = connectHID("H1");
    Display::GenericHID display(0);
    // The display gets only the raw pointer. hid is declared first and so is destroyed after the
    // display that uses it.
    display.setHIDDevice(hid.get());
    display.connect(nullptr);
    ASSERT_FALSE(display.hasBulkDisplay());
    EXPECT_EQ(display.payloadLimit(), 256u);

    UIA::Picture picture;
    ASSERT_TRUE(picture.setSize(480, 272, true));
    picture.clear(0xFFFF0000);
    EXPECT_TRUE(display.sendPicture(picture, GP::Rect{0, 0, 480, 272}, nullptr));
    ASSERT_TRUE(virtualDevice->waitForOutTransfers(kHIDOut, 1088, 10s));
    auto reports = virtualDevice->outTransfers(kHIDOut);
    ASSERT_EQ(reports.size(), 1088u);
    auto const& first = reports.front();
    ASSERT_EQ(first.size(), 265u);
    // Nine header bytes precede the payload: 0xE0, then left, top, width and height, two bytes
    // each with the low one first. Here that is a strip 120 wide and 1 high at 0, 0.
    EXPECT_EQ(std::vector<std::uint8_t>(first.begin(), first.begin() + 9),
              (std::vector<std::uint8_t>{0xE0, 0, 0, 0, 0, 120, 0, 1, 0}));
    std::uint8_t pixel[2];
    std::uint8_t* out = pixel;
    // The expected bytes come from the display's own converter, so these checks pin where a pixel
    // lands in the report and not how RGB565 is encoded.
    Display::convertPixel(0xFFFF0000, Display::kRGB565, out);
    EXPECT_EQ(first[9], pixel[0]);
    EXPECT_EQ(first[10], pixel[1]);
    // Pixel data ends at 9 + 240 - 1 = 248, and the 16 bytes from 249 to 264 hold the 0xCD filler.
    EXPECT_EQ(first[248], pixel[1]);
    EXPECT_EQ(first[249], 0xCD);
    EXPECT_EQ(first[264], 0xCD);
    // Row by row within a chunk, then the next chunk.
    EXPECT_EQ(reports[1][3], 1);
    // The first 272 reports cover the left strip, one per row, so index 272 starts the second
    // strip at x = 120, row 0.
    EXPECT_EQ(reports[272][1], 120);
    EXPECT_EQ(reports[272][3], 0);
}

// One bit per pixel makes 128 bytes for a band of eight rows, so two bands fill a 256-byte payload
// and the 8 bands of a 64-row screen need 4 reports.
TEST_F(DisplayTest, MonochromeColumnsDisplayGoesInFourReportsOfTwoBands)
{
    auto virtualDevice = testbed.plug(displaySpec("H2", true, false));
    virtualDevice->setReport(VirtualUSBDevice::kFeatureReport, 0xF8, featureReport(128, 64, 1, 0));
    auto hid = connectHID("H2");
    Display::GenericHID display(0);
    display.setHIDDevice(hid.get());
    display.prepare();
    UIA::Picture picture;
    ASSERT_TRUE(picture.setSize(128, 64, true));
    picture.clear(0xFF000000);
    EXPECT_TRUE(display.sendPicture(picture, GP::Rect{0, 0, 128, 64}, nullptr));
    ASSERT_TRUE(virtualDevice->waitForOutTransfers(kHIDOut, 4, 5s));
    auto reports = virtualDevice->outTransfers(kHIDOut);
    ASSERT_EQ(reports.size(), 4u);
    // Top and height count bands here, not rows: band 6 with a height of 2 covers rows 48 to 63.
    EXPECT_EQ(std::vector<std::uint8_t>(reports[3].begin(), reports[3].begin() + 9),
              (std::vector<std::uint8_t>{0xE0, 0, 0, 6, 0, 128, 0, 2, 0}));
    EXPECT_EQ(reports[3][9], 0xFF);  // black pixels are set
}

TEST_F(DisplayTest, DisplayInfoPrintsEveryField)
{
    auto bytes = featureReport(480, 272, 16, 32);
    bytes[10] = 0x80;
    std::ostringstream out;
    Display::DisplayInfo(bytes.data()).print(out);
    EXPECT_EQ(out.str(),
              "Resolution X: 480\nResolution Y: 272\nBit Depth:    16\nData Format:  RGB-565\nOrientation:  0\n"
              "Backlight:    40\nContrast:     50\nInverted:     Yes\n");
}

TEST_F(DisplayTest, AnUncompressibleWholeScreenIsStillSentOverBulk)
{
    auto virtualDevice = testbed.plug(displaySpec("B1", true, true));
    virtualDevice->setReport(VirtualUSBDevice::kFeatureReport, 0xF8, featureReport(16, 8, 32, 0x50));
    auto hid = connectHID("B1");
    Display::GenericHID display(0);
    display.setHIDDevice(hid.get());
    display.connect(nullptr);
    ASSERT_TRUE(display.hasBulkDisplay());

    UIA::Picture picture;
    ASSERT_TRUE(picture.setSize(16, 8, true));
    // The low parts run from 0 to 127 without a repeat, so no two neighbours are equal and there
    // is no run to shorten.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            picture.setPixel(x, y, 0xFF000000u | std::uint32_t(y * 16 + x));
    EXPECT_TRUE(display.sendPicture(picture, GP::Rect{0, 0, 16, 8}, nullptr));
    ASSERT_TRUE(virtualDevice->waitForOutTransfers(kBulkOut, 1, 5s));
    auto transfers = virtualDevice->outTransfers(kBulkOut);
    ASSERT_EQ(transfers.size(), 1u);
    // Header, literal command, 128 units, end record, end of update.
    EXPECT_EQ(transfers[0].size(), 16u + 4u + 128u * 4u + 4u + 4u);
    EXPECT_EQ(transfers[0][0], 0x84);
    EXPECT_TRUE(virtualDevice->outTransfers(kHIDOut).empty());

    // An incremental picture without changes sends nothing and is no failure.
    EXPECT_TRUE(display.sendPicture(picture, GP::Rect{0, 0, 16, 8}, &picture));
    EXPECT_EQ(virtualDevice->outTransfers(kBulkOut).size(), 1u);
}

// Each case plugs its devices into a fresh bus: a device plugged right after
// another one was unplugged may take over its bus address.
class BulkInterfaceNotAdopted : public DisplayTest,
                                public ::testing::WithParamInterface<std::pair<std::string, std::string>> {};

TEST_P(BulkInterfaceNotAdopted, WhenItsSerialDiffersOrIsMissing)
{
    auto const& [hidSerial, bulkSerial] = GetParam();
    auto hidDevice = testbed.plug(displaySpec(hidSerial, true, false));
    auto bulkDevice = testbed.plug(displaySpec(bulkSerial, false, true));
    hidDevice->setReport(VirtualUSBDevice::kFeatureReport, 0xF8, featureReport(16, 8, 32, 0x50));
    auto hid = connectHID(hidSerial);
    Display::GenericHID display(0);
    display.setHIDDevice(hid.get());
    display.connect(nullptr);
    EXPECT_FALSE(display.hasBulkDisplay());
    display.disconnect();
    hid->disconnect();
}

INSTANTIATE_TEST_SUITE_P(Serials, BulkInterfaceNotAdopted,
                         ::testing::Values(std::pair<std::string, std::string>{"S-1", "S-2"},
                                           std::pair<std::string, std::string>{"", ""}));

TEST_F(DisplayTest, ADisplayLargerThanAnyKnownIsRefused)
{
    // The capture has to exist before connect(), which writes the line looked for below.
    TraceCapture trace;
    auto virtualDevice = testbed.plug(displaySpec("L1", true, true));
    virtualDevice->setReport(VirtualUSBDevice::kFeatureReport, 0xF8, featureReport(65535, 65535, 32, 0x60));
    auto hid = connectHID("L1");
    Display::GenericHID display(0);
    display.setHIDDevice(hid.get());
    display.connect(nullptr);  // would ask for 17 GB of bulk buffer
    EXPECT_FALSE(display.info().isValid());
    EXPECT_TRUE(trace.contains("GenericHID: display 0 reports 65535 x 65535 pixels, more than any known display\n"))
        << trace.text();
    UIA::Picture picture;
    ASSERT_TRUE(picture.setSize(16, 8, true));
    EXPECT_FALSE(display.sendPicture(picture, GP::Rect{0, 0, 16, 8}, nullptr));
    EXPECT_TRUE(virtualDevice->outTransfers(kBulkOut).empty());

    // The largest display of the device table is taken.
    virtualDevice->setReport(VirtualUSBDevice::kFeatureReport, 0xF8, featureReport(480, 272, 16, 0x60));
    // prepare() takes in the new report without another connect(), so a refused display can
    // recover.
    EXPECT_TRUE(display.prepare());
    EXPECT_EQ(display.info().width(), 480u);
}

TEST_F(DisplayTest, WriteFailuresAreReportedAsFailures)
{
    auto virtualDevice = testbed.plug(displaySpec("F1", true, true));
    virtualDevice->setReport(VirtualUSBDevice::kFeatureReport, 0xF8, featureReport(16, 8, 32, 0x50));
    auto hid = connectHID("F1");
    Display::GenericHID display(0);
    display.setHIDDevice(hid.get());
    display.connect(nullptr);
    ASSERT_TRUE(display.hasBulkDisplay());

    virtualDevice->stallRequests(0x21, 0x09);  // SET_REPORT
    EXPECT_FALSE(display.setBacklight(10));
    EXPECT_FALSE(display.setContrast(10));

    // Eight bytes against a limit of 4 leave the write short, and a short write must count as a
    // failure. The limit still holds for the picture sent below.
    virtualDevice->limitOutTransfers(kBulkOut, 4);
    std::uint8_t const commands[8] = {0x40, 0, 0, 0, 0x40, 0, 0, 0};
    EXPECT_FALSE(display.writeBulkData(commands, sizeof commands));
    UIA::Picture picture;
    ASSERT_TRUE(picture.setSize(16, 8, true));
    EXPECT_FALSE(display.sendPicture(picture, GP::Rect{0, 0, 16, 8}, nullptr));
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
