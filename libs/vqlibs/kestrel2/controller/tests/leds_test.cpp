/*
 * Exercises the LED state classes through small eight-byte fixtures, then the digit display.
 * Setters write into the state array and report whether a byte changed, with a few refusals and
 * exceptions pinned separately. In the plain class a byte packs colour and level; in the V1 class
 * the describe override decides whether an index is handled as a plain, RGB or colour LED. Each
 * test builds its own fixture, but the steps inside a test build on the bytes left by earlier
 * ones.
 */
#include "kestrel2/controller/color_db.hpp"
#include "kestrel2/controller/led_display.hpp"
#include "kestrel2/controller/leds.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace VQ::Kestrel2::Interfaces {
namespace {

using ::testing::ElementsAre;

class TestLEDs : public NumLEDs<8> {
public:
    // Clears the dirty flag and sends nothing, so a test can tell a new change from an earlier
    // one.
    void flush(bool) override { takeDirty(); }
};

TEST(LEDs, SettersReportChangeOnlyWhenTheByteChanges)
{
    TestLEDs leds;
    // The byte is colour * 4 + level, here 3 * 4 + 2 = 14.
    EXPECT_TRUE(leds.setColor(5, 3, 2));
    EXPECT_EQ(leds.state()[5], 14);
    EXPECT_TRUE(leds.isDirty());
    leds.flush(false);
    EXPECT_FALSE(leds.setColor(5, 3, 2));
    EXPECT_FALSE(leds.isDirty());

    EXPECT_TRUE(leds.setBrightness(0, 2));  // no colour bits: colour 31
    EXPECT_EQ(leds.state()[0], 0x7E);
    EXPECT_TRUE(leds.setState(1, 0x0E));
    // Only the low two bits change: 0x0E (colour 3, level 2) becomes 0x0D. The index setter then
    // keeps level 1, giving 5 * 4 + 1 = 0x15.
    EXPECT_TRUE(leds.setBrightness(1, 1));
    EXPECT_EQ(leds.state()[1], 0x0D);
    EXPECT_TRUE(leds.setColorIndex(1, 5));
    EXPECT_EQ(leds.state()[1], 0x15);
    EXPECT_TRUE(leds.off(1));
    EXPECT_FALSE(leds.off(1));
    EXPECT_TRUE(leds.setColor(2, 0x41, 1));  // cut to 8 bits: 0x105
    EXPECT_EQ(leds.state()[2], 0x05);
    EXPECT_TRUE(leds.allOff());
    EXPECT_FALSE(leds.allOff());
    EXPECT_THAT(leds.state(), ::testing::Each(0));
}

TEST(LEDs, IndexSettersNeverWriteOutsideTheState)
{
    TestLEDs leds;
    // 8 is the first index past the state, and 0xFFFFFFFF would wrap to 0 if a bounds check added
    // one to it.
    for (std::uint32_t index : {8u, 9u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(leds.setColor(index, 1, 1));
        EXPECT_FALSE(leds.setColorIndex(index, 1));
        EXPECT_FALSE(leds.setBrightness(index, 1));
        EXPECT_FALSE(leds.off(index));
        EXPECT_FALSE(leds.setState(index, 1));
        LEDDescription d;
        d.index = index;
        EXPECT_FALSE(leds.describe(d));
    }
    EXPECT_FALSE(leds.isDirty());
    EXPECT_EQ(leds.count(), 8u);
}

// A small LED map: bytes 0-5 are two RGB LEDs forming one group, 6 is a
// colour LED and 7 a plain LED; the maximum level is 63.
class MappedLEDs : public NumLEDsV1<8> {
public:
    MappedLEDs() : NumLEDsV1<8>(63) {}
    void flush(bool) override {}
    bool describe(LEDDescription& d) override
    {
        // The base refuses an index past the state before the mapping below fills anything in.
        if (!LEDsV1::describe(d))
            return false;
        if (d.index < 6) {
            d.kind = 1;
            // Index 4 becomes component 1 at position 1, the middle byte of the second RGB LED.
            d.component = static_cast<std::uint8_t>(d.index % 3);
            d.groupKind = 1;
            d.groupSize = 2;
            d.position = static_cast<std::uint8_t>(d.index / 3);
        } else if (d.index == 6) {
            d.kind = 2;
        }
        return true;
    }
};

TEST(LEDsV1, PlainLEDsTakePercentagesOfTheBrightness)
{
    MappedLEDs leds;
    // 0xE4 is 0x80 + 100, and the 0x9E expected for level 1 below is 0x80 + 30.
    EXPECT_TRUE(leds.setColor(7, 4, 2));
    EXPECT_EQ(leds.state()[7], 0xE4);
    EXPECT_TRUE(leds.setColor(7, 0, 2));
    EXPECT_EQ(leds.state()[7], 0x00);
    EXPECT_TRUE(leds.setColor(7, 4, 9));  // unknown level: off, still true
    EXPECT_TRUE(leds.setBrightness(7, 1));
    EXPECT_EQ(leds.state()[7], 0x9E);
    // An unknown level is refused here, whereas setColor above accepts level 9 and turns the LED
    // off.
    EXPECT_FALSE(leds.setBrightness(7, 4));
    EXPECT_FALSE(leds.setColorIndex(7, 1));
    EXPECT_FALSE(leds.setColor(8, 4, 2));
}

TEST(LEDsV1, IntensitiesAreClampedToTheMaximumLevel)
{
    MappedLEDs leds;
    EXPECT_TRUE(leds.setIntensity(7, 100));
    EXPECT_EQ(leds.state()[7], 63);
    // 0x90 has its top bit set and is stored as it is, although it exceeds 63 as a number.
    EXPECT_TRUE(leds.setIntensity(7, 0x90));
    EXPECT_EQ(leds.state()[7], 0x90);
    EXPECT_FALSE(leds.setIntensity(8, 1));
}

TEST(LEDsV1, RGBLEDsTakePaletteColours)
{
    MappedLEDs leds;
    EXPECT_TRUE(leds.setColor(4, 1, 3));  // component 1 of the second RGB LED
    EXPECT_THAT(leds.state(), ElementsAre(0, 0, 0, 63, 0, 0, 0, 0));  // 0x7F clamped to 63
    // Red at level 2 also ends as 63, 0, 0 after clamping, so no byte changes.
    EXPECT_FALSE(leds.setColor(3, 1, 2));
    EXPECT_TRUE(leds.setColor(0, 30, 1));  // grey, level-1 word 0x0D0D0D
    EXPECT_THAT(leds.state(), ElementsAre(0x0D, 0x0D, 0x0D, 63, 0, 0, 0, 0));
    EXPECT_TRUE(leds.setColor(1, 25, 0));  // unknown colour: white, 0x191919
    EXPECT_EQ(leds.state()[0], 0x19);
    EXPECT_FALSE(leds.off(1));  // not the red component
    EXPECT_TRUE(leds.off(0));
    // Colour 0 clears bytes 3 to 5 even though the index names the last component.
    EXPECT_TRUE(leds.setColor(5, 0, 0));
    EXPECT_THAT(leds.state(), ::testing::Each(0));
    EXPECT_FALSE(leds.setBrightness(0, 1));
    EXPECT_EQ(leds.colorTable(), ColorDB::palette(0));
}

TEST(LEDsV1, ColourLEDsKeepIndexAndBrightnessInOneByte)
{
    MappedLEDs leds;
    EXPECT_TRUE(leds.setColor(6, 3, 2));
    EXPECT_EQ(leds.state()[6], 14);
    // The level 2 already in the byte survives: 5 * 4 + 2 = 0x16.
    EXPECT_TRUE(leds.setColorIndex(6, 5));
    EXPECT_EQ(leds.state()[6], 0x16);
    EXPECT_TRUE(leds.setBrightness(6, 1));
    EXPECT_EQ(leds.state()[6], 0x15);
    EXPECT_TRUE(leds.off(6));
}

TEST(LEDs, GroupSteps)
{
    MappedLEDs leds;
    LEDDescription d;
    d.index = 0;
    ASSERT_TRUE(leds.describe(d));
    // The next RGB LED is three bytes on, so the index goes from 0 to 3.
    EXPECT_TRUE(leds.nextInGroup(d));
    EXPECT_EQ(d.index, 3u);
    EXPECT_EQ(d.position, 1);
    // Position 1 is the last in a group of two; a refused step leaves the description as it was.
    EXPECT_FALSE(leds.nextInGroup(d));
    EXPECT_EQ(d.index, 3u);

    LEDDescription plain;
    plain.index = 2;
    plain.groupCount = 3;
    plain.groupSize = 2;
    plain.position = 1;
    // From position 1 of 2 the next group starts one LED on, at index 3. With three groups, two
    // steps succeed and the third fails.
    EXPECT_TRUE(leds.nextGroup(plain));
    EXPECT_EQ(plain.index, 3u);
    EXPECT_EQ(plain.groupIndex, 1);
    EXPECT_TRUE(leds.nextGroup(plain));
    EXPECT_FALSE(leds.nextGroup(plain));
    // With groupIndex back at 0 the group count no longer ends the walk, so the index past the
    // state must.
    plain.index = 8;
    plain.groupIndex = 0;
    EXPECT_FALSE(leds.nextGroup(plain));
    LEDDescription lookedUp;
    EXPECT_FALSE(leds.lookup(3, 1, lookedUp));
}

class RecordingSegments : public LEDDisplay {
public:
    bool setSegments(std::uint32_t position, std::uint8_t segments) override
    {
        // Packs both arguments into one number: 0x1DA is position 1 with segments 0xDA.
        shown.push_back(position << 8 | segments);
        return true;
    }
    std::vector<std::uint32_t> shown;
};

TEST(LEDDisplay, DigitsAsSegments)
{
    RecordingSegments display;
    EXPECT_TRUE(display.setDigit(0, 8, 0x01));
    EXPECT_TRUE(display.setDigit(1, 12, 0));
    EXPECT_TRUE(display.setDigit(2, 7, 0));
    EXPECT_THAT(display.shown, ElementsAre(0x0FF, 0x1DA, 0x21C));
}

}  // namespace
}  // namespace VQ::Kestrel2::Interfaces
