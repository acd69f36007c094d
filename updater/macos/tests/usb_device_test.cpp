#include "macos/fake_macos_platform.hpp"

#include "kestrel2/usb/usb_device.hpp"

#include <gtest/gtest.h>

namespace VQ::Kestrel2::MacOS {
namespace {

TEST(MacUSBDeviceTest, ConnectReadsTheIdentityAndTransfersRunTimedOrUntimed)
{
    FakeMacPlatform platform;
    FakeMacPlatform::Service service;
    service.vendorId = 0x3A55;
    service.productId = 0x2102;
    service.releaseNumber = 0x0206;
    service.iProduct = 2;
    service.stringDescriptors[2] = FakeMacPlatform::stringDescriptor(u"K49 MK3");
    const IOObject first = platform.plug(service);
    const IOObject second = platform.plug(service);

    USBDevice device;
    ASSERT_TRUE(device.connect(USBDeviceOSHandle(first)));
    EXPECT_TRUE(device.isConnected());
    EXPECT_EQ(device.getOSHandle(), USBDeviceOSHandle(first));
    EXPECT_EQ(device.getUSBDeviceInfo().product, "K49 MK3");
    EXPECT_EQ(platform.references(first), 1);

    std::uint8_t bytes[6] = {};
    USBDevice::Request status{0xA1, 3, 0, 0, 6, bytes, 0};
    EXPECT_EQ(device.controlTransfer(status, 5000), 0);
    EXPECT_EQ(device.controlTransfer(status, 0), 0);
    const auto requests = platform.requests();
    EXPECT_EQ(std::vector<std::string>(requests.end() - 2, requests.end()),
              (std::vector<std::string>{"a1 03 0000 0000 0006 timed 5000/5000", "a1 03 0000 0000 0006 untimed"}));

    // Connecting again replaces the service and lets the first one go.
    ASSERT_TRUE(device.connect(USBDeviceOSHandle(second)));
    EXPECT_EQ(platform.references(first), 0);
    EXPECT_EQ(platform.references(second), 1);

    device.disconnect();
    EXPECT_FALSE(device.isConnected());
    EXPECT_EQ(platform.outstandingReferences(), 0);
    const USBDevice::Status closed = device.controlTransfer(status, 5000);
    EXPECT_EQ(closed, USBDevice::kStatusNotConnected);
    EXPECT_STREQ(USBDevice::statusAsString(closed), "device not connected");
}

TEST(MacUSBDeviceTest, AServiceWithoutDeviceInterfaceIsNotConnected)
{
    FakeMacPlatform platform;
    FakeMacPlatform::Service service;
    service.interfaceFailure = static_cast<IOReturn>(0xE00002C2);
    USBDevice device;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(device.connect(USBDeviceOSHandle(platform.plug(service))));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Couldn't create a USB device interface (e00002c2)\n");
    EXPECT_FALSE(device.isConnected());
    EXPECT_EQ(platform.outstandingReferences(), 0);
}

TEST(MacUSBDeviceTest, StatusTexts)
{
    const std::pair<std::uint32_t, char const*> cases[] = {
        {0, "success"},
        {0x0BADBABE, "device not connected"},
        {0xFFFFFFFF, "(Minus One: -1)"},
        {0xE0000001, "kIOReturnInvalid: should never be seen"},
        {0xE00002BC, "general error"},
        {0xE00002F0, "data was not found"},
        {0xE00002CB, "unknown"},  // a gap of the common range
        {0xE0004001, "Pipe stall, bad CRC"},
        {0xE000400E, "Transaction not sent"},
        {0xE000400F, "Transaction not sent"},
        {0xE000404F, "Pipe has stalled"},
        {0xE0004051, "Transaction timed out"},
        {0xE0004061, "Pipe ref not recognized"},
        {0xE0004062, "unknown"},
        {0x00000001, "unknown"},
    };
    for (auto const& [code, text] : cases)
        EXPECT_STREQ(USBDevice::statusAsString(static_cast<USBDevice::Status>(code)), text) << std::hex << code;
}

}  // namespace
}  // namespace VQ::Kestrel2::MacOS
