/*
 * Checks which LED output reports a controller model sends and what they contain, using an
 * emulated USB controller. A case plugs a product id, connects the model class, drops the output
 * of connecting with takeOutput(), then changes LEDs or levels and flushes. The next takeOutput()
 * returns the reports sent since the previous call, so each call also marks where the next
 * expectation starts. The cases written with plain TEST need no USB: they call scaledLevel() or
 * ask unconnected models for their LED maps.
 */
#include "kestrel2/models/led_report_copy.hpp"
#include "kestrel2/models/model103.hpp"
#include "kestrel2/models/model157.hpp"
#include "kestrel2/models/model21.hpp"
#include "kestrel2/models/model221.hpp"
#include "kestrel2/models/model289.hpp"
#include "kestrel2/models/model80.hpp"
#include "model_device_fixture.hpp"

#include <map>

namespace VQ::Kestrel2::Testing {
namespace {

class LEDOutputTest : public ModelDeviceTest {};

// Reduces each report to its id and payload size. The id byte is not counted, so a 148-byte report
// with id 0x82 becomes {0x82, 147}. Reports must not be empty, since report[0] is read.
std::vector<std::pair<std::uint8_t, std::size_t>> idsAndSizes(const std::vector<Bytes>& reports)
{
    std::vector<std::pair<std::uint8_t, std::size_t>> result;
    for (const auto& report : reports)
        result.emplace_back(report[0], report.size() - 1);
    return result;
}

using Sizes = std::vector<std::pair<std::uint8_t, std::size_t>>;

TEST_F(LEDOutputTest, ReportSizesFollowTheKeyCount)
{
    plug(0x1620);  // 49 keys
    auto device = connect<Model289::Device>();
    takeOutput();
    device->flush(true);
    // The second report carries three bytes a key: 49 * 3 = 147.
    EXPECT_EQ(idsAndSizes(takeOutput()), (Sizes{{0x80, 25}, {0x82, 147}}));
}

TEST_F(LEDOutputTest, Member157SendsOneByteAKeyAndRepeatsWhenForced)
{
    plug(Model157::Device::kProductId61);
    auto device = connect<Model157::Device>();
    takeOutput();
    device->flush(true);
    EXPECT_EQ(idsAndSizes(takeOutput()), (Sizes{{0x80, 69}, {0x81, 61}}));
    device->flush(false);
    EXPECT_TRUE(takeOutput().empty());
    device->flush(true);
    EXPECT_EQ(idsAndSizes(takeOutput()), (Sizes{{0x80, 69}, {0x81, 61}}));
    // LED 70 lies past the 69 payload bytes of report 0x80, so the unforced flush has only 0x81 to
    // send.
    device->setColor(70, 3, 2);
    device->flush(false);
    EXPECT_EQ(idsAndSizes(takeOutput()), (Sizes{{0x81, 61}}));
}

TEST_F(LEDOutputTest, ComparingMembersSendOnlyChangedReportsEvenWhenForced)
{
    plug(0x1650);
    auto device = connect<Model103::Device>();
    takeOutput();
    device->flush(true);
    EXPECT_EQ(idsAndSizes(takeOutput()), (Sizes{{0x80, 62}, {0x81, 41}}));
    // Forcing does not override the comparison here: the LEDs equal what the previous flush sent.
    device->flush(true);
    EXPECT_TRUE(takeOutput().empty());
    // The payloads of 62 + 41 bytes cover LEDs 0-102, and 90 falls into the second. The repeated
    // flush finds no difference, so two flushes yield one report.
    device->setColor(90, 2, 3);
    device->flush(false);
    device->flush(false);
    EXPECT_EQ(idsAndSizes(takeOutput()), (Sizes{{0x81, 41}}));
}

TEST_F(LEDOutputTest, WholeReportMembersSendWheneverDirtyOrForced)
{
    plug(0x1510);
    auto device = connect<Model80::Device>();
    takeOutput();
    device->flush(false);
    EXPECT_TRUE(takeOutput().empty());
    device->setColor(40, 1, 1);
    // The change sends all 80 bytes once, and the forced flush sends them again although nothing
    // changed in between.
    device->flush(false);
    device->flush(true);
    EXPECT_EQ(idsAndSizes(takeOutput()), (Sizes{{0x80, 80}, {0x80, 80}}));
}

TEST_F(LEDOutputTest, AFailedSendIsRetriedByTheNextFlush)
{
    plug(0x1350);
    auto device = connect<Model21K::Device>();
    takeOutput();
    device->setColor(3, 0, 3);
    usb->limitOutTransfers(kHIDOut, 4);  // the device takes a few bytes only
    device->flush(false);
    // A short transfer counts as a failure, so the change stays pending and the retry needs no new
    // setColor().
    EXPECT_TRUE(device->isDirty());
    usb->limitOutTransfers(kHIDOut, 1024);
    takeOutput();  // the part the device took
    device->flush(false);
    const auto sent = takeOutput();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 0x80);
    // One id byte plus 21 payload bytes; LED 3 sits at byte 1 + 3 = 4.
    EXPECT_EQ(sent[0].size(), 22u);
    EXPECT_EQ(sent[0][4], 3);
    EXPECT_FALSE(device->isDirty());
}

TEST_F(LEDOutputTest, AFailedReportOfAComparingMemberIsRetried)
{
    plug(0x1500);
    auto device = connect<Model221::Device>();
    // Brings the model's copy level with the device, so that later only the report holding LED 60
    // differs.
    device->flush(true);
    takeOutput();
    device->setColor(60, 1, 2);
    usb->limitOutTransfers(kHIDOut, 4);
    device->flush(false);
    usb->limitOutTransfers(kHIDOut, 1024);
    takeOutput();
    // The failed report must still count as unsent. Had the copy been updated despite the failure,
    // this flush would find no difference and send nothing.
    device->flush(false);
    EXPECT_EQ(idsAndSizes(takeOutput()), (Sizes{{0x81, 80}}));
}

TEST_F(LEDOutputTest, NothingIsSentWhileDisconnected)
{
    // Nothing is plugged or connected here; flush() has to cope without a device and keep the
    // change pending even when forced.
    Model80::Device device({}, nullptr);
    device.setColor(1, 1, 1);
    device.flush(true);
    EXPECT_TRUE(device.isDirty());
}

TEST_F(LEDOutputTest, LevelMetersLightTheirLEDs)
{
    plug(0x1500);
    auto device = connect<Model221::Device>();
    device->flush(true);
    takeOutput();
    EXPECT_EQ(device->meterCount(), 2u);
    // Meter 0 occupies LEDs 37-44: level 0.5 lights 0.5 * 8 = 4 of them, from the lowest index up.
    EXPECT_TRUE(device->setLevel(0, false, 0.5f));
    const Bytes meter0(device->state().begin() + 37, device->state().begin() + 45);
    EXPECT_EQ(meter0, (Bytes{0xE4, 0xE4, 0xE4, 0xE4, 0, 0, 0, 0}));
    // A level above 1 is capped at the full 8 LEDs, which are 45-52 for meter 1.
    EXPECT_TRUE(device->setLevel(1, false, 1.2f));
    EXPECT_EQ(Bytes(device->state().begin() + 45, device->state().begin() + 53), Bytes(8, 0xE4));
    // With two meters, index 2 is out of range; meter 1 exists but refuses a level when the flag
    // is true.
    EXPECT_FALSE(device->setLevel(2, false, 1.0f));
    EXPECT_FALSE(device->setLevel(1, true, 1.0f));

    device->flush(false);
    const auto sent = takeOutput();
    // Both meters lie in report 0x80, and the forced flush above already sent the rest, so one
    // report is enough.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 0x80);
    // Full brightness of the member's 100 percent: round(127 * 0.08 + 127 * 0.92) = 127.
    EXPECT_EQ(sent[0][1 + 37], 127);
}

TEST(LEDLevelTest, PercentagesScaleBetweenTheDimAndOnLevels)
{
    EXPECT_EQ(scaledLevel(0x7F, 100, 0, 100), 100);
    // 0xE4 and 0xFF must give the same level at equal percentages. They are compared at 60
    // percent, where capping at the maximum can't hide a difference.
    EXPECT_EQ(scaledLevel(0xE4, 60, 30, 127), scaledLevel(0xFF, 60, 30, 127));
    EXPECT_EQ(scaledLevel(0xE4, 100, 0, 127), 127);
    EXPECT_EQ(scaledLevel(0x80, 100, 50, 127), 25);  // round(127 * 0.2)
}

TEST(LEDDescriptionTest, TellingRowsOfTheMaps)
{
    // The maps are available without a connection, so no device is plugged.
    Model289::Device keyboard({}, nullptr);
    Interfaces::LEDDescription d;
    struct Row {
        std::uint32_t button;
        std::uint32_t led;
    };
    // The mapping isn't linear: button 16 lights LED 0 while button 1 lights LED 12, so the rows
    // sample separate stretches of it.
    for (const auto& row : {Row{1, 12}, Row{6, 21}, Row{7, 23}, Row{16, 0}, Row{17, 1}}) {
        ASSERT_TRUE(keyboard.lookup(0, row.button, d));
        EXPECT_EQ(d.index, row.led);
    }
    ASSERT_TRUE(keyboard.lookup(7, 2, d));
    EXPECT_EQ(d.index, 31u);
    EXPECT_EQ(d.kind, 1);
    EXPECT_EQ(d.component, 0);
    // describe() takes the index as input and fills in the rest. LED 22 is at position 1 of a
    // two-LED group, between LED 21 of button 6 and LED 23 of button 7.
    d.index = 22;
    ASSERT_TRUE(keyboard.describe(d));
    EXPECT_EQ(d.groupSize, 2);
    EXPECT_EQ(d.position, 1);
    d.index = 289;
    EXPECT_FALSE(keyboard.describe(d));

    Model157::Device keys157({}, nullptr);
    for (const auto& row : {Row{0, 6}, Row{4, 2}, Row{24, 0}, Row{56, 42}}) {
        ASSERT_TRUE(keys157.lookup(0, row.button, d));
        EXPECT_EQ(d.index, row.led);
    }
    Model221::Device mixer({}, nullptr);
    ASSERT_TRUE(mixer.lookup(0, 1, d));
    EXPECT_EQ(d.index, 53u);
    ASSERT_TRUE(mixer.lookup(6, 2, d));
    EXPECT_EQ(d.index, 155u);
    EXPECT_EQ(d.groupSize, 11);
}

// Buttons that light an LED each light one of their own.
TEST(LEDDescriptionTest, NoTwoButtonsShareAnLED)
{
    Model289::Device keyboard({}, nullptr);
    Model157::Device keys157({}, nullptr);
    Model21::Device keys21({}, nullptr, 49);
    Model221::Device mixer({}, nullptr);
    Model103::Device pads103({}, nullptr);
    Model80::Device pads80({}, nullptr);
    const std::pair<const char*, Interfaces::LEDs*> members[] = {
        {"289", &keyboard}, {"157", &keys157}, {"21", &keys21}, {"221", &mixer}, {"103", &pads103}, {"80", &pads80}};
    for (const auto& [name, leds] : members) {
        // A fresh map for each member, because different models may use the same LED index.
        std::map<std::uint32_t, std::uint32_t> buttonOfLED;
        for (std::uint32_t button = 0; button < 256; ++button) {
            Interfaces::LEDDescription d;
            if (!leds->lookup(0, button, d))
                continue;
            // emplace() leaves an existing entry alone and returns it, so found->second names the
            // earlier button in the message.
            const auto [found, added] = buttonOfLED.emplace(d.index, button);
            EXPECT_TRUE(added) << "member " << name << ": buttons " << found->second << " and " << button
                               << " light LED " << d.index;
        }
        // Without this, a lookup() that refused every button would pass.
        EXPECT_FALSE(buttonOfLED.empty()) << name;
    }
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
