/*
 * Checks the lookup of client actions by name, the queries on them, and the printed form of client
 * and device actions. The tests on all kinds rely on one shared numbering: a position from 0 up to
 * client_action_kind_count is at once the enumerator's value and the index of the variant's
 * alternative. The exact texts are spelled out in the expectations, so a change of format has to
 * be made here too.
 */
#include "device/actions/client_action.hpp"
#include "device/actions/device_action.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vq::odr::renderer {
namespace {

namespace device_actions = actions::device_actions;

// Runs name and kind as a round trip, so two kinds that shared a name would fail: the lookup could
// return just one of them.
TEST(ClientActionNames, EveryKindIsFoundByItsNameAndNothingElseIs)
{
    for (std::size_t position = 0; position < client_action_kind_count; ++position) {
        const auto kind = static_cast<client_action_kind>(position);
        EXPECT_EQ(find_client_action_kind(client_action_name(kind)), kind) << client_action_name(kind);
    }
    // The round trip alone would also pass with wrong but distinct names, so two names are
    // compared literally.
    EXPECT_EQ(client_action_name(client_action_kind::button_play), "button_play");
    EXPECT_EQ(client_action_name(client_action_kind::unsigned_device_property_event),
              "unsigned_device_property_event");
    // One letter more than a real name must not match, which rules out a lookup by prefix.
    EXPECT_FALSE(find_client_action_kind("button_plays"));
    EXPECT_FALSE(find_client_action_kind(""));
}

// A press needs both a button-like kind and a pressed state of true. The touch events carry true
// as well and still do not count.
TEST(ClientActionQueries, PressIndexAndKeyFollowTheKind)
{
    EXPECT_TRUE(is_press(client_actions::joycoder_right_event{true}));
    EXPECT_FALSE(is_press(client_actions::button_play{false}));
    EXPECT_TRUE(is_press(client_actions::display_button{true, 6}));
    EXPECT_FALSE(is_press(client_actions::erp_touch_event{2, true}));
    EXPECT_FALSE(is_press(client_actions::joycoder_touch_event{true}));

    // A kind without an index gives an empty optional, and its key is then the bare kind number, 0
    // for button_play.
    EXPECT_FALSE(index(client_actions::button_play{true}));
    EXPECT_EQ(key_of(client_actions::button_play{true}), 0);
    // The index is placed above the low eight bits, which hold the kind: 6 << 8 is 1536, and with
    // 46 in the low byte the key is 1582. Two buttons of the same kind thus get different keys.
    EXPECT_EQ(key_of(client_actions::display_button{true, 6}), 46 | 6 << 8);
    EXPECT_EQ(index(client_actions::erp_event{8, 0.5F}), 8);
    // The touched state does not enter the key: index 3 gives 768, and with 44 the key is 812.
    EXPECT_EQ(key_of(client_actions::erp_touch_event{3, false}), 44 | 3 << 8);
}

// Every alternative, default-made: its name from the table, then its text.
template <std::size_t... Kind>
std::vector<std::string> every_event_text(std::index_sequence<Kind...>)
{
    // The pack expands in ascending order inside the braces, so the element at position n comes
    // from alternative n. An index beyond the variant's last alternative would not compile.
    return {fmt::format("{}", client_action(std::in_place_index<Kind>))...};
}

TEST(EventText, EveryKindPrintsItsNameAndItsOwnTextInAngleBrackets)
{
    const auto texts = every_event_text(std::make_index_sequence<client_action_kind_count>());
    for (std::size_t position = 0; position < client_action_kind_count; ++position) {
        const std::string name(client_action_name(static_cast<client_action_kind>(position)));
        EXPECT_TRUE(texts[position].starts_with(name + "<") && texts[position].ends_with(">")) << texts[position];
    }
    // Default-made events are not pressed. The literal texts at 0 and 40 also pin two positions of
    // the numbering.
    EXPECT_EQ(texts[0], "button_play<pressed: \"false\">");
    EXPECT_EQ(texts[40], "joycoder_right_event<pressed: \"false\">");

    const auto printed = [](const client_action& action) { return fmt::format("{}", action); };
    // The rows pair an event with its full text. The floats show that the shortest form that reads
    // back is printed, 0.1 and not the longer decimal expansion of the float, and that a tiny
    // value switches to an exponent.
    const std::pair<client_action, const char*> rows[] = {
        {client_actions::button_play{true}, "button_play<pressed: \"true\">"},
        {client_actions::joycoder_encoder_event{-2}, "joycoder_encoder_event<value: -2>"},
        {client_actions::erp_event{2, 0.5F}, "erp_event<index: part_2: value: 0.5>"},
        {client_actions::erp_event{8, 0.1F}, "erp_event<index: part_8: value: 0.1>"},
        {client_actions::erp_event{1, -1e-7F}, "erp_event<index: part_1: value: -1e-07>"},
        {client_actions::touchstrip_event{1, 65535}, "touchstrip_event<first: 1: second: 65535>"},
        {client_actions::erp_touch_event{2, true}, "erp_touch_event<index: part_2: touched: true>"},
        {client_actions::joycoder_touch_event{true}, "joycoder_touch_event<touched: true>"},
        {client_actions::display_button{true, 5}, "display_button<pressed: \"true\" index: part_5>"},
        {client_actions::display_button{false, 255}, "display_button<pressed: \"false\" index: part_255>"},
        {client_actions::focus_events_device_connection_state{true, false},
         "focus_events_device_connection_state<host_connected: true agent_connected: false>"},
        {client_actions::focus_events_secondary_focus_acquired{vq::symbol("joycoder")},
         "focus_events_secondary_focus_acquired<domain: joycoder>"},
        {client_actions::focus_events_secondary_focus_released{vq::symbol("midi")},
         "focus_events_secondary_focus_released<domain: midi>"},
        {client_actions::unsigned_device_property_event{vq::symbol("root_key"), 44},
         "unsigned_device_property_event<property: root_key value: 44>"},
    };
    for (const auto& [action, text] : rows) {
        // The left side is a std::string, so this compares characters and not pointers.
        EXPECT_EQ(printed(action), text);
    }
    // A format specification changes nothing.
    EXPECT_EQ(fmt::format("{:>40}", client_action{client_actions::button_stop{true}}), "button_stop<pressed: \"true\">");
    EXPECT_EQ(fmt::format("{}", control_part{7}), "part_7");
}

TEST(ActionPrinting, EachDeviceActionsFieldsFollowTheName)
{
    const auto printed = [](const auto& action) { return fmt::format("{}", action); };
    // The empty braces select the variant's first alternative, monostate. Just the name is
    // printed, whatever the model holds.
    EXPECT_EQ(printed(device_action{device_actions::set_odr_model{vq::symbol("mixer"), {}}}), "set_odr_model mixer");
    EXPECT_EQ(printed(device_action{device_actions::request_focus{client_odr_client_name(vq::symbol("tempo"))}}),
              "request_focus tempo");
    EXPECT_EQ(printed(device_action{device_actions::set_plugin_identifier{
                  client_odr_client_name(vq::symbol("instance_00")), "plugin-1"}}),
              "set_plugin_identifier instance_00 plugin-1");
    // A default-made client name prints as nothing, which leaves two spaces in a row before none.
    EXPECT_EQ(printed(device_action{device_actions::set_plugin_identifier{}}), "set_plugin_identifier  none");
    EXPECT_EQ(printed(device_action{device_actions::follow_genericdaw_focus{"plugin-1"}}),
              "follow_genericdaw_focus plugin-1");
    EXPECT_EQ(printed(device_action{device_actions::request_instance_focus{vq::symbol("browser")}}),
              "request_instance_focus browser");
    EXPECT_EQ(printed(device_action{device_actions::set_tempo{120.5F}}), "set_tempo 120.5");
    EXPECT_EQ(printed(device_action{device_actions::request_daw_parameter_page{}}), "request_daw_parameter_page");
}

}  // namespace
}  // namespace vq::odr::renderer
