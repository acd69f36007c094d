#include "kestrel2/logging.hpp"
#include "kestrel2/models/model103.hpp"
#include "kestrel2/models/model157.hpp"
#include "kestrel2/models/model21.hpp"
#include "kestrel2/models/model289.hpp"
#include "model_device_fixture.hpp"

#include <utility>

namespace VQ::Kestrel2::Testing {
namespace {

using Property = std::pair<std::uint32_t, std::uint32_t>;

class FlagHandlerTest : public ModelDeviceTest {
protected:
    ControllerDevice::EventCallback recorder()
    {
        return [this](const DeviceEvent& event) {
            if (event.type == DeviceEvent::UIntProperty)
                properties.emplace_back(event.id, event.value.uintValue);
        };
    }

    // Status report 1 with the given payload bytes set, `size` bytes in all.
    static HIDReport statusReport(std::size_t size, std::vector<std::pair<std::size_t, std::uint8_t>> bytes)
    {
        Bytes report(size, 0);
        report[0] = 1;
        for (auto [position, value] : bytes)
            report[1 + position] = value;
        return HIDReport(report);
    }

    std::vector<Property> takeProperties() { return std::exchange(properties, {}); }

    std::vector<Property> properties;
};

TEST_F(FlagHandlerTest, Member289FootswitchBeforePedalAndOctaveRootKeysBelow88Keys)
{
    TraceCapture trace(Logging::info);
    Logging::allowedCategories.insert("Detect.Event");
    Logging::allowedCategories.insert("Key.Event");
    Model289::Device keys289({}, recorder());  // 49 keys until connected
    keys289.handleInputReport(statusReport(38, {{4, 0x18}, {36, 36}}));
    EXPECT_EQ(takeProperties(), (std::vector<Property>{{fourCC("FS01"), 1}, {fourCC("Pdl1"), 1}, {fourCC("RKey"), 36}}));
    EXPECT_EQ(keys289.m_status, 0x18);
    EXPECT_EQ(keys289.m_rootKey, 36u);

    keys289.handleInputReport(statusReport(38, {{4, 0x10}, {36, 30}}));
    EXPECT_EQ(takeProperties(), (std::vector<Property>{{fourCC("FS01"), 0}}));
    EXPECT_EQ(keys289.m_rootKey, 36u);
    EXPECT_NE(trace.text().find("Key.Event: Invalid root key 30\n"), std::string::npos);
    EXPECT_NE(trace.text().find("Detect.Event: Footswitch detect changed to 0\n"), std::string::npos);
    Logging::allowedCategories.erase("Detect.Event");
    Logging::allowedCategories.erase("Key.Event");

    keys289.reset();
    EXPECT_EQ(keys289.m_status, 0);
    EXPECT_EQ(keys289.m_rootKey, 48u);
}

TEST_F(FlagHandlerTest, Member289With88KeysAcceptsAnyRootKeyFromMinus3)
{
    plug(0x1640);  // the 88-key product
    auto keys289 = connect<Model289::Device>();
    ASSERT_EQ(keys289->keyCount(), 88u);
    keys289->setEventCallback(recorder());
    keys289->handleInputReport(statusReport(38, {{36, 0xFD}}));
    EXPECT_EQ(takeProperties(), (std::vector<Property>{{fourCC("RKey"), 0xFFFFFFFDu}}));
    keys289->handleInputReport(statusReport(38, {{36, 0xFC}}));  // -4
    EXPECT_TRUE(takeProperties().empty());
    EXPECT_EQ(std::int32_t(keys289->m_rootKey), -3);
}

TEST_F(FlagHandlerTest, StatusBytesAndRootKeysOfTheOtherMembers)
{
    Model157::Device keys157({}, recorder());
    keys157.handleInputReport(statusReport(32, {{8, 0x09}, {30, 41}}));
    EXPECT_EQ(takeProperties(),
              (std::vector<Property>{{fourCC("PdlA"), 1}, {fourCC("PdlB"), 1}, {fourCC("RKey"), 41}}));
    std::uint32_t value = 0;
    ASSERT_TRUE(keys157.getParameter(fourCC("PdlB"), value));
    EXPECT_EQ(value, 1u);

    Model21K::Device keys21K({}, recorder());
    keys21K.handleInputReport(statusReport(30, {{4, 0x04}, {28, 24}}));
    EXPECT_EQ(takeProperties(), (std::vector<Property>{{fourCC("Pdl "), 1}, {fourCC("RKey"), 24}}));

    Model21::Device keys21({}, recorder(), 61);
    keys21.handleInputReport(statusReport(38, {{36, 60}}));
    EXPECT_EQ(takeProperties(), (std::vector<Property>{{fourCC("RKey"), 60}}));
    keys21.handleInputReport(statusReport(38, {{36, 60}}));  // unchanged
    EXPECT_TRUE(takeProperties().empty());
}

TEST_F(FlagHandlerTest, PadMembersKeepOneByteAFlag)
{
    Model103D::Device pads({}, recorder());
    pads.handleInputReport(statusReport(42, {{0, 0x02}, {4, 0x01}, {7, 0x80}}));
    EXPECT_EQ(takeProperties(),
              (std::vector<Property>{{fourCC("Pdl "), 1}, {fourCC("Mic "), 1}, {fourCC("DCIn"), 1}}));
    EXPECT_EQ(pads.m_pedalDetect, 1);
    EXPECT_EQ(pads.m_micDetect, 1);
    EXPECT_EQ(pads.m_dcInDetect, 1);
    pads.reset();
    EXPECT_EQ(pads.m_dcInDetect, 0);

    Model103::Device pads103({}, recorder());
    pads103.handleInputReport(statusReport(42, {{4, 0x01}, {7, 0x80}}));  // no DC input on this member
    EXPECT_EQ(takeProperties(), (std::vector<Property>{{fourCC("Mic "), 1}}));
}

TEST_F(FlagHandlerTest, ShortStatusReportsAreReadOnlyAsFarAsTheyGo)
{
    Model289::Device keys289({}, recorder());
    keys289.handleInputReport(statusReport(6, {{4, 0x08}}));  // status byte, no root key
    EXPECT_EQ(takeProperties(), (std::vector<Property>{{fourCC("FS01"), 1}}));
    keys289.handleInputReport(statusReport(3, {}));
    EXPECT_TRUE(takeProperties().empty());
    EXPECT_EQ(keys289.m_status, 0x08);

    Model103D::Device pads({}, recorder());
    pads.handleInputReport(statusReport(6, {{0, 0x02}, {4, 0x01}}));  // the DC byte is missing
    EXPECT_EQ(takeProperties(), (std::vector<Property>{{fourCC("Pdl "), 1}, {fourCC("Mic "), 1}}));
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
