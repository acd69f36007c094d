/*
 * Drives the parameter page handler with screen buttons and encoder turns and checks the actions
 * it returns. The handler works on models it shares with the fixture: the view address decides
 * between the two layouts and the edit mode, the plug-in chain decides which chain buttons act,
 * and an optional device chain can take the buttons over. Tests change those models before or
 * after building the handler and expect the next call to follow. Encoders need
 * refresh_erp_parameter_ids() first, since it fills the slots with parameters and steps.
 */
#include "clients/instance/parameter_page_handler.hpp"

#include "base/testing/log_capture.hpp"
#include "clients/instance/testing/describe_instance_action.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vq::odr::renderer::pmx {
namespace {

using testing::describe;
namespace ca = client_actions;

// Three plug-ins: the first may only move forward and be bypassed, the
// middle one may do everything, the last nothing.
models::plugin_chain_model_data three_plugins(std::int32_t current)
{
    // The current index is stored as given, so a test can pass -1 or 7 to get a chain without a
    // current plug-in.
    models::plugin_chain_model_data chain;
    chain.plugins.resize(3);
    for (std::size_t index = 0; index < 3; ++index) {
        // One differing byte is enough to tell the three identifiers apart.
        chain.plugins[index].identifier.data[15] = static_cast<std::uint8_t>(index + 1);
    }
    chain.plugins[0].can_move_forward = true;
    chain.plugins[0].can_bypass = true;
    auto& middle = chain.plugins[1];
    middle.can_move_backward = middle.can_move_forward = middle.can_bypass = middle.can_remove = true;
    chain.current_plugin_index = current;
    return chain;
}

// `offset_presses` is how often the page list is moved on by button 2 before the button under test
// is pressed. By default the current plug-in is the middle one, which may do everything.
struct screen_button_case {
    const char* what;
    models::view_address address;
    std::uint8_t button;
    bool shift;
    std::string expected;
    std::int32_t current_plugin = 1;
    std::uint8_t offset_presses = 0;
};

// Both layouts are filled once per test. The address, the chain and the list offset are what
// press() sets anew for each row.
class ParameterPageHandler : public ::testing::Test {
protected:
    ParameterPageHandler()
    {
        auto& layout = parameters->data().host_owned_viewstate;
        layout.vts1_layout = models::vts1_layout{{models::layout_section{"Main", {models::layout_parameter{1, "A"}}}}};
        layout.vts2_layout.emplace();
        // Twelve groups make twelve edit pages, 0 to 11. That is enough for two moves of five, to
        // 5 and 10, and for a button that points past the end.
        for (std::uint32_t group = 0; group < 12; ++group) {
            layout.vts2_layout->groups.push_back({"Group", {{"Section", {models::layout_parameter{group, "P"}}}}});
        }
    }
    std::string press(const screen_button_case& test)
    {
        parameters->data().device_owned_viewstate.view_address = test.address;
        chain->data() = three_plugins(test.current_plugin);
        parameter_page_handler handler{parameters, chain};
        auto& offset = parameters->page_list().page_list_offset;
        // The offset lives in the shared model and not in the handler, so a new handler alone
        // would not bring it back to the start.
        offset = 0;
        for (std::uint8_t press = 0; press < test.offset_presses; ++press) {
            // The handler only works out the new offset; storing it is up to the caller. An empty
            // answer means there is no page to go to and keeps the old offset: 0, 5, 10, then
            // still 10.
            offset = handler.paged_page_list_offset(2, false).value_or(offset);
        }
        return describe(handler.convert(ca::display_button{true, test.button}, test.shift));
    }

