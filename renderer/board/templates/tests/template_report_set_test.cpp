/*
 * Checks the report set from template to bytes. Most tests build the reports with
 * make_midi_template_reports and either inspect them or collect what send_midi_template_reports
 * writes, while a few call the page and pedal helpers directly. Positions in the sent sequence and
 * byte offsets are written out as numbers, so a change of order or layout shows up here.
 */
#include "board/templates/template_report_set.hpp"

#include "base/testing/log_capture.hpp"
#include "board/templates/tests/test_templates.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace vq::odr::renderer {
namespace {

using namespace testing;
using ::testing::Each;
using ::testing::ElementsAreArray;
using report = std::vector<std::uint8_t>;

std::vector<report> send_all(const midi_template_reports& reports)
{
    std::vector<report> sent;
    // Copies each report, because a span does not own its bytes and the tests read them after
    // sending has ended.
    send_midi_template_reports(reports, [&](std::span<const std::uint8_t> r) { sent.emplace_back(r.begin(), r.end()); });
    return sent;
}

// The state of a fresh firmware controller, with the template's colour (Green).
template_report_settings fresh_settings()
{
    template_report_settings settings;
    settings.color_code = 7;
    return settings;
}

TEST(TemplateReportSet, AThreePageTemplateGivesTheGoldenReportSequence)
{
    vq::testing::log_capture log;
    const auto state = three_page_state();
    const auto sent = send_all(make_midi_template_reports(three_page_template(), &state, fresh_settings()));

    std::vector<std::size_t> sizes;
    report joined;
    for (const auto& r : sent) {
        sizes.push_back(r.size());
        joined.insert(joined.end(), r.begin(), r.end());
    }
    std::vector<std::size_t> expected_sizes(16, 204);
    // After the sixteen pages come the wheels and strip (45), the key zones (129) and the current
    // page (3), then three pedal items, the pedal mappings (145) and the three items again. Sizes
    // are compared separately because the joined bytes do not show where one report ends.
    expected_sizes.insert(expected_sizes.end(), {45, 129, 3, 33, 33, 33, 145, 33, 33, 33});
    EXPECT_EQ(sizes, expected_sizes);
    EXPECT_EQ(joined, read_golden("three_page_template.bin"));

    // Two buttons of page 0 have the unknown colour "Teal".
    const auto lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "warning: make_erp_button_mapping_report: unknown led color: Teal"),
              2);
}

TEST(TemplateReportSet, WithoutAStateEveryValueIsInvalidAndZero)
{
    const auto reports = make_midi_template_reports(three_page_template(), nullptr, fresh_settings());
    for (const auto& page : reports.pages) {
        EXPECT_EQ(page[201], 0);
        EXPECT_EQ(page[202], 0);
        // Buttons and knobs lie back to back, so one loop covers both: control 8 starts at byte
        // 97, the first knob. Bytes 8 and 9 of an entry hold its current value.
        for (std::size_t control = 0; control < 16; ++control) {
            EXPECT_EQ(page[1 + 12 * control + 8], 0);
            EXPECT_EQ(page[1 + 12 * control + 9], 0);
        }
    }
}

TEST(TemplateReportSet, ATemplateWithoutPagesSendsEmptyPages)
{
    const midi_template empty;
    const auto reports = make_midi_template_reports(empty, nullptr, {});
    EXPECT_EQ(reports.current_page, (stm32mp1::pmx_mk3::midi_page_report{0xAF, 0, 0}));
    for (std::size_t index = 0; index < reports.pages.size(); ++index) {
        const auto& page = reports.pages[index];
        EXPECT_EQ(page[0], 0xA1);
        EXPECT_THAT(std::span(page).subspan(1, 202), Each(0));
        EXPECT_EQ(page[203], index);
    }
}

TEST(TemplateReportSet, MoreThanFourPedalEntriesAreRefused)
{
    auto t = three_page_template();
    // This makes four entries, the most allowed, and the next insertion makes five. An entry
    // counts towards the limit even when it has no assignment.
    t.pedal_assignments[vq::symbol("PedalAssign2")] = std::nullopt;
    EXPECT_NO_THROW(make_midi_template_reports(t, nullptr, {}));
    t.pedal_assignments[vq::symbol("PedalAssign3")] = std::nullopt;
    EXPECT_THROW(make_midi_template_reports(t, nullptr, {}), std::length_error);
}

