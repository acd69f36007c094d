#include "macos/audio_driver_identity.hpp"
#include "macos/fake_macos_platform.hpp"
#include "macos/hid_identity.hpp"
#include "macos/service_enumerator.hpp"
#include "macos/usb_identity.hpp"

#include "kestrel2/usb/testing/trace_capture.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace VQ::Kestrel2::MacOS {
namespace {

using namespace std::chrono_literals;

FakeMacPlatform::Service keyboard()
{
    FakeMacPlatform::Service service;
    service.vendorId = 0x3A55;
    service.productId = 0x2100;
    service.releaseNumber = 0x0206;
    return service;
}

TEST(IdentityTest, StringDescriptorsOfEveryShape)
{
    struct Case {
        char const* name;
        std::vector<std::uint8_t> descriptor;  // empty: the request stalls
        bool read;
        std::string text;
    };
    const Case cases[] = {
        {"ascii", FakeMacPlatform::stringDescriptor(u"K49 MK3"), true, "K49 MK3"},
        {"non-ascii and a surrogate pair", FakeMacPlatform::stringDescriptor(u"T\u00e4msor \U0001F3B9"), true,
         "T\xc3\xa4msor \xf0\x9f\x8e\xb9"},
        {"lone surrogate", FakeMacPlatform::stringDescriptor(u"a\xD800"), true, "a\xef\xbf\xbd"},
        {"length 2", {2, 3}, true, ""},
        {"length 3", {3, 3, 'x'}, true, ""},
        {"odd length", {7, 3, 'a', 0, 'b', 0, 'c'}, true, "ab"},
        {"length 1", {1, 3}, false, "kept"},
        {"other type", {4, 2, 'a', 0}, false, "kept"},
        {"stall", {}, false, "kept"},
    };
    FakeMacPlatform platform;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMacPlatform::Service service = keyboard();
        if (!c.descriptor.empty())
            service.stringDescriptors[1] = c.descriptor;
        IOReturn status = 0;
        auto device = platform.openDeviceInterface(platform.plug(service), status);
        std::string text = "kept";
        EXPECT_EQ(readDescriptorString(*device, 1, text), c.read);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(platform.requests().front(), "80 06 0301 0409 0200 untimed");
}

TEST(IdentityTest, TheThreeStringsOfTheDeviceDescriptor)
{
    FakeMacPlatform platform;
    FakeMacPlatform::Service service = keyboard();
    service.iManufacturer = 0;  // none
    service.iProduct = 2;       // unreadable (stalls)
    service.iSerialNumber = 3;
    service.stringDescriptors[3] = FakeMacPlatform::stringDescriptor(u"A1B2C3");
    const IOObject id = platform.plug(service);

    USBDeviceInfo info{0, 0, 0, "stale", "stale", "stale"};
    ASSERT_TRUE(readServiceIdentity(platform, id, info, true));
    EXPECT_EQ(info.vendorId, 0x3A55);
    EXPECT_EQ(info.productId, 0x2100);
    EXPECT_EQ(info.version, 0x0206);
    EXPECT_EQ(info.manufacturer, "");
    EXPECT_EQ(info.product, "");
    EXPECT_EQ(info.serialNumber, "A1B2C3");
    EXPECT_EQ(platform.requests().front(), "80 06 0100 0000 0100 untimed");

    // Without strings only the interface's numbers are read.
    const auto requestsBefore = platform.requests().size();
    ASSERT_TRUE(readServiceIdentity(platform, id, info, false));
    EXPECT_EQ(platform.requests().size(), requestsBefore);
}

TEST(IdentityTest, AnUnreadableDeviceGivesNoIdentityAndSaysWhy)
{
    struct Case {
        char const* name;
        IOReturn interfaceFailure;
        IOReturn descriptorFailure;
        std::size_t descriptorLength;
        char const* printed;
    };
    const Case cases[] = {
        {"no interface", static_cast<IOReturn>(0xE00002C0), 0, 18, "Couldn't create a USB device interface (e00002c0)\n"},
        {"descriptor fails", 0, static_cast<IOReturn>(0xE0004051), 18,
         "getDeviceDescriptor() failed with status 0xe0004051 (Transaction timed out)\n"},
        {"short descriptor", 0, 0, 17, ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMacPlatform platform;
        FakeMacPlatform::Service service = keyboard();
        service.interfaceFailure = c.interfaceFailure;
        service.descriptorFailure = c.descriptorFailure;
        service.descriptorLength = c.descriptorLength;
        const IOObject id = platform.plug(service);
        USBDeviceInfo info;
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(readServiceIdentity(platform, id, info, true));
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed);
    }
}

std::array<std::uint8_t, 110> driverRecord(std::uint16_t version, std::string const& serial = "SN-0001")
{
    std::array<std::uint8_t, 110> bytes{};
    bytes[0] = 0x55;
    bytes[1] = 0x3A;
    bytes[2] = 0x10;
    bytes[3] = 0x0B;
    std::memcpy(bytes.data() + 4, serial.data(), std::min<std::size_t>(serial.size(), 33));
    std::memcpy(bytes.data() + 37, "Cadence Duo", 11);
    std::memcpy(bytes.data() + 70, "Tamsor", 6);
    bytes[104] = static_cast<std::uint8_t>(version);
    bytes[105] = static_cast<std::uint8_t>(version >> 8);
    return bytes;
}

TEST(IdentityTest, TheAudioDriverRecordIsRetriedWhileItsVersionIsZero)
{
    struct Case {
        char const* name;
        std::vector<std::array<std::uint8_t, 110>> records;
        std::vector<std::chrono::milliseconds> sleeps;
        std::uint16_t version;
        char const* lastTrace;
    };
    const Case cases[] = {
        {"ready at once", {driverRecord(0x0105)}, {}, 0x0105, nullptr},
        {"ready after two retries", {driverRecord(0), driverRecord(0), driverRecord(0x0105)}, {100ms, 200ms}, 0x0105,
         "FX2Device: IOConnectCallMethod(GetDeviceInfo) timed out -> sleeping for 200 ms\n"},
        {"never ready", {driverRecord(0)}, {100ms, 200ms, 300ms}, 0,
         "FX2Device: IOConnectCallMethod(GetDeviceInfo) timed out 3 times -> gave up\n"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMacPlatform platform;
        FakeMacPlatform::Service service;
        service.className = ServiceEnumerator::kAudioDriverClass;
        service.driverRecords = c.records;
        const IOObject id = platform.plug(service);
        Testing::TraceCapture trace(Logging::info);

        USBDeviceInfo info;
        ASSERT_TRUE(getAudioDriverDeviceInfo(platform, id, info, true));
        EXPECT_EQ(info.vendorId, 0x3A55);
        EXPECT_EQ(info.productId, 0x0B10);
        EXPECT_EQ(info.version, c.version);
        EXPECT_EQ(info.serialNumber, "SN-0001");
        EXPECT_EQ(info.product, "Cadence Duo");
        EXPECT_EQ(info.manufacturer, "Tamsor");
        EXPECT_EQ(platform.sleeps(), c.sleeps);
        if (c.lastTrace) {
            const std::string text = trace.text();
            EXPECT_EQ(text.substr(text.rfind("FX2Device:")), c.lastTrace);
        } else {
            EXPECT_EQ(trace.text(), "");
        }
    }
}

TEST(IdentityTest, AudioDriverFailuresAndUnterminatedNames)
{
    FakeMacPlatform platform;
    FakeMacPlatform::Service failing;
    failing.driverRecords = {driverRecord(1)};
    failing.driverFailure = static_cast<IOReturn>(0xE00002C7);
    FakeMacPlatform::Service closed = failing;
    closed.userClientOpens = false;
    FakeMacPlatform::Service full;
    full.driverRecords = {driverRecord(1, std::string(40, 'S'))};  // fills all 33 bytes

    Testing::TraceCapture trace(Logging::info);
    USBDeviceInfo info;
    EXPECT_FALSE(getAudioDriverDeviceInfo(platform, platform.plug(failing), info, false));
    EXPECT_EQ(trace.text(), "FX2Device: IOConnectCallMethod(GetDeviceInfo) failed with 0xe00002c7\n");
    EXPECT_FALSE(getAudioDriverDeviceInfo(platform, platform.plug(closed), info, false));

    ASSERT_TRUE(getAudioDriverDeviceInfo(platform, platform.plug(full), info, true));
    EXPECT_EQ(info.serialNumber, std::string(33, 'S'));
    EXPECT_EQ(info.product, "Cadence Duo");
    info = {};
    ASSERT_TRUE(getAudioDriverDeviceInfo(platform, platform.plug(full), info, false));
    EXPECT_EQ(info.serialNumber, "");
}

TEST(IdentityTest, HIDIdentitiesAreCachedUntilTheServiceTerminates)
{
    FakeMacPlatform platform;
    FakeMacPlatform::Service service;
    service.className = ServiceEnumerator::kHIDClass;
    service.registry = MacPlatform::RegistryIdentity{0x3A55, 0x2100, {}, "Tamsor", {}, std::string()};
    const IOObject id = platform.plug(service);

    USBDeviceInfo info;
    ASSERT_TRUE(getHIDDeviceInfo(platform, id, info));
    ASSERT_TRUE(getHIDDeviceInfo(platform, id, info));
    EXPECT_EQ(platform.registryReads(), 1u);
    EXPECT_EQ(info.productId, 0x2100);
    EXPECT_EQ(info.version, 0);
    EXPECT_EQ(info.manufacturer, "Tamsor");

    // A running enumeration sees the service go and drops its entry.
    ServiceEnumerator factory(platform);
    ASSERT_TRUE(factory.initWithDeviceFilter(USBDeviceFilter(eUSBDeviceTypeHID, "", "IOHIDDevice", 0, 0), true));
    platform.unplug(id);
    EXPECT_FALSE(getHIDDeviceInfo(platform, id, info));
    EXPECT_EQ(platform.registryReads(), 2u);
}

}  // namespace
}  // namespace VQ::Kestrel2::MacOS
