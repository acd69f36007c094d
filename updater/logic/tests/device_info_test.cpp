#include "logic/device_info.hpp"

#include <gtest/gtest.h>

namespace VQ::TAMK3 {
namespace {

TEST(DeviceInfoTest, VersionTextUpdateAndPictureOfAConnectedKeyboard)
{
    struct Case {
        std::uint16_t productId;
        std::uint16_t version;
        char const* installed;
        bool updateAvailable;
        char const* picture;
    };
    const Case cases[] = {
        {0x2100, 0x0206, "2.0.6", true, "TAMK3/pictures/device.png"},
        {0x2102, 0x0207, "2.0.7", false, "TAMK3/pictures/device.png"},
        {0x2110, 0x0300, "3.0.0", false, "TAMK3/pictures/device-tam3-61.png"},
        {0x2112, 0x0112, "1.1.2", true, "TAMK3/pictures/device-tam3-61.png"},
        {0x2120, 0x1234, "18.3.4", false, "TAMK3/pictures/device-tam3-88.png"},
        {0x2122, 0x0000, "0.0.0", true, "TAMK3/pictures/device-tam3-88.png"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.installed);
        const Kestrel2::USBDeviceInfo usb{0x3A55, c.productId, c.version, "Tamsor", "K61 MK3", "A1B2C3"};
        const DeviceInfo info = describeDevice(&usb, "https://support.example/updates");
        EXPECT_EQ(info.productId, c.productId);
        EXPECT_EQ(info.version, c.version);
        EXPECT_EQ(info.serialNumber, "A1B2C3");
        EXPECT_EQ(info.installedVersion, c.installed);
        EXPECT_EQ(info.newestVersion, "2.0.7");
        EXPECT_EQ(info.updateAvailable, c.updateAvailable);
        EXPECT_EQ(info.picturePath, c.picture);
        EXPECT_EQ(info.troubleshootingUrl, "https://support.example/updates");
    }
}

TEST(DeviceInfoTest, WithoutAKeyboardOnlyTheNewestVersionPictureAndLinkAreSet)
{
    const DeviceInfo info = describeDevice(nullptr, "https://support.example/updates");
    EXPECT_EQ(info.vendorId, 0);
    EXPECT_EQ(info.productId, 0);
    EXPECT_EQ(info.version, 0);
    EXPECT_EQ(info.serialNumber, "");
    EXPECT_EQ(info.installedVersion, "");
    EXPECT_EQ(info.newestVersion, "2.0.7");
    EXPECT_FALSE(info.updateAvailable);
    EXPECT_EQ(info.picturePath, "TAMK3/pictures/device.png");
    EXPECT_EQ(info.troubleshootingUrl, "https://support.example/updates");
}

TEST(DeviceInfoTest, OnlyTheThreeLargeModelsAreAcceptedInEitherMode)
{
    for (std::uint16_t id : {0x2100, 0x2102, 0x2110, 0x2112, 0x2120, 0x2122})
        EXPECT_TRUE(isAcceptedProductId(id)) << std::hex << id;
    // The K32 in both modes, other modes' bits, and no device.
    for (std::uint16_t id : {0x2410, 0x2412, 0x2101, 0x2106, 0x2130, 0x0000})
        EXPECT_FALSE(isAcceptedProductId(id)) << std::hex << id;
}

}  // namespace
}  // namespace VQ::TAMK3
