/*
 * Checks the view address functions against one small layout whose page, section and group sizes
 * are chosen to hit the edges: sections shorter than a page, a group without slots, an empty slot
 * and a section without slots. The fixture builds that layout and captures the log for each test,
 * so expected log lines cover just the calls of that test. Most tests walk a table of addresses
 * and expected answers. A page of a vts2 list is eight slots here, and those pages run on across
 * section borders.
 */
#include "models/parameters/view_navigation.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vq::odr::models;
using lines = std::vector<std::string>;

// A section of `count` slots with the ids first, first + 1, ...
layout_section section(const char* name, std::uint32_t first, std::size_t count)
{
    layout_section result{name, {}};
    for (std::size_t i = 0; i < count; ++i) {
        // Ids run on from `first`, so the expected id can be worked out from a slot: section B
        // starts at 6, and its slot 5 holds id 11. The parameter takes the section's name, which
        // shows in a failure where it came from.
        result.parameters.push_back(layout_parameter{first + static_cast<std::uint32_t>(i), name});
    }
    return result;
}

// vts1: three pages of 3, 2 + 2 and no slots.
// vts2: performance_mode A (5 slots) and B (6 slots): two pages;
//       group 0 "Osc" S (10 slots): two pages; group 1 "Empty" without
//       slots; group 2 "Amp" T (3 slots, the last empty), U (none), V (2).
parameter_page_host_owned_viewstate layout()
{
    layout_section t = section("T", 200, 3);
    // An empty slot still takes up a position. T therefore counts as three slots, and V's first
    // slot is position 3 of group "Amp".
    t.parameters[2].reset();
    return {vts1_layout{{section("P", 1, 3)}, {section("Q", 10, 2), section("R", 20, 2)}, {}},
            vts2_layout{{section("A", 1, 5), section("B", 6, 6)},
                        {layout_group{"Osc", {section("S", 100, 10)}}, layout_group{"Empty", {section("E", 0, 0)}},
                         layout_group{"Amp", {t, section("U", 0, 0), section("V", 210, 2)}}}}};
}

// Without a group index the address refers to performance_mode, not to group 0.
view_address performance(std::uint8_t section, std::uint8_t slot)
{
    return vts2_view_address{std::nullopt, section, slot};
}

view_address in_group(std::uint8_t group, std::uint8_t section, std::uint8_t slot)
{
    return vts2_view_address{group, section, slot};
}

// The captured line carries the level before the message. The tests append the step count and the
// fixed ending, so a change to the log text in the navigation code must be repeated here.
const std::string out_of_range = "info: Cannot increment view address by ";

class ViewNavigation : public ::testing::Test {
protected:
    const parameter_page_host_owned_viewstate pages = layout();
    vq::testing::log_capture log;
};

TEST_F(ViewNavigation, AnAbsentLayoutAnswersNothing)
{
    const parameter_page_host_owned_viewstate none;
    const view_address page = vts1_view_address{0};

    EXPECT_FALSE(view_address_is_valid(none, page));
    EXPECT_EQ(view_address_page_count(none, page), 0u);
    EXPECT_EQ(view_address_page_index(none, page), std::nullopt);
    EXPECT_FALSE(view_address_has_previous(none, page));
    EXPECT_FALSE(view_address_has_next(none, page));
    EXPECT_EQ(view_address_slot(none, page, 0), std::nullopt);
    EXPECT_TRUE(view_address_sections(none, page).empty());
    // The two address forms differ when their layout is absent: a vts1 page comes back as it was,
    // while a vts2 address falls back to the default one.
    EXPECT_EQ(view_address_clamp(none, page), page);
    // The expected value is wrapped in view_address because the comparison of variants needs the
    // same type on both sides.
    EXPECT_EQ(view_address_clamp(none, in_group(3, 1, 1)), view_address(vts2_view_address{}));
    EXPECT_EQ(view_address_increment(none, page, 1, view_address_unit::page), std::nullopt);
    EXPECT_EQ(view_address_increment(none, performance(0, 0), -1, view_address_unit::slot), std::nullopt);
    // Exactly two lines for all the calls above: a failed increment logs, while the queries and
    // the clamp stay silent.
    EXPECT_EQ(log.lines(), (lines{out_of_range + "1 : out of range", out_of_range + "-1 : out of range"}));
}

