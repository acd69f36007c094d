#include "board/templates/template_reports.hpp"

#include "base/testing/log_capture.hpp"
#include "board/templates/tests/test_templates.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace vq::stm32mp1::pmx_mk3 {
namespace {

using namespace vq::odr::renderer::testing;
using ::testing::Each;
using bytes = std::vector<std::uint8_t>;

template <std::size_t N>
bytes slice(const std::array<std::uint8_t, N>& report, std::size_t from, std::size_t count)
{
    return bytes(report.begin() + static_cast<std::ptrdiff_t>(from),
                 report.begin() + static_cast<std::ptrdiff_t>(from + count));
}

TEST(TemplateReports, MappingEntries)
{
    struct row {
        const char* what;
        mapping_entry entry;
        mapping_entry expected;
    };
    const std::vector<row> rows{
        {"knob cc absolute", make_knob_mapping({cc{2, 74}, absolute{10, 90}}), {3, 74, 2, 0, 10, 0, 90, 0, 64, 0, 0, 0}},
        {"knob program change relative", make_knob_mapping({program_change{1}, relative{-3}}),
         {4, 0, 1, 1, 0, 0, 127, 0, 64, 0, 0xFD, 0xFF}},
        {"note toggle drops its off value", make_button_mapping(button_mapping{note_on{0, 60, 100}, toggle{20, 110}}),
         {1, 60, 0, 0x34, 0, 0, 110, 0, 0, 0, 0, 0}},
        {"cc gate keeps its off value", make_button_mapping(button_mapping{cc{3, 1}, gate{20, 110}}),
         {3, 1, 3, 0x36, 20, 0, 110, 0, 0, 0, 0, 0}},
        {"trigger", make_button_mapping(button_mapping{program_change{0}, trigger{5}}),
         {4, 0, 0, 0x35, 0, 0, 5, 0, 0, 0, 0, 0}},
        {"increment with wrap", make_button_mapping(button_mapping{cc{0, 9}, increment{1, 9, 2, true}}),
         {3, 9, 0, 0x3F, 1, 0, 9, 0, 64, 0, 2, 0}},
        {"switch pedal contact", make_button_mapping(switch_mapping{cc{0, 64}, gate{0, 127}}),
         {3, 64, 0, 0x36, 0, 0, 127, 0, 0, 0, 0, 0}},
        {"pitch bend range", make_continuous_mapping({pitch_bend{4}, range{-8192, 8191}}),
         {6, 0, 4, 0, 0x00, 0xE0, 0xFF, 0x1F, 0, 0, 0, 0}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.entry, r.expected) << r.what;
    }
}

TEST(TemplateReports, AButtonsColourSetsItsFlagsAndColourByte)
{
    vq::testing::log_capture log;
    midi_template t;
    auto& buttons = t.pages.emplace_back().buttons.emplace();
    buttons[0] = button({cc{0, 9}, increment{1, 9, 2, true}}, "Violet");
    buttons[1] = button({cc{0, 9}, increment{1, 9, 2, true}}, "Chartreuse");
    const auto r = make_erp_button_mapping_report(0, t, {}, false, {}, false);
    EXPECT_EQ(r[1 + 3], 0x3F);
    EXPECT_EQ(r[193], 13);
    EXPECT_EQ(r[13 + 3], 0x0F);
    EXPECT_EQ(r[194], 0);
    EXPECT_TRUE(log.contains("warning: make_erp_button_mapping_report: unknown led color: Chartreuse"));
}

TEST(TemplateReports, PagesBeyondTheTemplateAndUnusedButtonsAreZero)
{
    midi_template t;
    auto& page = t.pages.emplace_back();
    page.knobs[0] = knob({cc{0, 1}, absolute{}});
    const auto first = make_erp_button_mapping_report(0, t, {}, true, {}, true);
    EXPECT_THAT(slice(first, 1, 96), Each(0));  // buttons not in use
    EXPECT_EQ(first[97], 3);

    const auto beyond = make_erp_button_mapping_report(5, t, {}, true, {}, true);
    EXPECT_THAT(slice(beyond, 1, 202), Each(0));
    EXPECT_EQ(beyond[203], 5);
}

TEST(TemplateReports, WheelsAndTouchStrip)
{
    midi_template t;
    t.wheel_assignments[vq::symbol("Modulation")] = continuous_mapping{cc{1, 1}, range{0, 127}};
    t.wheel_assignments[vq::symbol("Pitchbend")] = std::nullopt;
    t.wheel_assignments[vq::symbol("Crank")] = continuous_mapping{};
    const auto without_strip = make_wheels_and_touchstrip_report(t, 9);
    EXPECT_EQ(without_strip[0], 0xA2);
    EXPECT_THAT(slice(without_strip, 1, 12), Each(0));
    EXPECT_EQ(slice(without_strip, 13, 3), (bytes{3, 1, 1}));
    EXPECT_THAT(slice(without_strip, 25, 20), Each(0));

    t.touchstrip_assignments[vq::symbol("TouchStrip")] = continuous_mapping{cc{0, 11}, range{0, 127}};
    const auto with_strip = make_wheels_and_touchstrip_report(t, 63);  // 63 × 4 = 252
    EXPECT_EQ(slice(with_strip, 25, 3), (bytes{3, 11, 0}));
    EXPECT_EQ(slice(with_strip, 37, 8), (bytes{254, 252, 0, 0, 0, 0, 0, 0}));
}

class KeyzoneReport : public ::testing::Test {
protected:
    KeyzoneReport()
    {
        t.keyboard_assignments.push_back({59, 2, vq::symbol("Red"), -5, std::nullopt, false, keyzone_priority::plugin});
        t.keyboard_assignments.push_back(
            {127, 3, vq::symbol("Teal"), 4, vq::odr::pmx::settings::velocity_curve::hard2, true, keyzone_priority::keyzone});
    }
    bytes zone(const keyzone_report& r, std::size_t index) { return slice(r, 1 + 8 * index, 8); }

