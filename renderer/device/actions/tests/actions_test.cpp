#include "device/actions/client_action.hpp"
#include "device/actions/device_action.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace vq::odr::renderer {
namespace {

namespace device_actions = actions::device_actions;

TEST(ClientActionNames, EveryKindIsFoundByItsNameAndNothingElseIs)
{
    for (std::size_t position = 0; position < client_action_kind_count; ++position) {
        const auto kind = static_cast<client_action_kind>(position);
        EXPECT_EQ(find_client_action_kind(client_action_name(kind)), kind) << client_action_name(kind);
    }
    EXPECT_EQ(client_action_name(client_action_kind::button_play), "button_play");
    EXPECT_EQ(client_action_name(client_action_kind::unsigned_device_property_event),
              "unsigned_device_property_event");
    EXPECT_FALSE(find_client_action_kind("button_plays"));
    EXPECT_FALSE(find_client_action_kind(""));
}

TEST(ClientActionQueries, PressIndexAndKeyFollowTheKind)
{
    EXPECT_TRUE(is_press(client_actions::joycoder_right_event{true}));
    EXPECT_FALSE(is_press(client_actions::button_play{false}));
    EXPECT_TRUE(is_press(client_actions::display_button{true, 6}));
    EXPECT_FALSE(is_press(client_actions::erp_touch_event{2, true}));
    EXPECT_FALSE(is_press(client_actions::joycoder_touch_event{true}));

    EXPECT_FALSE(index(client_actions::button_play{true}));
    EXPECT_EQ(key_of(client_actions::button_play{true}), 0);
    EXPECT_EQ(key_of(client_actions::display_button{true, 6}), 46 | 6 << 8);
    EXPECT_EQ(index(client_actions::erp_event{8, 0.5F}), 8);
    EXPECT_EQ(key_of(client_actions::erp_touch_event{3, false}), 44 | 3 << 8);
}

TEST(ActionPrinting, EachPayloadFollowsTheName)
{
    const auto printed = [](const auto& action) { return fmt::format("{}", action); };
    EXPECT_EQ(printed(client_action{client_actions::button_restart{true}}), "button_restart pressed");
    EXPECT_EQ(printed(client_action{client_actions::joycoder_encoder_event{-2}}), "joycoder_encoder_event -2");
    EXPECT_EQ(printed(client_action{client_actions::erp_event{3, -0.5F}}), "erp_event 3 -0.5");
    EXPECT_EQ(printed(client_action{client_actions::touchstrip_event{1, 2}}), "touchstrip_event 1 2");
    EXPECT_EQ(printed(client_action{client_actions::erp_touch_event{8, false}}), "erp_touch_event 8 released");
    EXPECT_EQ(printed(client_action{client_actions::joycoder_touch_event{true}}), "joycoder_touch_event touched");
    EXPECT_EQ(printed(client_action{client_actions::display_button{false, 5}}), "display_button 5 released");
    EXPECT_EQ(printed(client_action{client_actions::focus_events_device_connection_state{true, false}}),
              "focus_events_device_connection_state host true agent false");
    EXPECT_EQ(printed(client_action{client_actions::focus_events_secondary_focus_released{vq::symbol("joycoder")}}),
              "focus_events_secondary_focus_released joycoder");
    EXPECT_EQ(printed(client_action{client_actions::unsigned_device_property_event{vq::symbol("root_key"), 44}}),
              "unsigned_device_property_event root_key 44");

    EXPECT_EQ(printed(device_action{device_actions::set_odr_model{vq::symbol("mixer"), {}}}), "set_odr_model mixer");
    EXPECT_EQ(printed(device_action{device_actions::request_focus{client_odr_client_name(vq::symbol("tempo"))}}),
              "request_focus tempo");
    EXPECT_EQ(printed(device_action{device_actions::set_plugin_identifier{
                  client_odr_client_name(vq::symbol("instance_00")), "plugin-1"}}),
              "set_plugin_identifier instance_00 plugin-1");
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