TEST(TemplateReportSet, PedalItemsFollowThePedalOrderAndSkipUnknownPedals)
{
    std::map<vq::symbol, std::optional<pedal_assignment>> pedals;
    pedals[vq::symbol("PedalAssign2")] = pedal_switch_configuration{};
    pedals[vq::symbol("Harp")] = pedal_switch_configuration{};
    pedals[vq::symbol("PedalSustain")] = std::nullopt;
    // The unknown "Harp" is dropped, the empty sustain pedal still gives an item with value 0, and
    // a switch pedal without invert gives 0 × 4 + 3 = 3.
    EXPECT_EQ(make_pedal_items(pedals), (pedal_items{{0, 0}, {3, 3}}));
}

TEST(TemplateReportSet, PedalConfigurationBytes)
{
    EXPECT_EQ(pedal_configuration_byte(std::nullopt), 0);
    // The first flag is invert and the second the swap of tip and ring: 0 × 4 + 2 = 2, with the
    // swap 0 × 4 + 1 = 1, and with invert 1 × 4 + 2 = 6.
    EXPECT_EQ(pedal_configuration_byte(pedal_continuous_configuration{{false, false}, {}}), 2);
    EXPECT_EQ(pedal_configuration_byte(pedal_continuous_configuration{{false, true}, {}}), 1);
    EXPECT_EQ(pedal_configuration_byte(pedal_continuous_configuration{{true, false}, {}}), 6);
    EXPECT_EQ(pedal_configuration_byte(pedal_switch_configuration{{false}, {}, {}}), 3);
    EXPECT_EQ(pedal_configuration_byte(pedal_switch_configuration{{true}, {}, {}}), 7);
}

TEST(TemplateReportSet, AnEmptyPedalIsClearedTwiceAndHasNoMappings)
{
    midi_template t;
    t.pedal_assignments[vq::symbol("PedalAssign1")] = std::nullopt;
    const auto sent = send_all(make_midi_template_reports(t, nullptr, {}));
    // Sixteen pages and three fixed reports put the first pedal item at 19, the mappings at 20 and
    // the second item at 21. With no assignment the final value is 0 too, so both items are equal.
    ASSERT_EQ(sent.size(), 16U + 3U + 3U);
    const report cleared = {0xF4, 0x22, 2, 3, 0};
    EXPECT_EQ(report(sent[19].begin(), sent[19].begin() + 5), cleared);
    EXPECT_EQ(report(sent[21].begin(), sent[21].begin() + 5), cleared);
    EXPECT_EQ(sent[20][0], 0xA3);
    EXPECT_THAT(report(sent[20].begin() + 1, sent[20].end()), Each(0));
}

TEST(TemplateReportSet, ValuesOfChannelsAndControllersOutsideTheStateAreZero)
{
    midi_template t;
    auto& page = t.pages.emplace_back();
    page.knobs[0] = knob({cc{200, 7}, absolute{}});
    page.knobs[1] = knob({cc{0, 200}, absolute{}});
    page.knobs[2] = knob({program_change{16}, absolute{}});
    page.buttons.emplace()[0] = button({note_on{0, 128, 1}, toggle{}}, "Red");
    pmx::midi::midi_state_model state;
    // Filling channel 0 with 99 makes a lookup that is wrapped or clamped into it show up as 99
    // instead of the expected 0.
    state.channels[0].controllers.fill(99);
    state.channels[0].notes.fill(99);
    const auto r = make_page_report(t, 0, &state);
    EXPECT_EQ(r[97 + 8], 0);
    EXPECT_EQ(r[109 + 8], 0);
    EXPECT_EQ(r[121 + 8], 0);
    EXPECT_EQ(r[1 + 8], 0);
    // The values count as valid because a state was given, even though this button's pitch lies
    // outside it.
    EXPECT_EQ(r[201], 0xFF);
}

}  // namespace
}  // namespace vq::odr::renderer
