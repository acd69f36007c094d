#include "display_fixture.hpp"
#include "kestrel2/segment/led_display_image.hpp"

namespace VQ::Kestrel2::Testing {
namespace {

using namespace std::chrono_literals;

class LEDDisplayImageSendTest : public DisplayTest {
protected:
    // A segment display describing itself with the given geometry, and the
    // display object over it.
    void plugSegmentDisplay(std::string const& serial, std::uint16_t width, std::uint16_t height, std::uint8_t format)
    {
        device = testbed.plug(displaySpec(serial, true, false));
        device->setReport(VirtualUSBDevice::kFeatureReport, 0xF8, featureReport(width, height, 1, format));
        hid = connectHID(serial);
        display.setHIDDevice(hid.get());
        display.prepare();
    }

    LEDDisplayImage image()
    {
        LEDDisplayImage image;
        for (unsigned row = 0; row < LEDDisplayImage::kRows; ++row)
            for (unsigned column = 0; column < LEDDisplayImage::kColumns; ++column) {
                image.setCharacter(0, row, column, char('A' + (row + column) % 26));
                image.setCharacter(1, row, column, char('0' + column));
            }
        image.setIndicator(4, 8, 3);
        return image;
    }

    std::shared_ptr<VirtualUSBDevice> device;
    std::unique_ptr<HIDDevice> hid;
    Display::GenericHID display{0};
};

TEST_F(LEDDisplayImageSendTest, TheImageGoesOutAsOneRawRegionInWholeRows)
{
    plugSegmentDisplay("G1", 48, 9, 0);
    const LEDDisplayImage sent = image();
    ASSERT_TRUE(sent.send(display));

    // 48-byte rows: five rows in the first report, four in the second.
    ASSERT_TRUE(device->waitForOutTransfers(kHIDOut, 2, 5s));
    const auto reports = device->outTransfers(kHIDOut);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(std::vector<std::uint8_t>(reports[0].begin(), reports[0].begin() + 9),
              (std::vector<std::uint8_t>{0xE0, 0, 0, 0, 0, 48, 0, 5, 0}));
    EXPECT_EQ(std::vector<std::uint8_t>(reports[1].begin(), reports[1].begin() + 9),
              (std::vector<std::uint8_t>{0xE0, 0, 0, 5, 0, 48, 0, 4, 0}));
    auto const& bytes = sent.bytes();
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 240, reports[0].begin() + 9));
    EXPECT_TRUE(std::equal(bytes.begin() + 240, bytes.end(), reports[1].begin() + 9));
    EXPECT_EQ(reports[1][9 + 192], 0xCD);
}

TEST_F(LEDDisplayImageSendTest, NothingIsSentWhenARowDoesNotFitAReport)
{
    plugSegmentDisplay("G2", 432, 1, 1);
    EXPECT_FALSE(image().send(display));
    EXPECT_TRUE(device->outTransfers(kHIDOut).empty());
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
