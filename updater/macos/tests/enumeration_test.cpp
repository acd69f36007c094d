#include "macos/fake_macos_platform.hpp"
#include "macos/service_enumerator.hpp"

#include <gtest/gtest.h>

namespace VQ::Kestrel2::MacOS {
namespace {

constexpr std::uint16_t kMaker = 0x3A55;
constexpr std::uint16_t kOther = 0x1234;

FakeMacPlatform::Service usbService(std::uint16_t vendorId, std::uint16_t productId,
                                    std::string className = ServiceEnumerator::kUSBClass)
{
    FakeMacPlatform::Service service;
    service.className = std::move(className);
    service.vendorId = vendorId;
    service.productId = productId;
    return service;
}

struct Reported {
    IOObject service;
    eUSBDeviceType type;
    bool operator==(Reported const&) const = default;
};

class EnumerationTest : public ::testing::Test {
protected:
    EnumerationTest()
    {
        factory.setCallbacks([this](IOObject service, USBDeviceFilter const& filter) {
            added.push_back({service, filter.type});
        },
                             [this](IOObject service, USBDeviceFilter const& filter) {
                                 removed.push_back({service, filter.type});
                             });
    }

    FakeMacPlatform platform;
    ServiceEnumerator factory{platform};
    std::vector<Reported> added;
    std::vector<Reported> removed;
};

TEST_F(EnumerationTest, AVendorFilterOfClassIOUSBDeviceReadsEveryIdentityBeforeReporting)
{
    const IOObject keyboard = platform.plug(usbService(kMaker, 0x2100));
    platform.plug(usbService(kOther, 0x2100));
    const IOObject k32 = platform.plug(usbService(kMaker, 0x2410));
    platform.plug(usbService(kMaker, 0x2100, "IOHIDDevice"));  // another class

    ASSERT_TRUE(factory.initWithDeviceFilter(USBDeviceFilter(eUSBDeviceTypeVendor, "", "IOUSBDevice", kMaker, 0), false));
    EXPECT_EQ(added, (std::vector<Reported>{{keyboard, eUSBDeviceTypeVendor}, {k32, eUSBDeviceTypeVendor}}));
    EXPECT_EQ(platform.interfaceOpens(), 3u);
    ASSERT_FALSE(platform.dictionaries().empty());
    EXPECT_EQ(platform.dictionaries().front().className, "IOUSBDevice");
    EXPECT_TRUE(platform.dictionaries().front().numbers.empty());
}

TEST_F(EnumerationTest, WithBothIdsIOKitMatchesAndNoIdentityIsRead)
{
    const IOObject keyboard = platform.plug(usbService(kMaker, 0x2102));
    platform.plug(usbService(kMaker, 0x2100));

    ASSERT_TRUE(factory.initWithDeviceFilter(USBDeviceFilter(eUSBDeviceTypeUSB, "", "IOUSBDevice", kMaker, 0x2102), false));
    EXPECT_EQ(added, (std::vector<Reported>{{keyboard, eUSBDeviceTypeUSB}}));
    EXPECT_EQ(platform.interfaceOpens(), 0u);
    const auto numbers = platform.dictionaries().front().numbers;
    EXPECT_EQ(numbers, (std::vector<std::pair<std::string, std::uint32_t>>{{"idVendor", kMaker}, {"idProduct", 0x2102}}));
}

TEST_F(EnumerationTest, TheClassNameDecidesTheTypeAndWhetherIdentitiesAreRead)
{
    struct Case {
        char const* className;
        std::uint16_t vendorId;
        eUSBDeviceType reportedType;
        bool identityRead;
    };
    const Case cases[] = {
        {"de_brolan_driver_VQUSBAudioDevice", kMaker, eUSBDeviceTypeAudio, true},
        {"IOHIDDevice", kMaker, eUSBDeviceTypeHID, true},
        {"IOHIDDevice", 0, eUSBDeviceTypeHID, false},
        // Any other class reports every service of the class, unread.
        {"IOUSBHostInterface", kMaker, eUSBDeviceTypeUSB, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.className);
        FakeMacPlatform fresh;
        FakeMacPlatform::Service service = usbService(kMaker, 0x2100, c.className);
        service.registry = MacPlatform::RegistryIdentity{kMaker, 0x2100, 0x0100, {}, {}, {}};
        std::array<std::uint8_t, 110> record{};
        record[0] = kMaker & 0xFF;
        record[1] = kMaker >> 8;
        record[104] = 1;
        service.driverRecords = {record};
        const IOObject id = fresh.plug(service);

        std::vector<Reported> reported;
        ServiceEnumerator own(fresh);
        own.setCallbacks([&](IOObject s, USBDeviceFilter const& filter) { reported.push_back({s, filter.type}); },
                         nullptr);
        ASSERT_TRUE(own.initWithDeviceFilter(USBDeviceFilter(eUSBDeviceTypeUSB, "", c.className, c.vendorId, 0), false));
        EXPECT_EQ(reported, (std::vector<Reported>{{id, c.reportedType}}));
        EXPECT_EQ(fresh.registryReads() + fresh.driverCalls() + fresh.interfaceOpens() > 0, c.identityRead);
    }
}

TEST_F(EnumerationTest, ARunningEnumerationReportsArrivalsAndOnlyTheRemovalOfReportedServices)
{
    const IOObject present = platform.plug(usbService(kMaker, 0x2100));
    ASSERT_TRUE(factory.initWithDeviceFilter(USBDeviceFilter(eUSBDeviceTypeUSB, "", "IOUSBDevice", kMaker, 0), true));
    const IOObject arrived = platform.plug(usbService(kMaker, 0x2110));
    const IOObject foreign = platform.plug(usbService(kOther, 0x2110));  // seen, never reported
    EXPECT_EQ(added, (std::vector<Reported>{{present, eUSBDeviceTypeUSB}, {arrived, eUSBDeviceTypeUSB}}));

    platform.unplug(foreign);
    platform.unplug(present);
    EXPECT_EQ(removed, (std::vector<Reported>{{present, eUSBDeviceTypeUSB}}));
    EXPECT_EQ(platform.references(present), 0);
    EXPECT_EQ(platform.references(foreign), 0);

    factory.deInit();
    EXPECT_EQ(platform.openPorts(), 0);
    EXPECT_EQ(platform.outstandingReferences(), 0);
    platform.plug(usbService(kMaker, 0x2120));
    platform.unplug(arrived);
    EXPECT_EQ(added.size(), 2u);
    EXPECT_EQ(removed.size(), 1u);
}

TEST_F(EnumerationTest, ASinglePassEndsBeforeTheCallReturnsAndHoldsNoReferences)
{
    const IOObject keyboard = platform.plug(usbService(kMaker, 0x2100));
    ASSERT_TRUE(factory.initWithDeviceFilter(USBDeviceFilter(eUSBDeviceTypeUSB, "", "IOUSBDevice", kMaker, 0), false));
    EXPECT_EQ(platform.openPorts(), 0);
    EXPECT_EQ(platform.outstandingReferences(), 0);
    platform.plug(usbService(kMaker, 0x2110));
    platform.unplug(keyboard);
    EXPECT_EQ(added.size(), 1u);
    EXPECT_TRUE(removed.empty());
}

TEST_F(EnumerationTest, AFilterWithoutClassOrWithoutPortReportsNothing)
{
    platform.plug(usbService(kMaker, 0x2100));
    EXPECT_FALSE(factory.initWithDeviceFilter(USBDeviceFilter(eUSBDeviceTypeUSB, "", nullptr, kMaker, 0), false));
    EXPECT_TRUE(platform.dictionaries().empty());
    platform.refuseNotificationPorts(true);
    EXPECT_FALSE(factory.initWithDeviceFilter(USBDeviceFilter(eUSBDeviceTypeUSB, "", "IOUSBDevice", kMaker, 0), true));
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(platform.outstandingReferences(), 0);
}

TEST_F(EnumerationTest, IdentitiesByTheFiltersType)
{
    FakeMacPlatform::Service service = usbService(kMaker, 0x2100);
    service.releaseNumber = 0x0207;
    service.iSerialNumber = 3;
    service.stringDescriptors[3] = FakeMacPlatform::stringDescriptor(u"A1B2C3");
    const IOObject id = platform.plug(service);

    USBDeviceInfo info;
    for (const auto type : {eUSBDeviceTypeUSB, eUSBDeviceTypeVendor}) {
        info = {};
        ASSERT_TRUE(ServiceEnumerator::getDeviceInfoForOSHandleWithFilter(
            platform, id, USBDeviceFilter(type, "", "IOUSBDevice", 0, 0), info, true));
        EXPECT_EQ(info.version, 0x0207);
        EXPECT_EQ(info.serialNumber, "A1B2C3");
    }
    EXPECT_FALSE(ServiceEnumerator::getDeviceInfoForOSHandleWithFilter(
        platform, id, USBDeviceFilter(eUSBDeviceTypeBulkData, "", "IOUSBDevice", 0, 0), info, true));
}

}  // namespace
}  // namespace VQ::Kestrel2::MacOS