TEST_F(ViewNavigation, CountsPagesOfTheAddresssList)
{
    struct row {
        view_address address;
        std::size_t count;
        std::optional<std::size_t> index;
    };
    // B follows the five slots of A, so performance(1, 2) is position 7 and still on page 0, while
    // performance(1, 3) is position 8 and opens page 1. B has six slots, so slot 6 has no index,
    // yet the count is still 2 because it depends on the list alone.
    const std::vector<row> rows{
        {vts1_view_address{1}, 3, 1},
        {vts1_view_address{3}, 3, std::nullopt},
        {performance(1, 2), 2, 0},
        {performance(1, 3), 2, 1},
        {performance(1, 6), 2, std::nullopt},
        {in_group(0, 0, 9), 2, 1},
        {in_group(1, 0, 0), 0, std::nullopt},
        {in_group(2, 2, 1), 1, 0},
        {in_group(5, 0, 0), 0, std::nullopt},
    };
    for (const auto& [address, count, index] : rows) {
        EXPECT_EQ(view_address_page_count(pages, address), count) << address.index();
        EXPECT_EQ(view_address_page_index(pages, address), index) << address.index();
        // A page index exists exactly when the address is valid, so the table needs no column of
        // its own for validity.
        EXPECT_EQ(view_address_is_valid(pages, address), index.has_value());
    }
    EXPECT_TRUE(view_address_has_group(in_group(0, 0, 0)));
    EXPECT_FALSE(view_address_has_group(performance(0, 0)));
    EXPECT_FALSE(view_address_has_group(vts1_view_address{0}));
}

TEST_F(ViewNavigation, TellsWhetherThereIsAPreviousAndANextPlace)
{
    struct row {
        view_address address;
        bool previous;
        bool next;
    };
    // Slot 9 of group 0 is on that group's last page and still has a next place, because further
    // groups follow. In the same way the first slot of group 2 has a previous one. The last row
    // points into U, which has no slots, so the address is invalid and both answers are false.
    const std::vector<row> rows{
        {vts1_view_address{0}, false, true},  {vts1_view_address{2}, true, false},
        {performance(0, 0), false, true},     {performance(1, 5), true, false},
        {in_group(0, 0, 0), false, true},     {in_group(0, 0, 9), true, true},
        {in_group(2, 0, 0), true, false},     {in_group(2, 2, 1), true, false},
        {in_group(2, 1, 0), false, false},
    };
    for (const auto& [address, previous, next] : rows) {
        EXPECT_EQ(view_address_has_previous(pages, address), previous) << address.index();
        EXPECT_EQ(view_address_has_next(pages, address), next) << address.index();
    }
}

TEST_F(ViewNavigation, EncodersCountSlotsOnwardThroughTheFollowingSections)
{
    // Encoder 0 is the addressed slot itself. From position 3, encoder 2 reaches position 5, which
    // is past A's five slots and so B's first. Encoder 7 reaches position 10, the last one, and
    // encoder 8 finds nothing.
    EXPECT_EQ(view_address_slot(pages, performance(0, 3), 0), (layout_position{0, 3}));
    EXPECT_EQ(view_address_slot(pages, performance(0, 3), 2), (layout_position{1, 0}));
    EXPECT_EQ(view_address_parameter(pages, performance(0, 3), 7), (layout_parameter{11, "B"}));
    EXPECT_EQ(view_address_slot(pages, performance(0, 3), 8), std::nullopt);

    EXPECT_EQ(view_address_slot(pages, in_group(2, 0, 0), 2), (layout_position{0, 2}));
    // The position exists but its slot is empty, so view_address_slot answers where
    // view_address_parameter does not.
    EXPECT_EQ(view_address_parameter(pages, in_group(2, 0, 0), 2), std::nullopt);
    // U has no slots and takes no encoder, so the count passes from T straight to V.
    EXPECT_EQ(view_address_parameter(pages, in_group(2, 0, 0), 3), (layout_parameter{210, "V"}));

    // A vts1 address names a whole page, so encoders count from its first slot. Page 1 has 2 + 2
    // slots: encoder 3 is the last, and encoder 4 does not run on into the next page.
    EXPECT_EQ(view_address_slot(pages, vts1_view_address{1}, 2), (layout_position{1, 0}));
    EXPECT_EQ(view_address_parameter(pages, vts1_view_address{1}, 3), (layout_parameter{21, "R"}));
    EXPECT_EQ(view_address_parameter(pages, vts1_view_address{1}, 4), std::nullopt);

    // Sections before the addressed one are left out, so B is all that remains. A vts1 address
    // gives the whole page.
    EXPECT_EQ(view_address_sections(pages, performance(1, 0)), (layout_sections{section("B", 6, 6)}));
    EXPECT_EQ(view_address_sections(pages, vts1_view_address{1}).size(), 2u);
    EXPECT_TRUE(view_address_sections(pages, performance(2, 0)).empty());
}

// An increment and where it lands.
struct increment_case {
    view_address from;
    int steps;
    // Empty when the move must be refused.
    std::optional<view_address> to;
};

void expect_moves(const parameter_page_host_owned_viewstate& layout, const std::vector<increment_case>& moves,
                  view_address_unit unit)
{
    // Moves run in table order, which the tests that compare log lines rely on.
    for (const auto& [from, steps, to] : moves) {
        EXPECT_EQ(view_address_increment(layout, from, steps, unit), to) << from.index() << " by " << steps;
    }
}

