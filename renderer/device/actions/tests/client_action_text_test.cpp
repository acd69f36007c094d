/*
 * Checks the payload text of client actions: one table lists kinds with the exact text they give,
 * the other lists kinds that must give no text at all.
 */
#include "device/actions/client_action_text.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

using namespace client_actions;

// The expected text is the payload alone, without the kind's name and the angle brackets that
// formatting the whole action adds.
TEST(ClientActionText, EachKindWithATextForm)
{
    const std::pair<client_action, const char*> rows[] = {
        {button_play{true}, "pressed: \"true\""},
        {button_midi_templates{false}, "pressed: \"false\""},
        {joycoder_push_event{true}, "pressed: \"true\""},
        {joycoder_down_event{false}, "pressed: \"false\""},
        {joycoder_encoder_event{-2}, "value: -2"},
        {touchstrip_event{3, 400}, "first: 3: second: 400"},
        {joycoder_touch_event{true}, "touched: true"},
        {focus_events_device_connection_state{true, false}, "host_connected: true agent_connected: false"},
        {focus_events_secondary_focus_acquired{vq::symbol("midi")}, "domain: midi"},
        {focus_events_secondary_focus_released{vq::symbol("daw")}, "domain: daw"},
        {unsigned_device_property_event{vq::symbol("root_key"), 44}, "property: root_key value: 44"},
    };
    for (const auto& [action, text] : rows) {
        // Wrapping the expected text in an optional lets a missing text fail as a mismatch, with
        // no dereference of an empty result.
        EXPECT_EQ(client_action_text(action), std::optional<std::string>(text)) << text;
    }
}

// An empty result is required here even though formatting the same action does print fields, as
// for erp_event and display_button.
TEST(ClientActionText, TheKindsEveryClientHandlesHaveNone)
{
    const client_action none[] = {button_shift{true}, button_midi{true},     joycoder_left_event{true},
                                  joycoder_right_event{true}, erp_event{1, 0.5F}, erp_touch_event{2, true},
                                  display_button{true, 3}};
    for (const client_action& action : none) {
        // There is no payload text to show on failure, so the message formats the whole action.
        EXPECT_EQ(client_action_text(action), std::nullopt) << fmt::format("{}", action);
    }
}

}  // namespace
}  // namespace vq::odr::renderer
