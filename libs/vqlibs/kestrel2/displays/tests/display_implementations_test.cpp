#include "display_fixture.hpp"
#include "kestrel2/device/controller_device.hpp"
#include "kestrel2/displays/display_implementations.hpp"
#include "kestrel2/framework/message.hpp"

#include <cstring>
#include <numeric>
#include <string>

namespace VQ::Kestrel2::Testing {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// A controller device whose displays the implementations serve.
class DisplayImplementationTest : public DisplayTest {
protected:
    void plugDisplays(bool bulk, std::vector<std::uint8_t> const& display0, std::vector<std::uint8_t> const& display1)
    {
        device = testbed.plug(displaySpec("I1", true, bulk));
        device->setReport(VirtualUSBDevice::kFeatureReport, 0xF8, display0);
        auto second = display1;
        second[0] = 0xF9;
        device->setReport(VirtualUSBDevice::kFeatureReport, 0xF9, second);
        USBDeviceFactory factory;
        factory.setCallbacks(
            [&](USBDeviceOSHandle const& handle, USBDeviceFilter const&) {
                USBDeviceInfo info;
                if (USBDevice::getDeviceInfoForOSHandle(handle, info, true) && info.serialNumber == "I1") {
                    EXPECT_TRUE(owner.connect(handle));
                }
            },
            nullptr);
        factory.initWithDeviceFilter(USBDeviceFilter(eUSBDeviceTypeHID, "", nullptr, kDisplayVendor, 0), false);
        ASSERT_TRUE(owner.isConnected());
    }

    // The feature reports the host wrote with the given id.
    std::vector<Bytes> featureWrites(std::uint8_t id) const
    {
        std::vector<Bytes> writes;
        for (auto const& request : device->controlRequests())
            if (request.setup.requestType == 0x21 && request.setup.request == 9 && (request.setup.value >> 8) == 3
                && !request.data.empty() && request.data[0] == id)
                writes.push_back(request.data);
        return writes;
    }

    void TearDown() override { owner.disconnect(); }

    ControllerDevice owner{ControllerUIConfig{}, {}, nullptr};
    std::shared_ptr<VirtualUSBDevice> device;
};

TEST_F(DisplayImplementationTest, HIDLevelsAreWholePercentsSentWhenTheyChange)
{
    plugDisplays(false, featureReport(128, 64, 1, 0), featureReport(128, 64, 1, 0));
    HIDDisplayImplementation displays(owner, 2, 128, 64, Display::kMonoColumns);
    displays.connectDisplays();
    EXPECT_FLOAT_EQ(displays.getContrast(1), 0.5f);

    struct Case {
        float level;
        std::uint8_t stored;
        bool sent;
    };
    for (const Case& c : {Case{0.25f, 25, true}, Case{0.555f, 56, true}, Case{0.5549f, 55, true},
                          Case{1.004f, 100, true}, Case{1.2f, 100, false}, Case{-0.2f, 0, true}, Case{0.0f, 0, false}}) {
        const auto before = featureWrites(0xF9).size();
        EXPECT_TRUE(displays.setContrast(1, c.level)) << c.level;
        EXPECT_EQ(displays.display(1)->info().contrast(), c.stored) << c.level;
        EXPECT_FLOAT_EQ(displays.getContrast(1), float(c.stored) / 100.0f) << c.level;
        const auto writes = featureWrites(0xF9);
        ASSERT_EQ(writes.size(), before + (c.sent ? 1 : 0)) << c.level;
        if (c.sent) {
            EXPECT_EQ(writes.back()[9], c.stored) << c.level;
        }
    }
    EXPECT_TRUE(featureWrites(0xF8).empty());  // the other display is left alone
    EXPECT_FALSE(displays.setContrast(2, 0.5f));
    EXPECT_FLOAT_EQ(displays.getContrast(2), 0.0f);
}

TEST_F(DisplayImplementationTest, BulkLevelsAreThreeChannelsADisplaySentTogether)
{
    plugDisplays(true, featureReport(16, 8, 32, 0x60), featureReport(16, 8, 32, 0x60));
    BulkDisplayImplementation displays(owner, 2, 16, 8, Display::kRGB565RLE);
    displays.connectDisplays();

    // Index 64 x (display + 1) + channel.
    EXPECT_TRUE(displays.setContrast(128 + 2, 0.426f));
    EXPECT_TRUE(displays.setContrast(64 + 0, 1.5f));
    EXPECT_TRUE(displays.setContrast(64 + 0, 1.0f));  // unchanged: not sent again
    auto writes = featureWrites(BulkDisplayImplementation::kLevelReportId);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], (Bytes{0xF2, 0, 0, 0, 0, 0, 43}));
    EXPECT_EQ(writes[1], (Bytes{0xF2, 100, 0, 0, 0, 0, 43}));
    EXPECT_FLOAT_EQ(displays.getContrast(128 + 2), 0.43f);
    EXPECT_FLOAT_EQ(displays.getContrast(64), 1.0f);

    // Channels beyond 2, indices below 64 and displays beyond the last read
    // 1.0 and are ignored.
    for (std::uint32_t index : {64u + 3, 0u, 2u, 192u}) {
        EXPECT_FLOAT_EQ(displays.getContrast(index), 1.0f) << index;
        EXPECT_FALSE(displays.setContrast(index, 0.1f)) << index;
    }
    EXPECT_EQ(featureWrites(BulkDisplayImplementation::kLevelReportId).size(), 2u);

    // A disconnected device keeps the level without traffic.
    owner.disconnect();
    EXPECT_FALSE(displays.setContrast(64 + 1, 0.3f));
    EXPECT_FLOAT_EQ(displays.getContrast(64 + 1), 0.3f);
    EXPECT_EQ(featureWrites(BulkDisplayImplementation::kLevelReportId).size(), 2u);
}

