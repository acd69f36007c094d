#include "board/firmware/control_group_configuration.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

using preference = midi_mappings::midi_output_preference;

control_group_configuration computed(const control_routing& routing)
{
    control_group_configuration bytes{};
    update_control_group_configuration(bytes, routing);
    return bytes;
}

TEST(ControlGroupConfiguration, TheStartingConfiguration)
{
    EXPECT_EQ(computed({}), (control_group_configuration{0x06, 0x06, 0x06, 0x06, 0x30, 0x10, 0x10, 0x10, 0x02, 0x01,
                                                         0x02, 0x02, 0x01, 0x01}));
}

TEST(ControlGroupConfiguration, KeyboardGroupsFollowTheHostAndThePreference)
{
    struct row {
        bool host;
        preference p;
        bool direct;
        std::uint8_t keybed;
        std::uint8_t wheels;
    };
    const row rows[] = {
        {false, preference::dual, true, 0x06, 0x06},
        {true, preference::usb_priority, true, 0x05, 0x05},
        {true, preference::dual, true, 0x07, 0x07},
        {true, preference::din_priority, true, 0x06, 0x06},
        {true, preference::dual, false, 0x04, 0x07},
        {false, preference::usb_priority, false, 0x04, 0x06},
    };
    for (const auto& r : rows) {
        const auto bytes = computed({r.host, false, false, r.direct, r.p});
        EXPECT_EQ(bytes[0], r.keybed) << r.host << static_cast<int>(r.p) << r.direct;
        for (std::size_t group = 1; group < 4; ++group) {
            EXPECT_EQ(bytes[group], r.wheels) << r.host << static_cast<int>(r.p) << r.direct;
        }
    }
}

TEST(ControlGroupConfiguration, EncodersAndButtonsInStandaloneMidi)
{
    struct row {
        bool host;
        preference p;
        std::uint8_t expected;
    };
    const row rows[] = {
        {false, preference::usb_priority, 0x16},
        {true, preference::din_priority, 0x16},
        {true, preference::usb_priority, 0x15},
        {true, preference::dual, 0x17},
    };
    for (const auto& r : rows) {
        const auto bytes = computed({r.host, true, false, true, r.p});
        EXPECT_EQ(bytes[5], r.expected);
        EXPECT_EQ(bytes[6], r.expected);
        EXPECT_EQ(bytes[8 + 4], 2);  // the coprocessor lights the buttons itself
    }
    // Leaving standalone MIDI keeps only the HID output.
    control_group_configuration bytes{};
    update_control_group_configuration(bytes, {true, true, false, true, preference::dual});
    update_control_group_configuration(bytes, {true, false, false, true, preference::dual});
    EXPECT_EQ(bytes[5], 0x10);
    EXPECT_EQ(bytes[8 + 4], 1);
}

TEST(ControlGroupConfiguration, KeyLedsFromTheRenderer)
{
    EXPECT_EQ(computed({false, false, true, true, preference::usb_priority})[8], 1);
}

TEST(ControlGroupConfiguration, BitsTheRoutingDoesNotDecideStay)
{
    control_group_configuration bytes{};
    bytes[0] = 0x28;
    bytes[5] = 0x08;
    EXPECT_TRUE(update_keyboard_group_destinations(bytes, {}));
    EXPECT_EQ(bytes[0], 0x2E);
    EXPECT_FALSE(update_keyboard_group_destinations(bytes, {}));
    update_control_group_configuration(bytes, {});
    EXPECT_EQ(bytes[5], 0x18);
}

}  // namespace
}  // namespace vq::odr::renderer
