/*
 * Feeds component LED controllers with model state and compares the pairs they append, order
 * included. A controller is built once; the test then changes the shared models or holds buttons
 * and appends again, so later expectations build on everything set earlier in that test. Button 12
 * is Shift and stays held until the test ends. An LED missing from a list was left unwritten,
 * which differs from being switched off with 0.
 */
#include "device/pmx_mk3/delegates/component_led_controllers.hpp"

#include "device/pmx_mk3/delegates/testing/delegate_fixture.hpp"
#include "device/pmx_mk3/delegates/testing/instance_models.hpp"

namespace vq::odr::renderer::pmx_mk3 {
namespace {

using namespace testing;
using namespace odr::pmx::instance;

class ComponentLeds : public delegate_fixture {
protected:
    list append(const component_led_controller& controller)
    {
        led_pairs pairs;
        controller.append_leds(pairs, *buttons);
        return pairs_of(pairs);
    }

    instance_models models;
};

TEST_F(ComponentLeds, TransportFromTheHostState)
{
    const transport_led_controller transport{models.state};
    EXPECT_EQ(append(transport), list{});  // the host sent no transport

    models.host().transport_section_state = transport_section_state{transport_state::playing, recording_state::armed,
                                                                    toggle_state::on, toggle_state::off, std::nullopt,
                                                                    toggle_state::disabled};
    EXPECT_EQ(append(transport), (list{{3, 124}, {4, 126}, {6, 126}, {8, 124}, {7, 126}}));

    // Stop held while playing; with Shift the tempo is unknown and Record
    // shows the disabled count-in.
    hold(8);
    hold(12);
    // An unknown tempo drops LED 4 from the list, whereas the disabled count-in still writes LED 7
    // as 0.
    EXPECT_EQ(append(transport), (list{{3, 124}, {6, 126}, {8, 126}, {7, 0}}));
}

TEST_F(ComponentLeds, EditFromTheHostsPossibilities)
{
    const edit_led_controller edit{models.state};
    EXPECT_EQ(append(edit), list{});
    // The first flag of each state counts without Shift and the second with it, so LEDs 1 and 2 go
    // from 124 and 0 to 0 and 124.
    models.host().undo_state = undo_state{true, false};
    models.host().quantize_state = quantize_state{false, true};
    EXPECT_EQ(append(edit), (list{{1, 124}, {2, 0}}));
    hold(12);
    EXPECT_EQ(append(edit), (list{{1, 0}, {2, 124}}));
}

TEST_F(ComponentLeds, PageButtonsOfMixerAndNoBrowserWithShift)
{
    const mixer_led_controller mixer{models.state};
    EXPECT_EQ(append(mixer), (list{{23, 0}, {24, 124}, {9, 124}}));
    models.host().browser_enabled = true;
    hold(33);  // Plugin held
    EXPECT_EQ(append(mixer), (list{{23, 124}, {24, 126}, {9, 124}}));
    // With Shift LED 23 is left out instead of being written as 0, although browser_enabled is
    // still true.
    hold(12);
    EXPECT_EQ(append(mixer), (list{{24, 126}, {9, 124}}));
}

TEST_F(ComponentLeds, BrowserStepsAndSwitches)
{
    const browser_led_controller browser{models.browser, models.plugin_chain, models.state};
    models.host().browser_enabled = true;
    EXPECT_EQ(append(browser), (list{{23, 126}, {24, 124}, {9, 124}, {14, 0}, {13, 0}, {11, 0}, {12, 0}, {15, 0},
                                     {16, 0}, {17, 0}, {18, 0}, {19, 124}, {20, 124}, {21, 0}, {22, 0}}));

    auto& data = models.browser->data();
    data.sounds.items.resize(3);
    data.sounds.selected_index = 2;  // the last: no Next
    data.filters.products.items.resize(2);
    data.filters.file_types.items.resize(2);
    data.filters.favorites = true;
    auto& chain = models.plugin_chain->data();
    chain.plugins.resize(2);
    chain.current_plugin_index = 1;
    EXPECT_EQ(append(browser), (list{{23, 126}, {24, 124}, {9, 124}, {14, 0}, {13, 124}, {11, 0}, {12, 124},
                                     {15, 124}, {16, 0}, {17, 0}, {18, 124}, {19, 126}, {20, 124}, {21, 124},
                                     {22, 124}}));

    // A selection the host placed past the end steps back only.
    data.sounds.selected_index = 9;
    // Index 3 is LED 14 because LEDs 23, 24 and 9 come first.
    EXPECT_EQ(append(browser)[3], (led_entry{14, 0}));

    hold(12);
    chain.plugins[1].can_move_backward = true;
    models.browser->settings().reset_filters_enabled = true;
    models.browser->settings().speak_preset_enabled = true;
    EXPECT_EQ(append(browser), (list{{24, 124}, {9, 124}, {14, 0}, {13, 124}, {11, 0}, {12, 124}, {15, 124},
                                     {16, 0}, {17, 0}, {18, 0}, {19, 0}, {20, 0}, {21, 124}, {22, 126}}));
}

class ParameterPageLeds : public ComponentLeds {
protected:
    // The parameter page's screen buttons, after its page buttons and steps.
    list screen_buttons()
    {
        // The search for LED 15 replaces a fixed offset because Shift removes LED 23 and moves the
        // later pairs up by one. The list is kept in a local so that both iterators belong to the
        // same vector.
        const list all = append(page);
        return list(std::find_if(all.begin(), all.end(), [](led_entry pair) { return pair.index == 15; }), all.end());
    }