    std::shared_ptr<models::device_parameter_page_model> parameters =
        std::make_shared<models::device_parameter_page_model>();
    std::shared_ptr<models::plugin_chain_model> chain = std::make_shared<models::plugin_chain_model>();
};

TEST_F(ParameterPageHandler, ScreenButtonsByAddressShiftAndPlugInChain)
{
    const models::view_address vts1 = models::vts1_view_address{0};
    // An address without a group index is the second layout outside the edit mode. Setting the
    // index, even to 0, is what makes it the edit mode.
    const models::view_address performance = models::vts2_view_address{};
    const models::view_address edit_0 = models::vts2_view_address{0, 0, 0};
    const models::view_address edit_5 = models::vts2_view_address{5, 0, 0};
    // The text contains a closing bracket followed by a quote, which would end a plain raw string,
    // hence the x delimiter. Identifiers print as their size only, so these rows cannot tell which
    // plug-in was meant.
    const std::string move_back = R"x({"plugin_chain_entry_move":[-1,"BIN(size:16)"]})x";
    // In the edit mode buttons 3 to 7 select the offset plus 0 to 4. After one move the offset is
    // 5 and button 3 selects page 5, which gives nothing if that page is already shown. After two
    // moves button 5 means 10 + 2 = 12, past the last page, 11. Button 7 at offset 0 selects page
    // 4, with Shift too. Outside the edit mode 1 and 2 stop at the ends of the chain, and the
    // Shift actions also need the plug-in's own flag.
    const std::vector<screen_button_case> cases{
        {"7 with Shift switches to the other layout", performance, 7, true,
         R"({"plugin_parameter_set_page_index":{"vts1_view_address":0}})"},
        {"7 with Shift from the first layout", vts1, 7, true,
         R"({"plugin_parameter_set_page_index":{"vts2_view_address":{"group_index":null,"section_index":0,"parameter_index":0}}})"},
        {"edit mode: 3 selects the page at the offset", edit_0, 3, false,
         R"({"plugin_parameter_set_page_index":{"vts2_view_address":{"group_index":5,"section_index":0,"parameter_index":0}}})",
         1, 1},
        {"edit mode: the shown page again", edit_5, 3, false, "none", 1, 1},
        {"edit mode: past the last page", edit_0, 5, false, "none", 1, 2},
        {"edit mode: 7 with Shift selects like 7", edit_0, 7, true,
         R"({"plugin_parameter_set_page_index":{"vts2_view_address":{"group_index":4,"section_index":0,"parameter_index":0}}})"},
        {"edit mode: 1 pages the list", edit_0, 1, false, "display_button<pressed: \"true\" index: part_1>"},
        {"8 enters the edit mode", performance, 8, false,
         R"({"plugin_parameter_set_page_index":{"vts2_view_address":{"group_index":0,"section_index":0,"parameter_index":0}}})"},
        {"8 leaves it", edit_5, 8, false,
         R"({"plugin_parameter_set_page_index":{"vts2_view_address":{"group_index":null,"section_index":0,"parameter_index":0}}})"},
        {"1 outside the edit mode goes to the previous plug-in", vts1, 1, false, R"({"plugin_chain_navigate":-1})"},
        {"2 goes to the next", performance, 2, false, R"({"plugin_chain_navigate":1})"},
        {"1 on the first plug-in", vts1, 1, false, "none", 0},
        {"2 on the last plug-in", vts1, 2, false, "none", 2},
        {"1 with Shift moves the plug-in back", vts1, 1, true, move_back},
        {"1 with Shift on the first plug-in", vts1, 1, true, "none", 0},
        {"3 with Shift bypasses", vts1, 3, true,
         R"x({"plugin_chain_entry_bypass":"BIN(size:16)"})x"},
        {"4 with Shift removes", vts1, 4, true,
         R"x({"plugin_chain_entry_remove":"BIN(size:16)"})x"},
        {"4 with Shift on a plug-in that stays", vts1, 4, true, "none", 2},
        {"5 with Shift inserts", vts1, 5, true, "own 100"},
        {"6 with Shift", vts1, 6, true, "none"},
        {"3 without Shift", vts1, 3, false, "none"},
        // An index the host sent outside its chain has no current plug-in.
        {"1 past the chain", vts1, 1, false, "none", 7},
        {"2 before the chain", vts1, 2, false, "none", -1},
        {"1 with Shift past the chain", vts1, 1, true, "none", 3},
        {"4 with Shift before the chain", vts1, 4, true, "none", -1},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(press(test), test.expected) << test.what;
    }
}

// The chain's actions name the current plug-in.
// Screen buttons 1 and 2 page the list of edit pages by five, by one with
// Shift; the first page shown is a byte, so a list longer than 256 pages
// stops paging there instead of wrapping to its start.
TEST_F(ParameterPageHandler, TheEditPageListPagesWithinItsPagesAndWithinAByte)
{
    parameters->data().device_owned_viewstate.view_address = models::vts2_view_address{0, 0, 0};
    const parameter_page_handler handler{parameters, chain};
    auto& offset = parameters->page_list().page_list_offset;
    // From 10 a move of five would reach 15, but the last page is 11, which a single step still
    // reaches. The calls leave the offset at 10: had the second one stored 11, the third would not
    // give 5.
    offset = 10;
    EXPECT_EQ(handler.paged_page_list_offset(2, false), std::nullopt) << "no page at 15";
    EXPECT_EQ(handler.paged_page_list_offset(2, true), std::optional<std::uint8_t>(11));
    EXPECT_EQ(handler.paged_page_list_offset(1, false), std::optional<std::uint8_t>(5));
    offset = 7;
    // Going back stops at the next lower multiple of five, so 7 leads to 5 and not to 2.
    EXPECT_EQ(handler.paged_page_list_offset(1, false), std::optional<std::uint8_t>(5));

    auto& groups = parameters->data().host_owned_viewstate.vts2_layout->groups;
    // With 300 pages both 260 and 256 exist as pages, so the two empty answers below come from the
    // byte limit and not from the end of the list.
    groups.resize(300, groups.front());
    offset = 255;
    EXPECT_EQ(handler.paged_page_list_offset(2, false), std::nullopt);
    EXPECT_EQ(handler.paged_page_list_offset(2, true), std::nullopt);
    EXPECT_EQ(handler.paged_page_list_offset(1, true), std::optional<std::uint8_t>(254));
}

TEST_F(ParameterPageHandler, ChainActionsCarryTheCurrentPlugInsIdentifier)
{
    parameters->data().device_owned_viewstate.view_address = models::vts1_view_address{0};
    chain->data() = three_plugins(1);
    parameter_page_handler handler{parameters, chain};
    // Button 2 with Shift moves the current plug-in one place forward. The table above leaves this
    // case out.
    const auto moved = handler.convert(ca::display_button{true, 2}, true);
    using move = protocol::plugin_action_of<protocol::plugin_action_kind::plugin_chain_entry_move>;
    const auto* plugin = std::get_if<protocol::plugin_action>(&*moved);
    // The next check dereferences the pointer, so the test has to stop here if the action is of
    // another kind.
    ASSERT_TRUE(plugin != nullptr && std::holds_alternative<move>(*plugin));
    // The actual identifier is compared, which the described text cannot do. The middle plug-in's
    // differs from its neighbours' in the last byte.
    EXPECT_EQ(std::get<move>(*plugin).value, std::make_pair(1, chain->get_data().plugins[1].identifier));
}

TEST_F(ParameterPageHandler, AReleasedScreenButtonAndAChainWithoutPlugInsGiveNothing)
{
    parameter_page_handler handler{parameters, chain};
    EXPECT_EQ(describe(handler.convert(ca::display_button{false, 8}, false)), "none");
    // The handler already exists at this point and still has to see the new address through the
    // shared model.
    parameters->data().device_owned_viewstate.view_address = models::vts1_view_address{0};
    for (std::uint8_t button = 1; button <= 4; ++button) {
        // The button is a byte and would print as a character, so it is turned into an int for the
        // message.
        EXPECT_EQ(describe(handler.convert(ca::display_button{true, button}, true)), "none") << int(button);
        EXPECT_EQ(describe(handler.convert(ca::display_button{true, button}, false)), "none") << int(button);
    }
}

// The focused owner's device chain in DAW page mode takes the chain buttons
// without Shift: a button that selects another DAW item gives nothing, one
// that changes nothing there switches the edit mode.
TEST_F(ParameterPageHandler, InDawPageModeTheDevicesChainTakesTheScreenButtons)
{
    const auto device_chain = std::make_shared<models::device_plugin_chain_model>();
    device_chain->set_chain({std::string("EQ"), std::string("Comp"), std::string("Verb")}, 3);
    auto& record = device_chain->data();
    // Both flags are set here. Clearing the focus alone, further down, is enough to give the
    // buttons back to the plug-in chain.
    record.active = record.owner_focused = true;
    chain->data() = three_plugins(0);
    parameters->data().device_owned_viewstate.view_address = models::vts2_view_address{};
    parameter_page_handler handler{parameters, chain, nullptr, device_chain};
    const auto press = [&](std::uint8_t button, bool shift = false) {
        return describe(handler.convert(ca::display_button{true, button}, shift));
    };
    // Button 2 stands for index 1. The handler writes the selection into the device chain's record
    // and returns no action; the same button again finds nothing to change and enters the edit
    // mode instead.
    EXPECT_EQ(press(2), "none");
    EXPECT_EQ(record.selected_index, 1U);
    EXPECT_EQ(press(2), R"({"plugin_parameter_set_page_index":{"vts2_view_address":{"group_index":0,)"
                        R"("section_index":0,"parameter_index":0}}})");
    EXPECT_EQ(press(8), "none") << "no DAW item under it";
    // With Shift the instance's own chain: the first plug-in cannot be
    // removed, so 4 cancels an insertion.
    EXPECT_EQ(press(4, true), "own 101");
    record.owner_focused = false;
    // The same button now steps through the instance's own chain, which is possible because its
    // current plug-in is the first of three.
    EXPECT_EQ(press(2), R"({"plugin_chain_navigate":1})");
    // This still enters the edit mode, although an earlier press already asked for it: the handler
    // returns the action and leaves the view address as it was.
    EXPECT_EQ(press(8), R"({"plugin_parameter_set_page_index":{"vts2_view_address":{"group_index":0,)"
                        R"("section_index":0,"parameter_index":0}}})");
}

// Steps by kind: a discrete parameter of n values moves by 1/(n - 1), a
// toggle by 1, a continuous one is not stepped; an id missing from the list
// is logged and keeps the encoder's stepping.
TEST_F(ParameterPageHandler, EncodersTakeTheStepOfTheirParameter)
{
    auto& data = parameters->data();
    // Five parameters fill slots 0 to 4. The last one, 9, is left out of the list below to reach
    // the logged case.
    data.host_owned_viewstate.vts1_layout = models::vts1_layout{{models::layout_section{
        "Main",
        {models::layout_parameter{1, "Five"}, models::layout_parameter{2, "One"}, models::layout_parameter{3, "Switch"},
         models::layout_parameter{4, "Level"}, models::layout_parameter{9, "Gone"}}}}};
    data.device_owned_viewstate.view_address = models::vts1_view_address{0};
    auto& list = data.plugin_data.parameters;
    list.emplace(parameter_id(1), models::discrete_parameter{{}, models::value_parameter_style{}, {.num_values = 5}});
    list.emplace(parameter_id(2), models::discrete_parameter{{}, models::value_parameter_style{}, {.num_values = 1}});
    list.emplace(parameter_id(3), models::toggle_parameter{});
    list.emplace(parameter_id(4), models::continuous_parameter{});
    parameter_page_handler handler{parameters, chain};
    // Must be in place before the refresh, which is where the message is logged.
    const vq::testing::log_capture log;
    handler.refresh_erp_parameter_ids(true);
    // Five values have four gaps, so a step is 1/4 = 0.25. A single value has no gap, and its step
    // is 0 instead of a division by zero.
    EXPECT_EQ(handler.slot(0).parameter_step, 0.25F);
    EXPECT_EQ(handler.slot(1).parameter_step, 0.0F);
    EXPECT_EQ(handler.slot(2).parameter_step, 1.0F);
    EXPECT_FALSE(handler.slot(3).stepped);
    EXPECT_TRUE(handler.slot(4).stepped);
    // The slot keeps the identifier even though the list has no such parameter.
    EXPECT_EQ(handler.slot(4).parameter, std::optional(parameter_id(9)));
    // The message counts slots from 0, whereas the events below count encoders from 1: event 1
    // turns slot 0.
    EXPECT_THAT(log.lines(), ::testing::ElementsAre("error: Unable to access parameter at erp 4"));
    // Step 0 turns nothing; a kept id keeps the partial turn.
    EXPECT_EQ(describe(handler.convert(ca::erp_event{2, 5.0F}, false)), "none");
    // Half of the 0.1 that makes one step, so nothing is sent yet. The refresh between the two
    // turns must not drop it: 0.05 + 0.05 completes the step and sends 0.25.
    EXPECT_EQ(describe(handler.convert(ca::erp_event{1, 0.05F}, false)), "none");
    handler.refresh_erp_parameter_ids(false);
    EXPECT_EQ(describe(handler.convert(ca::erp_event{1, 0.05F}, false)),
              R"({"plugin_parameter_value_change":[1,0.25]})");
    // A full step backwards on the toggle sends its step of 1 with the sign of the turn.
    EXPECT_EQ(describe(handler.convert(ca::erp_event{3, -0.1F}, false)),
              R"({"plugin_parameter_value_change":[3,-1]})");
}

}  // namespace
}  // namespace vq::odr::renderer::pmx
