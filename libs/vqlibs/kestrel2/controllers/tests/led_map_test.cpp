#include "kestrel2/controller/color_db.hpp"
#include "kestrel2/controllers/model_controllers.hpp"

#include <gtest/gtest.h>

#include <tuple>

namespace VQ::Kestrel2::Testing {
namespace {

using Interfaces::LEDDescription;

// index, kind, component, groupKind, groupSize, position
using Row = std::tuple<std::uint32_t, int, int, int, int, int>;

void expectDescriptions(Interfaces::LEDs& leds, const std::vector<Row>& rows)
{
    for (const auto& [index, kind, component, groupKind, groupSize, position] : rows) {
        LEDDescription d{.index = index};
        ASSERT_TRUE(leds.describe(d)) << index;
        EXPECT_EQ(d.kind, kind) << index;
        EXPECT_EQ(d.component, component) << index;
        EXPECT_EQ(d.groupKind, groupKind) << index;
        EXPECT_EQ(d.groupSize, groupSize) << index;
        EXPECT_EQ(d.position, position) << index;
    }
}

TEST(MemberLEDMapTest, DescriptionsFollowEachMembersTable)
{
    SmartFusion2Eval::Controller eval;
    expectDescriptions(eval, {{3, 0, 0, 0, 0, 0}, {4, 2, 0, 0, 0, 0}, {19, 2, 0, 0, 0, 0}});
    Model60::Controller m60;
    expectDescriptions(m60, {{27, 0, 0, 0, 0, 0}, {28, 0, 0, 1, 2, 1}, {44, 0, 0, 1, 2, 0}, {52, 0, 0, 0, 0, 0}});
    Model78::Controller m78;
    expectDescriptions(m78, {{9, 1, 1, 0, 0, 0}, {11, 0, 0, 0, 0, 0}, {35, 1, 2, 0, 0, 0}, {77, 1, 2, 0, 0, 0}});
    Model135::Controller m135;
    expectDescriptions(m135, {{47, 1, 2, 0, 0, 0}, {51, 1, 0, 1, 2, 1}, {53, 1, 2, 1, 2, 1}, {96, 0, 0, 0, 0, 0}});
    Model213::Controller m213;
    expectDescriptions(m213, {{0, 1, 0, 1, 2, 0},
                              {64, 1, 2, 1, 2, 0},
                              {24, 0, 0, 1, 2, 1},
                              {137, 0, 0, 1, 2, 1},
                              {158, 0, 0, 2, 16, 0},
                              {189, 0, 0, 2, 16, 15},
                              {198, 0, 0, 3, 15, 0},
                              {212, 0, 0, 3, 15, 14},
                              {150, 0, 0, 0, 0, 0}});

    for (Interfaces::LEDs* leds : std::initializer_list<Interfaces::LEDs*>{&eval, &m60, &m78, &m135, &m213}) {
        LEDDescription d{.index = std::uint32_t(leds->count())};
        EXPECT_FALSE(leds->describe(d));
    }
    LEDDescription none{.index = 190};
    EXPECT_FALSE(m213.describe(none));
}

TEST(MemberLEDMapTest, LookupsOfPadsAndSpecialButtons)
{
    // control kind, id, expected LED (-1: none)
    auto check = [](Interfaces::LEDs& leds, std::vector<std::tuple<std::uint32_t, std::uint32_t, int>> rows) {
        for (const auto& [kind, id, led] : rows) {
            LEDDescription d;
            const bool found = leds.lookup(kind, id, d);
            EXPECT_EQ(found, led >= 0) << kind << "/" << id;
            if (found) {
                EXPECT_EQ(d.index, std::uint32_t(led)) << kind << "/" << id;
            }
        }
    };
    SmartFusion2Eval::Controller eval;
    check(eval, {{4, 15, 19}, {4, 16, -1}, {0, 3, 3}, {0, 4, -1}, {1, 0, -1}});
    Model78::Controller m78;
    check(m78, {{4, 0, 30}, {4, 15, 75}, {0, 15, 8}});
    Model135::Controller m135;
    check(m135, {{4, 5, 15}, {0, 24, 48}, {0, 31, 90}});
    Model213::Controller m213;
    check(m213, {{4, 0, 74}, {4, 15, 9}, {3, 0, 198}, {3, 1, -1}, {0, 16, 106}});

    LEDDescription d;
    ASSERT_TRUE(eval.lookup(4, 15, d));
    EXPECT_EQ(d.kind, 2);
}

TEST(MemberLEDMapTest, GroupStepsOfMembers60And213)
{
    Model60::Controller m60;
    LEDDescription d{.index = 48};
    ASSERT_TRUE(m60.describe(d));
    ASSERT_TRUE(m60.nextInGroup(d));
    EXPECT_EQ(d.index, 28u);
    EXPECT_EQ(d.position, 1);
    EXPECT_FALSE(m60.nextInGroup(d));  // the pair ends there
    LEDDescription single{.index = 3};
    ASSERT_TRUE(m60.describe(single));
    EXPECT_FALSE(m60.nextInGroup(single));

    Model213::Controller m213;
    LEDDescription rgb{.index = 65};  // second RGB LED of the second range
    ASSERT_TRUE(m213.nextGroup(rgb));
    EXPECT_EQ(rgb.index, 87u);
    EXPECT_EQ(rgb.position, 1);
}

TEST(MemberLEDMapTest, PalettesOfV1Members)
{
    EXPECT_EQ(Model78::Controller{}.colorTable(), ColorDB::palette(3));
    EXPECT_EQ(Model135::Controller{}.colorTable(), ColorDB::palette(3));
    EXPECT_EQ(Model213::Controller{}.colorTable(), ColorDB::palette(4));
    EXPECT_EQ(Model289::Controller{}.colorTable(), ColorDB::palette(5));
    EXPECT_EQ(SmartFusion2Eval::Controller{}.colorTable(), ColorDB::palette(0));
}

TEST(LevelMeterTest, Member213LightsFifteenLEDsAndTheOverloadLED)
{
    Model213::Controller m213;
    EXPECT_EQ(m213.meterCount(), 2u);
    EXPECT_TRUE(m213.setLevel(1, false, 1.2f));
    for (std::uint32_t i = 174; i <= 189; ++i)
        EXPECT_EQ(m213.state()[i], 0xE4) << i;
    EXPECT_EQ(m213.state()[158], 0);

    EXPECT_TRUE(m213.setLevel(1, false, 0.5f));
    for (std::uint32_t i = 174; i < 189; ++i)
        EXPECT_EQ(m213.state()[i], i < 182 ? 0xE4 : 0) << i;
    EXPECT_EQ(m213.state()[189], 0);

    EXPECT_TRUE(m213.setLevel(0, true, -1.0f));
    EXPECT_EQ(m213.state()[158], 0);
    EXPECT_EQ(m213.state()[173], 0xE4);
    EXPECT_FALSE(m213.setLevel(2, true, 1.0f));
}

TEST(LevelMeterTest, Member221MetersAndOutOfRangeMeter)
{
    Model221::Controller m221;
    auto* meter = m221.getLevelMeter();
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->meterCount(), 2u);
    EXPECT_FALSE(meter->setLevel(2, false, 1.0f));
    EXPECT_FALSE(m221.isDirty());
    EXPECT_TRUE(meter->setLevel(1, true, 0.5f));
    for (std::uint32_t i = 45; i <= 52; ++i)
        EXPECT_EQ(m221.state()[i], i < 49 ? 0xE4 : 0) << i;
    EXPECT_EQ(m221.state()[44], 0);
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
