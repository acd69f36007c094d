/*
 * Checks the LED controller by recording each write and flush as text, so that order, values and
 * the number of flushes are all compared at once. The recorder passes writes on to the real LED
 * interface, whose stored state some tests read back. The fixture joins one recorder, one
 * accessibility hub and one controller for 49 keys; a test changes LEDs, ring colour or key
 * lights, then takes the recorded writes or looks up a control's state in the hub. Taking the
 * writes empties the record, so each expectation covers just what happened since the previous one.
 */
#include "device/leds/led_hardware_controller.hpp"

#include "device/accessibility/accessibility_hub.hpp"
#include "device/leds/ring_sets.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer::pmx_mk3 {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using state = accessibility_control_state;
using vq::stm32mp1::pmx_mk3::led_interface;

class null_sender final : public vq::stm32mp1::pmx_mk3::hid_report_sender {
public:
    void sendHIDReport(const std::vector<std::uint8_t>&) override {}
};

// Records every LED written and every flush ("flush").
class recording_leds final : public led_interface {
public:
    explicit recording_leds(std::uint8_t keys) : led_interface(std::make_shared<null_sender>(), true, keys) {}

    bool setState(std::uint32_t index, std::uint8_t value) override
    {
        // Recorded before the base class sees the write, so the text appears whatever setState
        // returns.
        writes.push_back(std::to_string(index) + "=" + std::to_string(value));
        return led_interface::setState(index, value);
    }
    void flush(bool) override { writes.emplace_back("flush"); }

    std::vector<std::string> take() { return std::exchange(writes, {}); }

    std::vector<std::string> writes;
};

// The controls whose state the LEDs report, and a screen button that has none.
std::vector<accessible_control> hub_controls()
{
    std::vector<accessible_control> controls;
    // All controls start as inactive, a state none of the report cases expects, so a changed state
    // proves that a report arrived and an unchanged one that none did.
    for (const std::uint32_t id : {0U, 1U, 9U, 11U, 12U, 15U, 39U, 40U, 41U, 44U, 45U, 46U, 47U, 48U, 49U, 50U}) {
        controls.push_back({0, id, normal_layer, state::inactive, "control", accessibility_control_type::button, true});
    }
    return controls;
}

// Overrides only the group operation, as the keyboard's own controller does.
class overriding_delegate final : public led_hardware_controller_kestrel_delegate {
public:
    using led_hardware_controller_kestrel_delegate::led_hardware_controller_kestrel_delegate;
    void set_led_groups(std::span<const std::span<const led_entry>> groups) override
    {
        // Counts first, then leaves the writing to the base class, so the test sees both the
        // virtual call and its effect on the LEDs.
        group_counts.push_back(groups.size());
        led_hardware_controller_kestrel_delegate::set_led_groups(groups);
    }
    std::vector<std::size_t> group_counts;
};

TEST(LedHardwareControllerDelegate, WritesEntriesInOrderAndFlushesOnceAfterTheLast)
{
    const auto leds = std::make_shared<recording_leds>(61);
    overriding_delegate delegate{leds};
    const std::vector<led_entry> first{{3, 4}, {90, 7}};
    const std::vector<led_entry> second{{1, 124}};
    const std::array<std::span<const led_entry>, 2> groups{first, second};
    delegate.set_led_groups(groups);
    EXPECT_THAT(leds->take(), ElementsAre("3=4", "90=7", "1=124", "flush"));

    // An empty list of groups still flushes once, and still counts as a call with zero groups.
    delegate.set_led_groups({});
    EXPECT_THAT(leds->take(), ElementsAre("flush"));

    // A single span reaches the override as one group.
    delegate.set_leds(first);
    EXPECT_THAT(leds->take(), ElementsAre("3=4", "90=7", "flush"));
    EXPECT_THAT(delegate.group_counts, ElementsAre(2U, 0U, 1U));
}

class LedHardwareController : public ::testing::Test {
protected:
    // Runs after the members below are built, so the controller already holds the hub when the hub
    // gets its controls.
    LedHardwareController() { hub->set_controls(accessibility_control_model(hub_controls())); }