    parameter_page_led_controller page{models.parameters, models.plugin_chain, models.state, models.device_chain,
                                       models.list_edit};
};

TEST_F(ParameterPageLeds, PageButtonsStepsAndPlugInSteps)
{
    models.plugin_chain->data().plugins.resize(2);
    EXPECT_EQ(append(page), (list{{23, 0}, {24, 126}, {9, 124}, {14, 124}, {13, 124}, {11, 0}, {12, 0}, {15, 0},
                                  {16, 124}, {17, 0}, {18, 0}, {19, 0}, {20, 0}, {21, 0}, {22, 0}}));
}

TEST_F(ParameterPageLeds, ValueListShortAndThroughItsWindow)
{
    auto& edit = *models.list_edit;
    edit.active = true;
    edit.offered = true;
    edit.entry_count = 3;
    edit.current_entry = 1;
    // A list that fits puts entry n on button n + 1: entry 1 is bright on button 2, and the
    // buttons past the last entry are dark.
    EXPECT_EQ(screen_buttons(), screen({124, 126, 124, 0, 0, 0, 0, 124}));

    edit.entry_count = 10;
    edit.current_entry = 6;
    // A longer list scrolls with buttons 1 and 2 and shows five entries on buttons 3 to 7. With
    // the window at 3, entry 6 falls on button 3 + (6 - 3) = 6.
    edit.window_position = 3;
    EXPECT_EQ(screen_buttons(), screen({124, 124, 124, 124, 124, 126, 124, 124}));
    // A window past the last full one is taken back to it.
    edit.window_position = 200;
    // Ten entries less five shown make 5 the last window, so entry 6 is on button 4 and button 2
    // has nothing further to scroll to.
    EXPECT_EQ(screen_buttons(), screen({124, 0, 124, 126, 124, 124, 124, 124}));
    edit.window_position = 0;
    // The window holds entries 0 to 4, so the current entry 6 is bright nowhere, and button 1 is
    // dark at the start.
    EXPECT_EQ(screen_buttons(), screen({0, 124, 124, 124, 124, 124, 124, 124}));
}

TEST_F(ParameterPageLeds, ShiftActionsOnThePlugIn)
{
    hold(12);
    auto& chain = models.plugin_chain->data();
    chain.plugins.resize(1);
    chain.plugins[0].can_remove = true;
    models.list_edit->offered = true;
    EXPECT_EQ(screen_buttons(), screen({0, 0, 0, 124, 0, 0, 126, 124}));
    models.list_edit->pending = true;
    chain.plugins[0].can_remove = false;
    auto& slots = models.device_chain->data();
    slots.slots_visible = true;
    slots.slot_edit = true;
    slots.slot_list_mode = true;
    EXPECT_EQ(screen_buttons(), screen({0, 0, 0, 0, 0, 0, 124, 124}));
    slots.focused_slot_removable = true;
    slots.slot_list_mode = false;
    EXPECT_EQ(screen_buttons(), screen({0, 0, 0, 124, 124, 0, 124, 124}));
}

TEST_F(ParameterPageLeds, SlotsAndScrolling)
{
    auto& slots = models.device_chain->data();
    slots.slots_visible = true;
    slots.plugin_count = 3;
    slots.focused_slot_index = 2;
    EXPECT_EQ(screen_buttons(), screen({124, 124, 126, 0, 0, 0, 0, 0}));

    slots.plugin_count = 10;
    slots.first_visible_plugin = 2;
    slots.focused_slot_index = 4;
    // Ten slots scroll like the value list, but six fit on buttons 3 to 8: focused slot 4 with
    // first slot 2 gives button 3 + (4 - 2) = 5.
    EXPECT_EQ(screen_buttons(), screen({124, 124, 124, 124, 126, 124, 124, 124}));
    slots.first_visible_plugin = 4;
    // The last full window of ten slots starts at 4, so button 2 is dark and slot 4 moves to
    // button 3.
    EXPECT_EQ(screen_buttons(), screen({124, 0, 126, 124, 124, 124, 124, 124}));
    slots.first_visible_plugin = 0;
    EXPECT_EQ(screen_buttons(), screen({0, 124, 124, 124, 124, 124, 126, 124}));
}

TEST_F(ComponentLeds, FluxplayPage)
{
    const fluxplay_page_led_controller fluxplay{models.fluxplay, models.state};
    EXPECT_EQ(append(fluxplay), (list{{11, 0}, {12, 124}, {23, 0}, {24, 124}, {9, 126}, {15, 124}, {16, 126},
                                      {17, 124}, {18, 124}, {19, 124}, {20, 124}, {21, 124}, {22, 124}}));

    auto& state = models.fluxplay->engine_state();
    auto settings = models::fluxplay_arpeggiator_settings{};
    settings.hold = true;
    settings.softbutton_shortcuts[1].enabled = true;
    state.arpeggiator_engine.engine_model = settings;
    state.scale_engine.enabled = true;
    models.fluxplay->device_owned_viewstate().page = 1;
    // LED 15 turns to 40 once the scale engine is enabled and to 42 below when it also has the
    // focus. Page 1 lights the step back (LED 11) instead of the step on (LED 12).
    EXPECT_EQ(append(fluxplay), (list{{11, 124}, {12, 0}, {23, 0}, {24, 124}, {9, 126}, {15, 40}, {16, 126},
                                      {17, 126}, {18, 124}, {19, 124}, {20, 126}, {21, 124}, {22, 124}}));

    // Note repeat has no sub-pages; the scale view shows no settings; Shift
    // shows its two actions.
    state.arpeggiator_engine.engine_model = models::fluxplay_note_repeat_settings{};
    models.fluxplay->device_owned_viewstate().focus = models::fluxplay_focus_engine::scale;
    EXPECT_EQ(append(fluxplay), (list{{11, 0}, {12, 0}, {23, 0}, {24, 124}, {9, 126}, {15, 42}, {16, 124}, {17, 0},
                                      {18, 0}, {19, 0}, {20, 0}, {21, 0}, {22, 0}}));
    hold(12);
    // LEDs 21 and 22 precede 17 to 20 because the Shift actions are appended first and the unused
    // buttons after them.
    EXPECT_EQ(append(fluxplay), (list{{11, 0}, {12, 0}, {24, 124}, {9, 126}, {15, 42}, {16, 124}, {21, 124},
                                      {22, 126}, {17, 0}, {18, 0}, {19, 0}, {20, 0}}));
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