    midi_template t;
};

TEST_F(KeyzoneReport, UsedZonesTheirOwnCurveAndColourUnusedZonesMarked)
{
    const auto r = make_keyzone_report(t, 3, false, 3, 11, false, false);
    EXPECT_EQ(r[0], 0xA4);
    EXPECT_EQ(zone(r, 0), (bytes{59, 0xFB, 2, 0x33, 4, 6, 0, 0}));
    EXPECT_EQ(zone(r, 1), (bytes{127, 4, 3, 0xB5, 44, 46, 0, 0}));  // unknown colour: the given one
    for (std::size_t i = 2; i < 16; ++i) {
        EXPECT_EQ(zone(r, i), (bytes{0, 0, 0, 0x80, 0, 0, 0, 0}));
    }
}

TEST_F(KeyzoneReport, KeysAndChannelsPastTheKeybedsAreSentAtItsLast)
{
    t.keyboard_assignments[1].upper_key = 200;
    t.keyboard_assignments[1].midi_channel = 40;
    const auto r = make_keyzone_report(t, 3, false, 3, 11, false, false);
    EXPECT_EQ(zone(r, 1), (bytes{127, 4, 15, 0xB5, 44, 46, 0, 0}));
}

TEST_F(KeyzoneReport, KeyGlowOffClearsTheLedValues)
{
    const auto r = make_keyzone_report(t, 3, false, 3, 11, true, false);
    EXPECT_EQ(zone(r, 0), (bytes{59, 0xFB, 2, 0x33, 0, 0, 0, 0}));
    EXPECT_EQ(zone(r, 1), (bytes{127, 4, 3, 0xB5, 0, 0, 0, 0}));
}

TEST_F(KeyzoneReport, FixedVelocityUsesCurveSevenEverywhere)
{
    const auto r = make_keyzone_report(t, 3, true, 3, 11, false, false);
    EXPECT_EQ(r[1 + 3], 0x37);
    EXPECT_EQ(r[9 + 3], 0xB7);
}

TEST_F(KeyzoneReport, PluginFocusReducesThePluginZonesOnly)
{
    const auto r = make_keyzone_report(t, 1, false, 3, 11, false, true);
    EXPECT_EQ(zone(r, 0), (bytes{59, 0, 0, 0x31, 0, 0, 0, 0}));
    EXPECT_EQ(zone(r, 1), (bytes{127, 4, 3, 0xB5, 44, 46, 0, 0}));
}

TEST(TemplateReports, SmallReports)
{
    EXPECT_EQ(make_midi_page_report(2, 0x103), (midi_page_report{0xAF, 2, 3}));
    const auto item = make_config_item_report(0x50, config_item_keybed, 44);
    EXPECT_EQ(slice(item, 0, 5), (bytes{0xF4, 0x22, 0x50, 4, 44}));
    EXPECT_THAT(slice(item, 5, 27), Each(0));
}

}  // namespace
}  // namespace vq::stm32mp1::pmx_mk3