    // The result of find is dereferenced unchecked: the id must be one that hub_controls lists.
    state control_state(std::uint32_t id) const { return hub->controls().find(id, normal_layer)->state; }
    // Takes a vector so that tests can pass braced pairs; it lives until set_leds returns.
    void update(std::vector<led_entry> pairs) { controller.set_leds(pairs); }

    // The controller's initialiser uses leds and hub, so both must stay declared before it.
    std::shared_ptr<recording_leds> leds = std::make_shared<recording_leds>(49);
    std::shared_ptr<accessibility_hub> hub =
        std::make_shared<accessibility_hub>([](const protocol::accessibility_event&) {});
    led_hardware_controller controller{leds, hub, 49};
};

TEST_F(LedHardwareController, WritesEveryListInOrderAndFlushesOnce)
{
    led_pairs first;
    first.append(1, 124);
    first.append(60, 6);
    led_pairs second;
    second.append(2, 126);
    const std::array<std::span<const led_entry>, 2> lists{first.pairs(), second.pairs()};
    controller.set_led_groups(lists);
    EXPECT_THAT(leds->take(), ElementsAre("1=124", "60=6", "2=126", "flush"));
}

TEST_F(LedHardwareController, RingSegmentsTakeTheRingColourAndAreRemembered)
{
    // The expected values fit colour * 4 plus the low two bits of the value: with colour 11, 126
    // gives 44 + 2 = 46 and 124 gives 44 + 0 = 44. A value of 0 stays 0.
    update({{26, 126}, {27, 124}, {28, 0}});
    EXPECT_THAT(leds->take(), ElementsAre("26=46", "27=44", "28=0", "flush"));  // Blue

    // LED 28 was set to 0, so a new colour does not write it again. Setting the same colour a
    // second time writes nothing, not even a flush.
    controller.set_ring_color(1);  // Red: the coloured segments again
    EXPECT_THAT(leds->take(), ElementsAre("26=6", "27=4", "flush"));
    controller.set_ring_color(1);
    EXPECT_THAT(leds->take(), IsEmpty());

    update({{30, 126}});
    EXPECT_THAT(leds->take(), ElementsAre("30=6", "flush"));
}

TEST_F(LedHardwareController, ATemplateColourRecoloursTheRingAndLightsTheTwoTemplateLeds)
{
    update({{26, 126}});
    leds->take();
    // Two batches, each with its own flush: first the remembered ring segment, then LEDs 49 and
    // 50. Colour 7 at the bright level is 7 * 4 + 2 = 30.
    controller.show_template_color(7);  // Green
    EXPECT_THAT(leds->take(), ElementsAre("26=30", "flush", "49=30", "50=30", "flush"));
    controller.show_template_color(0);
    EXPECT_THAT(leds->take(), ElementsAre("26=0", "flush", "49=0", "50=0", "flush"));
}

TEST_F(LedHardwareController, ColourZeroTurnsTheRingOffAndALaterColourBringsItBack)
{
    update({{26, 126}, {41, 124}});
    leds->take();
    // Colour 0 darkens the segments but keeps their remembered values 126 and 124. The update of
    // LED 30 that follows is written as 0 and remembered too, so colour 7 brings back all three,
    // in LED order.
    controller.set_ring_color(0);
    EXPECT_THAT(leds->take(), ElementsAre("26=0", "41=0", "flush"));
    update({{30, 126}});
    EXPECT_THAT(leds->take(), ElementsAre("30=0", "flush"));

    controller.set_ring_color(7);
    EXPECT_THAT(leds->take(), ElementsAre("26=30", "30=30", "41=28", "flush"));
}