TEST_F(ViewNavigation, MovesBySlotsAcrossSectionsAndGroups)
{
    // From slot 9 of group 0 one step passes the group without slots and lands in group 2, and the
    // way back mirrors it. A start inside the group without slots is invalid and is refused. For
    // vts1 the unit makes no difference: two steps are two pages.
    expect_moves(pages, {
        {performance(0, 4), 1, performance(1, 0)},
        {performance(1, 0), -1, performance(0, 4)},
        {performance(1, 5), 1, std::nullopt},
        {in_group(0, 0, 9), 1, in_group(2, 0, 0)},
        {in_group(2, 0, 0), -1, in_group(0, 0, 9)},
        {in_group(2, 0, 2), 1, in_group(2, 2, 0)},
        {in_group(0, 0, 0), -1, std::nullopt},
        {in_group(2, 2, 1), 1, std::nullopt},
        {in_group(1, 0, 0), 1, std::nullopt},
        {vts1_view_address{0}, 2, vts1_view_address{2}},
        {vts1_view_address{2}, 1, std::nullopt},
    }, view_address_unit::slot);
    // One line for each refused row, in the order of the table; the second is the step back from
    // the very first slot of group 0.
    EXPECT_EQ(log.lines(), (lines{out_of_range + "1 : out of range", out_of_range + "-1 : out of range",
                                  out_of_range + "1 : out of range", out_of_range + "1 : out of range",
                                  out_of_range + "1 : out of range"}));
}

TEST_F(ViewNavigation, MovesByPagesToTheFirstSlotOfThePage)
{
    // A step back from inside a page goes to the start of that same page first: performance(1, 4)
    // is position 9 and lands on position 8, which is performance(1, 3). From position 8 itself
    // the step reaches page 0. Stepping back from group 2 lands on the last page of group 0, which
    // starts at slot 8.
    expect_moves(pages, {
        {performance(0, 3), 1, performance(1, 3)},
        {performance(1, 3), -1, performance(0, 0)},
        {performance(1, 4), -1, performance(1, 3)},
        {performance(1, 4), 1, std::nullopt},
        {in_group(0, 0, 9), 1, in_group(2, 0, 0)},
        {in_group(2, 2, 0), -1, in_group(2, 0, 0)},
        {in_group(2, 0, 0), -1, in_group(0, 0, 8)},
        {in_group(0, 0, 2), -1, in_group(0, 0, 0)},
        {in_group(0, 0, 0), -1, std::nullopt},
        {vts1_view_address{1}, -1, vts1_view_address{0}},
    }, view_address_unit::page);
}

TEST_F(ViewNavigation, NeverAddressesPastWhatAnAddressCanHold)
{
    parameter_page_host_owned_viewstate wide;
    wide.vts2_layout.emplace();
    // One slot in each of 300 sections makes the section index equal to the position and lets it
    // grow past 255.
    for (std::uint32_t i = 0; i < 300; ++i) {
        wide.vts2_layout->performance_mode.push_back(section("W", i, 1));
    }

    EXPECT_EQ(view_address_increment(wide, performance(254, 0), 1, view_address_unit::slot), performance(255, 0));
    // Section 256 exists in this layout, but its index does not fit an address, so the move is
    // refused instead of wrapping to section 0.
    EXPECT_EQ(view_address_increment(wide, performance(255, 0), 1, view_address_unit::slot), std::nullopt);
    // Section 255 has one slot, so slot 3 is out of range. Its last slot is position 255, and that
    // page starts at 255 / 8 * 8 = 248.
    EXPECT_EQ(view_address_clamp(wide, performance(255, 3)), performance(248, 0));
    EXPECT_EQ(view_address_page_count(wide, performance(0, 0)), 38u);
}

TEST_F(ViewNavigation, ClampsToTheNearestPlaceThatFits)
{
    parameter_page_host_owned_viewstate no_pages;
    // A layout that is present but has no pages, unlike an absent one, clamps to page 0, although
    // that page is not valid either.
    no_pages.vts1_layout.emplace();
    // A valid address is kept even in the middle of a page, as the first row shows. Others go to
    // the first slot of a page: performance(1, 9) takes B's last slot, position 10, whose page
    // starts at position 8, or performance(1, 3). Group 7 becomes the last group, whose five slots
    // fit on one page. Places without slots give the default address.
    const std::vector<std::pair<view_address, view_address>> rows{
        {performance(1, 2), performance(1, 2)},
        {vts1_view_address{9}, vts1_view_address{2}},
        {in_group(7, 3, 3), in_group(2, 0, 0)},
        {performance(9, 0), performance(1, 3)},
        {performance(0, 9), performance(0, 0)},
        {performance(1, 9), performance(1, 3)},
        {in_group(0, 0, 200), in_group(0, 0, 8)},
        {in_group(1, 0, 0), vts2_view_address{}},
        {in_group(2, 1, 0), vts2_view_address{}},
    };
    for (const auto& [from, to] : rows) {
        EXPECT_EQ(view_address_clamp(pages, from), to) << from.index();
    }
    EXPECT_EQ(view_address_clamp(no_pages, vts1_view_address{4}), view_address(vts1_view_address{0}));
}

}  // namespace