TEST_F(DisplayImplementationTest, InvertingSendsTheFeatureReportOnlyOnAChange)
{
    auto invertedDisplay = featureReport(128, 64, 1, 0);
    invertedDisplay[10] = 0x01;  // any non-zero value reads as inverted
    plugDisplays(false, featureReport(128, 64, 1, 0), invertedDisplay);
    HIDDisplayImplementation displays(owner, 2, 128, 64, Display::kMonoColumns);
    displays.connectDisplays();
    EXPECT_FALSE(displays.isInverted(0));
    EXPECT_TRUE(displays.isInverted(1));

    struct Case {
        std::uint32_t display;
        bool inverted;
        std::uint8_t sentId;  // 0: nothing sent
        std::uint8_t sentByte;
    };
    for (const Case& c : {Case{0, true, 0xF8, 0x80}, Case{0, true, 0, 0}, Case{1, true, 0, 0},
                          Case{1, false, 0xF9, 0x00}, Case{0, false, 0xF8, 0x00}}) {
        const auto before = featureWrites(0xF8).size() + featureWrites(0xF9).size();
        EXPECT_TRUE(displays.setInverted(c.display, c.inverted));
        EXPECT_EQ(displays.isInverted(c.display), c.inverted);
        const auto after = featureWrites(0xF8).size() + featureWrites(0xF9).size();
        EXPECT_EQ(after, before + (c.sentId != 0 ? 1 : 0)) << c.display << c.inverted;
        if (c.sentId != 0) {
            EXPECT_EQ(featureWrites(c.sentId).back()[10], c.sentByte);
        }
    }
    EXPECT_FALSE(displays.setInverted(2, true));
    EXPECT_FALSE(displays.isInverted(2));
}

TEST_F(DisplayImplementationTest, RawBulkDataGoesToThePipeOfTheFirstDisplay)
{
    plugDisplays(true, featureReport(16, 8, 32, 0x60), featureReport(16, 8, 32, 0x60));
    BulkDisplayImplementation bulk(owner, 2, 16, 8, Display::kRGB565RLE);
    bulk.connectDisplays();
    HIDDisplayImplementation hid(owner, 1, 16, 8, Display::kRGB565);
    const Bytes commands{0x40, 0x00, 0x01, 0x00};
    EXPECT_FALSE(hid.writeRawData(commands.data(), std::uint32_t(commands.size())));
    EXPECT_TRUE(bulk.writeRawData(commands.data(), std::uint32_t(commands.size())));
    ASSERT_TRUE(device->waitForOutTransfers(kBulkOut, 1, 5s));
    EXPECT_EQ(device->outTransfers(kBulkOut), std::vector<Bytes>{commands});

    // Display data messages are written to the pipe, and answered 'true'
    // also when nothing could be sent.
    auto message = Message::make({4 + 20, 16, 4, Message::kDisplayData, 1, 0, 0, 4}, 36);
    std::memcpy(message->bytes() + 32, commands.data(), commands.size());
    EXPECT_TRUE(bulk.handleDisplayMessage(*message));
    EXPECT_TRUE(message->isTrue());
    ASSERT_TRUE(device->waitForOutTransfers(kBulkOut, 2, 5s));

    // Disconnected as a bulk member does it: the displays first.
    bulk.disconnectDisplays();
    owner.disconnect();
    EXPECT_FALSE(bulk.writeRawData(commands.data(), std::uint32_t(commands.size())));
    message->setWord(4, 1);
    EXPECT_TRUE(bulk.handleDisplayMessage(*message));
    EXPECT_TRUE(message->isTrue());
    EXPECT_EQ(device->outTransfers(kBulkOut).size(), 2u);
}

