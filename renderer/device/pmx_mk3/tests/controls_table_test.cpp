#include "device/pmx_mk3/controls_table.hpp"

#include "device/pmx_mk3/testing/recording_parts.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::odr::renderer::pmx_mk3 {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using kind = client_action_kind;
using type = accessibility_control_type;

struct expected_control {
    std::uint8_t zone;
    std::uint32_t id;
    std::uint8_t layer;
    const char* text;
    type control_type;
};

// The whole table in order; rows 20 to 43 step their numbers together.
std::vector<expected_control> expected_controls()
{
    std::vector<expected_control> rows{
        {0, 0, 0, "Shift", type::button},           {0, 1, 0, "Undo", type::button},
        {0, 1, 1, "Redo", type::button},            {0, 2, 0, "Quantize", type::button},
        {1, 3, 0, "Loop", type::async_toggle_button}, {1, 4, 0, "Metro", type::async_toggle_button},
        {1, 4, 1, "Tempo", type::button},           {1, 5, 0, "Automate", type::async_toggle_button},
        {1, 6, 0, "Play", type::button},            {1, 6, 1, "Restart", type::button},
        {1, 7, 0, "Record", type::button},          {1, 7, 1, "Count In", type::async_toggle_button},
        {1, 8, 0, "Stop", type::button},            {2, 9, 0, "Play Assist", type::button},
        {2, 10, 0, "MIDI", type::button},           {2, 10, 1, "Settings", type::button},
        {3, 11, 0, "Page left", type::button},      {3, 12, 0, "Page right", type::button},
        {3, 13, 0, "Previous", type::button},       {3, 14, 0, "Next", type::button},
    };
    static const std::string softbuttons[]{"Softbutton 1", "Softbutton 2", "Softbutton 3", "Softbutton 4",
                                           "Softbutton 5", "Softbutton 6", "Softbutton 7", "Softbutton 8"};
    static const std::string knobs[]{"ERP 1", "ERP 2", "ERP 3", "ERP 4", "ERP 5", "ERP 6", "ERP 7", "ERP 8"};
    static const std::string values[]{"ERP 1 value", "ERP 2 value", "ERP 3 value", "ERP 4 value",
                                      "ERP 5 value", "ERP 6 value", "ERP 7 value", "ERP 8 value"};
    for (std::uint32_t n = 1; n <= 8; ++n) {
        rows.push_back({4, 14 + n, 0, softbuttons[n - 1].c_str(), type::button});
    }
    for (std::uint32_t n = 1; n <= 8; ++n) {
        rows.push_back({6, 22 + n, 0, knobs[n - 1].c_str(), type::encoder});
        rows.push_back({6, 30 + n, 0, values[n - 1].c_str(), type::async_encoder});
    }
    const expected_control rest[]{
        {7, 39, 0, "Browser", type::button},          {7, 39, 1, "Midi Templates", type::button},
        {7, 40, 0, "Plugin", type::button},           {7, 41, 0, "DAW", type::button},
        {8, 42, 0, "4-D encoder", type::button},      {8, 43, 0, "4-D encoder Push", type::button},
        {8, 51, 0, "Joycoder Encoder", type::async_encoder}, {8, 44, 0, "4-D encoder Up", type::button},
        {8, 45, 0, "4-D encoder Right", type::button}, {8, 46, 0, "4-D encoder Down", type::button},
        {8, 47, 0, "4-D encoder Left", type::button}, {9, 48, 0, "Fixed Velocity", type::toggle_button},
        {9, 49, 0, "Octave Down", type::button},      {9, 50, 0, "Octave Up", type::button},
        {9, 49, 1, "Semitone Down", type::button},    {9, 50, 1, "Semitone Up", type::button},
        {5, 52, 0, "Screen", type::button},           {5, 53, 0, "Selected Track", type::screen_component},
    };
    rows.insert(rows.end(), std::begin(rest), std::end(rest));
    return rows;
}

class ControlsTable : public ::testing::Test {
protected:
    renderer::testing::recording_sender sender;
    std::shared_ptr<accessibility_hub> hub = testing::make_described_hub(sender);
};

TEST_F(ControlsTable, GivesTheHubTheTenZonesInOrder)
{
    std::vector<std::string> names;
    for (const accessible_zone& zone : hub->zones()) {
        EXPECT_EQ(zone.zone_id, names.size());
        names.push_back(zone.name);
    }
    EXPECT_THAT(names, ElementsAre("Control Zone", "Transport Zone", "Settings / Play Assist / MIDI Zone",
                                   "Navigation Zone", "Screen-Button Zone", "Non-interactive Screenzone",
                                   "Screen-Knob Zone", "Mode Zone", "4D Encoder Zone", "Keybed-Settings Zone"));
}

TEST_F(ControlsTable, GivesTheHubEveryControlRowWithItsZoneLayerAndType)
{
    std::vector<accessible_control> expected;
    for (const expected_control& row : expected_controls()) {
        expected.push_back(
            {row.zone, row.id, row.layer, accessibility_control_state::no_state, row.text, row.control_type, true});
    }
    ASSERT_EQ(expected.size(), control_count);
    EXPECT_THAT(hub->controls().controls(), ElementsAreArray(expected));
}

TEST_F(ControlsTable, MapsTheActionKeysToTheirControlsAndLeavesTheScreenFieldsWithoutKeys)
{
    struct key_case {
        client_action_key key;
        std::optional<control_address> control;
    };
    const key_case cases[]{
        {make_client_action_key(kind::erp_event, 3), control_address{33, 0}},
        {make_client_action_key(kind::erp_touch_event, 3), control_address{25, 0}},
        {make_client_action_key(kind::display_button, 8), control_address{22, 0}},
        {make_client_action_key(kind::button_redo), control_address{1, 1}},
        {make_client_action_key(kind::button_undo), control_address{1, 0}},
        {make_client_action_key(kind::joycoder_encoder_event), control_address{51, 0}},
        {make_client_action_key(kind::button_transpose_semitone_up), control_address{50, 1}},
        {make_client_action_key(kind::button_accessibility_mode), std::nullopt},
        {make_client_action_key(kind::display_button, 9), std::nullopt},
        {make_client_action_key(kind::display_button), std::nullopt},
    };
    for (const key_case& c : cases) {
        EXPECT_EQ(hub->control_id_for_key(c.key), c.control) << describe_client_action_key(c.key);
    }
    EXPECT_EQ(action_key_map(controls_table()).size(), 60U);
}

TEST(ControlKeys, AKeyMetTwiceKeepsItsFirstControl)
{
    const control_row rows[]{
        {5, 1, 0, "First", type::button, kind::button_play, 0, true},
        {6, 1, 1, "Second", type::button, kind::button_play, 0, true},
        {7, 1, 0, "No action", type::button, kind::button_stop, 0, false},
    };
    const auto keys = action_key_map(rows);
    ASSERT_EQ(keys.size(), 1U);
    EXPECT_EQ(keys.at(make_client_action_key(kind::button_play)), (control_address{5, 0}));
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
