#include "kestrel2/models/model103.hpp"
#include "kestrel2/models/model157.hpp"
#include "kestrel2/models/model289.hpp"
#include "kestrel2/models/model80.hpp"
#include "model_device_fixture.hpp"
#include "uia/picture.hpp"

namespace VQ::Kestrel2::Testing {
namespace {

using namespace std::chrono_literals;

class ModelDisplayTest : public ModelDeviceTest {
protected:
    // Display feature report 0xF8 + index: size, depth, format, backlight 40.
    void describeDisplay(std::uint8_t index, std::uint16_t width, std::uint16_t height, std::uint8_t depth,
                         std::uint8_t format)
    {
        usb->setReport(VirtualUSBDevice::kFeatureReport, std::uint8_t(0xF8 + index),
                       {std::uint8_t(0xF8 + index), std::uint8_t(width), std::uint8_t(width >> 8),
                        std::uint8_t(height), std::uint8_t(height >> 8), depth, format, 0, 40, 50, 0});
    }

    std::vector<Bytes> displayFeatureWrites() const
    {
        std::vector<Bytes> writes;
        for (auto& write : featureWrites())
            if (!write.empty() && write[0] >= 0xF8)
                writes.push_back(write);
        return writes;
    }
};

TEST_F(ModelDisplayTest, HIDDisplayMemberDrawsThroughItsDisplayImplementationAfterConnect)
{
    plug(0x1510);
    describeDisplay(0, 128, 32, 1, Display::kMonoColumns);
    auto pads80 = connect<Model80::Device>();
    takeOutput();
    auto* lcd = pads80->getLCDDisplay();
    ASSERT_NE(lcd, nullptr);
    EXPECT_EQ(lcd->getNumDisplays(), 1u);
    // The display geometry was read by postConnect.
    ASSERT_NE(pads80->display(0), nullptr);
    EXPECT_EQ(pads80->display(0)->info().width(), 128u);

    // The whole 128 x 32 display: four bands, two a report.
    UIA::Picture picture;
    ASSERT_TRUE(picture.setSize(128, 64, true));
    picture.clear(0xFF000000);
    EXPECT_TRUE(lcd->writePicture(0, picture, 0, nullptr));
    ASSERT_TRUE(usb->waitForOutTransfers(kHIDOut, seenOutput + 2, 5s));
    const auto reports = takeOutput();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].size(), 265u);
    EXPECT_EQ(Bytes(reports[0].begin(), reports[0].begin() + 9), (Bytes{0xE0, 0, 0, 0, 0, 128, 0, 2, 0}));

    // The backlight goes to byte 8 of the display's feature report.
    EXPECT_TRUE(lcd->setBacklight(0, 130));
    EXPECT_EQ(lcd->getBacklight(0), 100u);
    const auto writes = displayFeatureWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0][0], 0xF8);
    EXPECT_EQ(writes[0][8], 100);

    // A disconnected member gets no display traffic.
    pads80->disconnect();
    EXPECT_FALSE(lcd->writePicture(0, picture, 0, nullptr));
    EXPECT_TRUE(takeOutput().empty());
}

TEST_F(ModelDisplayTest, Member289HasOneCustomDisplayThatTakesNoPictures)
{
    plug(0x1620);
    describeDisplay(0, 128, 64, 16, Display::kRGB565);
    auto keys289 = connect<Model289::Device>();
    takeOutput();
    auto* lcd = keys289->getLCDDisplay();
    ASSERT_NE(lcd, nullptr);
    EXPECT_EQ(lcd->getNumDisplays(), 1u);
    EXPECT_EQ(lcd->getDataFormat(), std::uint32_t(Display::kCustom));
    UIA::Picture picture;
    ASSERT_TRUE(picture.setSize(128, 64, true));
    const GP::Rect whole{0, 0, 128, 64};
    EXPECT_FALSE(lcd->writePicture(0, picture, 0, &whole));
    EXPECT_FALSE(lcd->writePicture(0, picture, 0, nullptr));
    EXPECT_TRUE(takeOutput().empty());
}

TEST_F(ModelDisplayTest, BulkMembersAdoptTheBulkInterfaceOnConnectAndDropItBeforeDisconnect)
{
    plug(Model157::Device::kProductId49, 0x0100, true);
    describeDisplay(0, 16, 8, 32, Display::kRGB565RLE);
    describeDisplay(1, 16, 8, 32, Display::kRGB565RLE);
    auto keys157 = connect<Model157::Device>();
    ASSERT_NE(keys157->getLCDDisplay(), nullptr);
    ASSERT_TRUE(keys157->display(0)->hasBulkDisplay());
    EXPECT_TRUE(keys157->display(1)->hasBulkDisplay());  // shares the first display's connection

    UIA::Picture picture;
    ASSERT_TRUE(picture.setSize(16, 8, true));
    picture.clear(0xFF00FF00);
    EXPECT_TRUE(keys157->writePicture(1, picture, 0, nullptr));
    ASSERT_TRUE(usb->waitForOutTransfers(kBulkOut, 1, 5s));
    const auto transfers = usb->outTransfers(kBulkOut);
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(transfers[0][0], 0x84);
    EXPECT_EQ(transfers[0][2], 1);  // display index

    keys157->disconnect();
    EXPECT_FALSE(keys157->display(0)->hasBulkDisplay());
    EXPECT_FALSE(keys157->display(1)->hasBulkDisplay());
}

TEST_F(ModelDisplayTest, BulkMemberBacklightIsTheUserDataField)
{
    plug(0x1650);
    storeUserData(userDataRecord(Model103::Device::kFamilyId, 2, {30, 100, 75, 3, 1}));
    auto pads103 = connect<Model103::Device>();
    EXPECT_EQ(pads103->getBacklight(0), 30u);

    // Without a display description the implementation still stores the
    // backlight, and the record carries it.
    pads103->setBacklight(0, 60);
    pads103->writeUserData();
    const auto writes = featureWrites();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back()[0], 0xD0);
    EXPECT_EQ(writes.back()[5], 60);
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
