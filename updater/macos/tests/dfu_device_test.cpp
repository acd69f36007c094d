// The updater's build of the DFU device and the device table, on the macOS
// layer over the stand-in IOKit.

#include "macos/fake_iokit_bus.hpp"

#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/usb/dfu_device.hpp"
#include "kestrel2/usb/usb_device_factory.hpp"

#include <gtest/gtest.h>

namespace VQ::Kestrel2::MacOS {
namespace {

using Testing::ControlReply;
using Testing::ControlSetup;

constexpr std::uint8_t kGetStatus = 3;

// A keyboard in DFU mode whose status answers report `state`.
Testing::DeviceSpec dfuModeKeyboard()
{
    Testing::DeviceSpec spec;
    spec.vendorId = USBDeviceDB::vendorId;
    spec.productId = 0x2112;
    spec.serialNumber = "K61SERIAL";
    // Download, upload, manifestation tolerant, will detach; 64-byte blocks.
    spec.interfaces = {Testing::dfuInterface(0, 2, {9, 0x21, 0x0F, 0xFF, 0x00, 0x40, 0x00, 0x10, 0x01})};
    return spec;
}

TEST(MacDFUDeviceTest, TheDFUInterfaceComesFromTheDeviceInterfaceAndDfuIdleEndsABlock)
{
    FakeMacPlatform platform;
    FakeIOKitBus bus(platform);
    const auto keyboard = bus.plug(dfuModeKeyboard());

    DFUDevice device;
    USBDeviceFactory factory;
    factory.setCallbacks([&device](USBDeviceOSHandle const& handle, USBDeviceFilter const&) { device.connect(handle); },
                         nullptr);
    USBDeviceFilter filter = USBDeviceDB::PlenaraTamsorK61MK3DFU;
    filter.productId = 0x2112;
    ASSERT_TRUE(factory.initWithDeviceFilter(filter, false));
    ASSERT_TRUE(device.isConnected());
    std::uint8_t mode = 0, attributes = 0;
    std::uint16_t detachTimeout = 0, transferSize = 0;
    ASSERT_TRUE(device.getDFUInfo(mode, attributes, detachTimeout, transferSize));
    EXPECT_EQ(mode, DFUDevice::eModeDFU);
    EXPECT_EQ(transferSize, 64);
    EXPECT_EQ(device.getUSBDeviceInfo().serialNumber, "K61SERIAL");

    // The boot loader may be back in dfuIDLE when the block's status is
    // asked; other states than the download's still end it with failure.
    struct Case {
        std::uint8_t state;
        bool taken;
    };
    for (auto const& c : {Case{DFU::dfuIDLE, true}, Case{DFU::dfuDNLOAD_IDLE, true}, Case{DFU::dfuERROR, false}}) {
        SCOPED_TRACE(int(c.state));
        keyboard->setControlHandler([&c](ControlSetup const& setup, std::span<std::uint8_t const>) {
            if (setup.request == kGetStatus)
                return std::optional(ControlReply::withData({0, 0, 0, 0, c.state, 0}));
            return std::optional(ControlReply::withData({}));
        });
        DFUClient::Payload block{};
        block.length = 64;
        DFU::GetStatus status;
        EXPECT_EQ(device.writeDFUData(block, status), c.taken);
        EXPECT_EQ(status.bState, c.state);
    }
}

TEST(MacDFUDeviceTest, TheUpdatersDeviceTableHoldsOneMoreRow)
{
    ASSERT_EQ(USBDeviceDB::devices.size(), 67u);
    USBDeviceDB::Entry const& extra = USBDeviceDB::devices.back();
    EXPECT_STREQ(extra.names.front(), "Plenara Fret Studio");
    EXPECT_EQ(USBDeviceDB::getEntry(0x0D60), &extra);
    // The keyboards' rows are those of every build.
    EXPECT_EQ(USBDeviceDB::getDeviceFilter(0x2110, eUSBDeviceTypeVendor), &USBDeviceDB::PlenaraTamsorK61MK3DFU);
}

}  // namespace
}  // namespace VQ::Kestrel2::MacOS