TEST_F(LedHardwareController, KeyLightsAreRememberedWhileDisabledAndShownWhenEnabled)
{
    controller.set_key_lights_enabled(false);
    EXPECT_EQ(leds->take().size(), 49U + 1U);
    // Key lights start at LED 76, so with 49 keys the last is 76 + 48 = 124. While disabled, both
    // ends are written as 0 but keep 0x2D and 0x21 for later.
    update({{76, 0x2D}, {124, 0x21}});
    EXPECT_THAT(leds->take(), ElementsAre("76=0", "124=0", "flush"));
    controller.set_key_lights_enabled(false);
    EXPECT_THAT(leds->take(), IsEmpty());

    controller.set_key_lights_enabled(true);
    const auto writes = leds->take();
    // Must be an ASSERT: the indexed reads below need all 50 entries.
    ASSERT_EQ(writes.size(), 49U + 1U);  // the model's 49 keys, one flush
    EXPECT_EQ(writes.front(), "76=45");
    EXPECT_EQ(writes[1], "77=0");
    EXPECT_EQ(writes[48], "124=33");
    EXPECT_EQ(writes.back(), "flush");
}

TEST_F(LedHardwareController, AnIdPastTheKeyLightsIsWrittenThroughOnly)
{
    // 163 would be key light 88, counted from LED 76, and lies outside this 49-key model. It is
    // therefore written at once but not darkened when key lights are disabled.
    update({{200, 9}, {163, 5}});
    EXPECT_THAT(leds->take(), ElementsAre("200=9", "163=5", "flush"));
    controller.set_key_lights_enabled(false);
    EXPECT_EQ(leds->state()[163], 5);  // beyond the model's 49 keys: left alone
}

TEST_F(LedHardwareController, ButtonLightsReportTheirControlStateToTheHub)
{
    struct report_case {
        std::uint8_t led;
        std::uint8_t value;
        std::uint32_t control;
        state expected;
    };
    const report_case cases[]{
        {0, 124, 0, state::off},       {1, 126, 1, state::on},         {9, 0, 9, state::disabled},
        {11, 124, 11, state::no_state}, {12, 0, 12, state::disabled},  {23, 46, 39, state::on},
        {24, 44, 40, state::off},       {25, 0, 41, state::disabled},  {26, 126, 44, state::on},
        {30, 124, 45, state::disabled}, {34, 0, 46, state::disabled},  {38, 42, 47, state::on},
        {46, 12, 48, state::off},       {47, 14, 49, state::on},       {48, 0, 50, state::disabled},
    };
    // Each case checks a different control, so the cases can share one controller without hiding
    // each other's results.
    for (const report_case& c : cases) {
        update({{c.led, c.value}});
        EXPECT_EQ(control_state(c.control), c.expected) << "LED " << int(c.led) << " value " << int(c.value);
    }
}

TEST_F(LedHardwareController, ScreenButtonsOtherSegmentsAndKeyLightsReportNothing)
{
    // LED 27 is a ring segment between two directions, and LED 49 must not be mistaken for control
    // 49. 76 + 15 is a key light whose offset equals a control id, which must not make it report
    // for control 15.
    update({{15, 126}, {27, 126}, {49, 46}, {76 + 15, 126}});
    for (const std::uint32_t id : {15U, 44U, 45U, 48U, 49U, 50U}) {
        EXPECT_EQ(control_state(id), state::inactive) << id;
    }
}

TEST_F(LedHardwareController, ARingColourOfZeroReportsTheDirectionsDisabled)
{
    // The ring_up set lights LED 26 at 126, which turns control 44 on. Colour 0 must then report
    // the change by itself, without another LED update.
    update(std::vector<led_entry>(ring_sets::ring_up.begin(), ring_sets::ring_up.end()));
    EXPECT_EQ(control_state(44), state::on);
    controller.set_ring_color(0);
    EXPECT_EQ(control_state(44), state::disabled);
}

TEST(LedHardwareControllerWithoutHub, WritesAndRemembersTheSame)
{
    const auto leds = std::make_shared<recording_leds>(88);
    // A null hub is allowed: writes and remembered values work without reports. The key count 255
    // is handled as 88, so the last key light is 76 + 87 = 163 and gets its 7 back after being
    // disabled and enabled.
    led_hardware_controller controller{leds, nullptr, 255};
    controller.set_leds(std::array{led_entry{26, 126}, led_entry{163, 7}});
    controller.set_key_lights_enabled(false);
    controller.set_key_lights_enabled(true);
    EXPECT_EQ(leds->state()[26], 46);
    EXPECT_EQ(leds->state()[163], 7);  // the 88th key light of a model taken as 88 keys
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