// A raw region goes out in whole rows when a row fits in a report, else in
// columns of all rows; each report's header carries its piece.
struct RawRegionCase {
    const char* name;
    std::uint8_t format;  // of the display
    std::uint32_t flags;  // display index and the band flag
    std::uint32_t x, y, width, height, length;
    // Per report: x, y, width, height and the offsets in the data of its
    // first two payload bytes.
    std::vector<std::array<std::uint32_t, 6>> reports;
};

class RawRegions : public DisplayImplementationTest, public ::testing::WithParamInterface<RawRegionCase> {};

TEST_P(RawRegions, AreSplitIntoReportsThatFit)
{
    const RawRegionCase& c = GetParam();
    plugDisplays(false, featureReport(480, 272, 16, c.format), featureReport(480, 272, 16, c.format));
    HIDDisplayImplementation displays(owner, 2, 480, 272, c.format);
    displays.connectDisplays();

    Bytes data(c.length);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = std::uint8_t(i * 7 + i / 256);
    auto message = Message::make({c.length + 20, 16, 4, Message::kDisplayData, c.flags, c.x << 16 | c.y,
                                  c.width << 16 | c.height, c.length},
                                 32 + c.length);
    std::memcpy(message->bytes() + 32, data.data(), data.size());
    EXPECT_TRUE(displays.handleDisplayMessage(*message));
    EXPECT_TRUE(message->isTrue());

    const std::uint8_t id = std::uint8_t(0xE0 + (c.flags & 7));
    if (!c.reports.empty()) {
        ASSERT_TRUE(device->waitForOutTransfers(kHIDOut, c.reports.size(), 5s));
    }
    const auto sent = device->outTransfers(kHIDOut);
    ASSERT_EQ(sent.size(), c.reports.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const auto& report = sent[i];
        const auto& expected = c.reports[i];
        ASSERT_EQ(report.size(), 265u);
        EXPECT_EQ(report[0], id);
        const auto field = [&](std::size_t at) { return std::uint32_t(report[at] | report[at + 1] << 8); };
        EXPECT_EQ((std::array<std::uint32_t, 4>{field(1), field(3), field(5), field(7)}),
                  (std::array<std::uint32_t, 4>{expected[0], expected[1], expected[2], expected[3]}))
            << "report " << i;
        EXPECT_EQ(report[9], data[expected[4]]) << "report " << i;
        EXPECT_EQ(report[10], data[expected[5]]) << "report " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RawRegions,
    ::testing::Values(
        // 100 RGB-565 pixels a row: one row (200 bytes) a report.
        RawRegionCase{"RowsOfRGB565", 32, 1, 10, 20, 100, 3, 600,
                      {{10, 20, 100, 1, 0, 1}, {10, 21, 100, 1, 200, 201}, {10, 22, 100, 1, 400, 401}}},
        // 50-byte rows: five rows a report, the last report the remaining two.
        RawRegionCase{"SeveralRowsAReport", 32, 0, 0, 0, 25, 7, 350,
                      {{0, 0, 25, 5, 0, 1}, {0, 5, 25, 2, 250, 251}}},
        // 400-byte rows do not fit: 42 columns of all three rows a report,
        // each report gathering its columns from every row.
        RawRegionCase{"ColumnsWhenARowIsTooLong", 32, 0, 0, 0, 200, 3, 1200,
                      {{0, 0, 42, 3, 0, 1},
                       {42, 0, 42, 3, 84, 85},
                       {84, 0, 42, 3, 168, 169},
                       {126, 0, 42, 3, 252, 253},
                       {168, 0, 32, 3, 336, 337}}},
        // Mono rows too long for a report are not split into columns.
        RawRegionCase{"NoColumnsForMono", 1, 0, 0, 0, 300, 2, 600, {}},
        // The band flag turns rows into bands of 8.
        RawRegionCase{"BandsOfMonoColumns", 0, 0x10000000, 0, 16, 128, 16, 256, {{0, 2, 128, 2, 0, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace VQ::Kestrel2::Testing
