#include "kestrel2/models/model157.hpp"
#include "kestrel2/models/model21.hpp"
#include "kestrel2/models/model289.hpp"
#include "model_device_fixture.hpp"

namespace VQ::Kestrel2::Testing {
namespace {

class ModesAndInputTest : public ModelDeviceTest {};

constexpr std::uint32_t kApp = fourCC("APP ");
constexpr std::uint32_t kMIDI = fourCC("MIDI");

TEST_F(ModesAndInputTest, Member289ModeCodesSendTheModeReportAndInvalidateTheLEDCopy)
{
    plug(0x1620);
    auto keys289 = connect<Model289::Device>();
    takeOutput();
    keys289->flush(true);
    takeOutput();
    for (const auto mode : {kApp, kMIDI, fourCC("ABCD")})
        keys289->setMode(mode);
    EXPECT_EQ(takeOutput(), (std::vector<Bytes>{{0xA0, 0x00, 0x00}, {0xA0, 0xD9, 0x00}}));
    keys289->flush(true);  // the copy was invalidated: everything again
    EXPECT_EQ(takeOutput().size(), 2u);
}

TEST_F(ModesAndInputTest, Member21ModeReports)
{
    plug(0x1710);
    auto device = connect<Model21::Device>(61u);
    takeOutput();
    for (const auto mode : {kApp, kMIDI, 0u})
        device->setMode(mode);
    EXPECT_EQ(takeOutput(), (std::vector<Bytes>{{0xA0, 0x03, 0x04}, {0xA0, 0x07, 0x00}}));
    EXPECT_EQ(device->keyCount(), 61u);
}

TEST_F(ModesAndInputTest, Member157ModeReportsInvalidateTheLEDCopy)
{
    plug(0x2100);
    auto device = connect<Model157::Device>();
    device->flush(true);
    takeOutput();
    for (const auto mode : {kApp, kMIDI, 1u})
        device->setMode(mode);
    EXPECT_EQ(takeOutput(), (std::vector<Bytes>{{0xA0, 0x00, 0x10}, {0xA0, 0x93, 0x00}}));
    EXPECT_EQ(device->keyCount(), 49u);
}

TEST_F(ModesAndInputTest, KeyPageReportsSendOneEventPerChange)
{
    plug(0x1620);
    auto device = connect<Model289::Device>();
    std::vector<DeviceEvent> events;
    device->setEventCallback([&](const DeviceEvent& event) { events.push_back(event); });

    device->handleInputReport(HIDReport(Bytes{0x0F, 0}));  // the stored page
    EXPECT_TRUE(events.empty());
    device->handleInputReport(HIDReport(Bytes{0x0F, 3}));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, DeviceEvent::UIntProperty);
    EXPECT_EQ(events[0].id, fourCC("CPag"));
    EXPECT_EQ(events[0].value.uintValue, 3u);
    std::uint32_t page = 0;
    EXPECT_TRUE(device->getParameter(fourCC("CPag"), page));
    EXPECT_EQ(page, 3u);

    events.clear();
    device->handleInputReport(HIDReport(Bytes{0x20, 1, 2}));  // ignored
    EXPECT_TRUE(events.empty());
    device->handleInputReport(HIDReport(Bytes{0x30, 1}));  // the base dispatch
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(ModesAndInputTest, RawReportsOfTheExactLengthOnly)
{
    plug(0x2100);
    auto device = connect<Model157::Device>();
    std::vector<Bytes> received;
    device->setRawReportCallback([&](const std::uint8_t* data) { received.emplace_back(data, data + 50); });

    Bytes report(50, 7);
    report[0] = 0xAA;
    device->handleInputReport(HIDReport(report));
    EXPECT_TRUE(received.empty());
    report.push_back(9);
    device->handleInputReport(HIDReport(report));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].front(), 7);
    EXPECT_EQ(received[0].back(), 9);
}

TEST_F(ModesAndInputTest, Member289ConfigCommands)
{
    plug(0x1620);
    auto device = connect<Model289::Device>();
    takeOutput();
    EXPECT_FALSE(device->sendConfigCommand(1, 2, 3));
    EXPECT_FALSE(device->sendConfigCommand(1, 0, 2));
    EXPECT_FALSE(device->sendConfigCommand(2, 0, 3));
    EXPECT_TRUE(device->sendConfigCommand(3, 1, 3));
    EXPECT_TRUE(device->sendConfigCommand(21, 0, 3));
    EXPECT_EQ(takeOutput(), (std::vector<Bytes>{{0xF4, 0x13, 1}, {0xF4, 21, 0}}));
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
