/*
 * Drives an instance_client through its setters and client actions and checks what comes out:
 * notes from a recording observer, light refreshes counted by the factory's delegate, JSON actions
 * that reach the host, and the data the models hold afterwards. The base fixture merges notes and
 * refreshes into one list that is emptied on reading, so a test reads it once to drop the noise of
 * its setup and again after the step it checks. Host actions are not emptied that way: they pile
 * up over a test, and later expectations repeat the earlier entries. Tests that need another
 * instance type, tracker or accessibility hub set up the parts first and then make a new client
 * from them.
 */
#include "device/client_manager/instance_client.hpp"

#include "base/testing/log_capture.hpp"
#include "device/client_manager/testing/instance_client_parts.hpp"
#include "device/pmx_mk3/testing/recording_parts.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the agent's model commands do to an instance: its models replaced
// and observed, its lights, encoders and Fluxplay page following them.
namespace vq::odr::renderer::pmx {
namespace {

using odr::pmx::instance::host_owned_instance_client_state_data;
using odr::pmx::instance::instance_page;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
namespace ca = client_actions;

// GoogleTest builds a fresh fixture for each test, so the log, the refresh count and the host's
// actions start anew. The parameter and device chain fixtures further down inherit all of this.
class InstanceHostData : public ::testing::Test {
protected:
    // The observer is attached here only, to the models of the client made by the member
    // initialiser. A test that replaces client must attach it again before it can expect model
    // notes. The Fluxplay model is not among the four, so its changes do not show up in heard().
    InstanceHostData()
    {
        auto& models = client->models();
        models.parameters->set_observer(observer);
        models.browser->set_observer(observer);
        models.mixer->set_observer(observer);
        models.plugin_chain->set_observer(observer);
    }

    // Hands over a whole new host-owned state, so a flag passed as false is switched off even if
    // an earlier call set it. The type is written as well, and leaving it out makes the client a
    // vst3 one whatever it was made as.
    void enable(bool browser, bool fluxplay, instance_type type = instance_type::vst3)
    {
        host_owned_instance_client_state_data state;
        state.browser_enabled = browser;
        state.fluxplay_enabled = fluxplay;
        client->set_host_owned_state(state);
        client->info.type = type;
    }
    // A running total kept by the factory's delegate, not by a client; heard() turns it into a
    // difference.
    int refreshes() const { return parts.factory.delegate->refreshes; }
    // What the observer heard and the lights refreshed since the last call.
    std::vector<std::string> heard()
    {
        // The observer writes into this same log object, so it is emptied in place and goes on
        // collecting.
        auto notes = std::exchange(log, {});
        const int now = refreshes();
        // The refreshes are put last as one sum, so a test sees how many there were but not where
        // they fell between the notes. A total going from 3 to 5 gives "lights 2"; an unchanged
        // total adds no entry.
        if (now != counted_refreshes) {
            notes.push_back(fmt::format("lights {}", now - counted_refreshes));
            counted_refreshes = now;
        }
        return notes;
    }

    // Declaration order matters: client is made from parts, and observer is built on log, so parts
    // and log must each come before the member that uses them.
    renderer::testing::instance_client_parts parts;
    std::shared_ptr<instance_client> client = parts.make("instance_00");
    pmx_mk3::testing::event_log log;
    std::shared_ptr<pmx_mk3::testing::recording_display_observer> observer =
        std::make_shared<pmx_mk3::testing::recording_display_observer>(log, "model");
    // The delegate's total at the last heard(), moved forward only when that total has changed.
    int counted_refreshes = 0;
};

// Focus decides the lights and not the notes: the same kind of command gives both while the client
// is focused and the note alone after the release.
TEST_F(InstanceHostData, ModelCommandsNotifyTheirObserverAndRefreshTheFocusedClientsLights)
{
    client->focus_acquired();
    // Gaining focus may cause refreshes of its own; reading here keeps them out of the first row.
    heard();
    struct row {
        const char* what;
        std::function<void()> command;
        std::vector<std::string> expected;
    };
    // Two items make index 1 the last valid one and index 2 the first that is refused.
    models::device_sound_results two_sounds;
    two_sounds.items.resize(2);
    // The rows share one client and run in order, so they lean on each other. The sound item rows
    // need the two sounds set above them, and the repeated plug-in index is silent only because
    // the row before it already set 3. Refused or unchanged input gives an empty list, with no
    // note and no refresh. Meters give a note but no refresh.
    const std::vector<row> rows{
        {"browser data", [&] { client->set_browser_data({}); }, {"model: data_changed", "lights 1"}},
        {"sounds", [&] { client->set_sounds(two_sounds); }, {"model: data_changed", "lights 1"}},
        {"filters", [&] { client->set_filters({}); }, {"model: data_changed", "lights 1"}},
        {"a filter", [&] { client->set_filter(models::browser_filters_property::favorites, true); },
         {"model: data_changed", "lights 1"}},
        {"a filter value of another property's kind",
         [&] { client->set_filter(models::browser_filters_property::banks, models::device_browser_filter_value{true}); },
         {}},
        {"settings", [&] { client->set_browser_settings({}); }, {"model: settings_changed", "lights 1"}},
        {"a sound item", [&] { client->set_sound_item(1, {}); }, {"model: data_changed", "lights 1"}},
        {"a sound item past the list", [&] { client->set_sound_item(2, {}); }, {}},
        {"a sound selection", [&] { client->set_sound_selection(1); }, {"model: data_changed", "lights 1"}},
        {"mixer tracks", [&] { client->set_mixer_data({}); }, {"model: model_changed", "lights 1"}},
        {"mixer meters", [&] { client->set_mixer_meters({}); }, {"model: meters_changed"}},
        {"a plug-in index", [&] { client->set_plugin_index(3); }, {"model: current_plugin_index_changed", "lights 1"}},
        {"the same plug-in index", [&] { client->set_plugin_index(3); }, {}},
        {"a chain", [&] { client->set_plugin_chain({}); }, {"model: model_changed", "lights 1"}},
        {"plug-in data", [&] { client->set_plugin_data({}); }, {"model: plugin_data_changed", "lights 1"}},
    };
    for (const row& row : rows) {
        row.command();
        EXPECT_EQ(heard(), row.expected) << row.what;
    }
    client->focus_released();
    heard();
    client->set_sounds({});
    EXPECT_THAT(heard(), ElementsAre("model: data_changed"));
}

TEST_F(InstanceHostData, ASoundItemPastTheListIsLoggedAndTheFirstOfOneIsReplaced)
{
    // One item, so 0 is the only valid index.
    client->set_sounds(models::device_sound_results{{models::device_sound_item{}}, std::nullopt});
    // Capturing starts after the list is set, so only the lines from the item commands are
    // compared.
    const vq::testing::log_capture log;
    models::device_sound_item grand;
    grand.name = "Grand";
    client->set_sound_item(1, grand);
    // The index is signed, and a negative one is refused with the same warning as one past the
    // end.
    client->set_sound_item(-1, grand);
    EXPECT_THAT(log.lines(), ElementsAre("warning: sound_item index out of range", "warning: sound_item index out of range"));
    client->set_sound_item(0, grand);
    EXPECT_EQ(client->models().browser->get_data().sounds.items.at(0).name, "Grand");
}

TEST_F(InstanceHostData, ASoundSelectionRenamesThePresetButtonsFocusedOrNot)
{
    renderer::testing::recording_sender spoken;
    // The hub has to be in parts before the client is made again, because the fixture's first
    // client was made without it.
    parts.accessibility = pmx_mk3::testing::make_described_hub(spoken);
    client = parts.make("instance_00");
    // Goes from the action's key to a control id and layer, then to that control's current text.
    // Both lookups are dereferenced directly, so this works only for kinds the hub has a control
    // for.
    const auto text_of = [this](client_action_kind kind) {
        const auto address = parts.accessibility->control_id_for_key(make_client_action_key(kind));
        return parts.accessibility->controls().find(address->control_id, address->layer)->text;
    };
    models::device_sound_results sounds;
    sounds.items.resize(2);
    sounds.items[1].name = "Felt";
    // focus_acquired is not called in this test, so the renaming is seen to work on a client
    // without focus.
    client->set_sounds(sounds);
    client->set_sound_selection(1);
    EXPECT_EQ(text_of(client_action_kind::button_preset_previous), "Previous preset: Felt");
    EXPECT_EQ(text_of(client_action_kind::button_preset_next), "Next preset: Felt");
    // With two sounds, 2 is just past the end, -1 lies before the start and the empty optional
    // means no selection. All three leave the label with its prefix and an empty name.
    for (const std::optional<int> outside : {std::optional<int>(2), std::optional<int>(-1), std::optional<int>()}) {
        client->set_sound_selection(outside);
        EXPECT_EQ(text_of(client_action_kind::button_preset_previous), "Previous preset: ");
        EXPECT_EQ(text_of(client_action_kind::button_preset_next), "Next preset: ");
    }
}

TEST_F(InstanceHostData, MetersArePlacedByTrackAndPairsPastTheLastTrackAreDropped)
{
    models::mixer_model_track_data tracks;
    tracks.track_infos.resize(2);
    client->set_mixer_data(tracks);
    // Three pairs meet two tracks: pair 0 goes to track 0, pair 1 to track 1, and the third has no
    // track and does not lengthen the list.
    client->set_mixer_meters({{1.0F, 2.0F}, {3.0F, 4.0F}, {5.0F, 6.0F}});
    const auto& stored = client->models().mixer->get_data().track_infos;
    // An assertion rather than an expectation, because stored[1] below must exist.
    ASSERT_THAT(stored, SizeIs(2));
    EXPECT_EQ(stored[1].meter, (models::track_meter{3.0F, 4.0F}));
}

TEST_F(InstanceHostData, EveryNewPluginOfAGrowingChainIsAUsageEvent)
{
    // Flattens each event to "name type size". std::get and at() throw if a value has another type
    // or a key is absent, so the recorder also pins the shape of the event, including the unsigned
    // 64-bit size.
    struct recording final : abstract_data_tracker {
        void record_event(protocol::data_tracking_event& event) override
        {
            events.push_back(fmt::format("{} {} {}", std::get<std::string>(event.value.value),
                                         std::get<std::string>(event.extra_values.at("PlugIn Type").value),
                                         std::get<std::uint64_t>(event.extra_values.at("Plugin Chain Size").value)));
        }
        std::vector<std::string> events;
    };
    const auto tracker = std::make_shared<recording>();
    // Set before the client is made, so that the new client is built with this tracker.
    parts.tracker = tracker;
    client = parts.make("instance_00", {.name = "Synth", .version = "1", .type = instance_type::aax});
    const auto chain = [](std::vector<std::string> names) {
        models::plugin_chain_model_data data;
        for (auto& name : names) {
            data.plugins.emplace_back().name = std::move(name);
        }
        return data;
    };
    // The closing "Empty" entry is the placeholder and not a plug-in, so a chain of just that
    // reports nothing.
    client->set_plugin_chain(chain({"Empty"}));
    EXPECT_THAT(tracker->events, IsEmpty());
    // Both names are new, and each event carries the size of the finished chain: three entries
    // less the placeholder give 2, for Synth as well as for Delay.
    client->set_plugin_chain(chain({"Synth", "Delay", "Empty"}));
    EXPECT_THAT(tracker->events, ElementsAre("Synth aax 2", "Delay aax 2"));
    // Synth and Delay were there before, so only Reverb adds an event, now with size 3.
    client->set_plugin_chain(chain({"Synth", "Delay", "Reverb", "Empty"}));
    EXPECT_THAT(tracker->events, SizeIs(3));
    EXPECT_EQ(tracker->events.back(), "Reverb aax 3");
    // Removing Reverb leaves the count at three: a shrinking chain reports nothing, not even for
    // the plug-ins that remain.
    client->set_plugin_chain(chain({"Synth", "Delay", "Empty"}));
    EXPECT_THAT(tracker->events, SizeIs(3));
}

TEST_F(InstanceHostData, TheJoycoderGoesToTheBrowserAndAStandaloneHostsShiftedParameterPage)
{
    struct row {
        instance_type type;
        instance_page page;
        bool focused;
        bool shift;
        bool wanted;
    };
    // The browser row needs focus but not Shift. The parameter page needs a standalone type and
    // Shift together, and the last row shows that these two are not enough on the mixer page.
    const std::vector<row> rows{
        {instance_type::vst3, instance_page::browser, true, false, true},
        {instance_type::vst3, instance_page::browser, false, false, false},
        {instance_type::vst3, instance_page::parameter, true, true, false},
        {instance_type::standalone, instance_page::parameter, true, true, true},
        {instance_type::standalone, instance_page::parameter, true, false, false},
        {instance_type::standalone, instance_page::mixer, true, true, false},
    };
    for (const row& row : rows) {
        client = parts.make("instance_00", {.name = "", .version = "", .type = row.type});
        // The type is passed again because the default argument would turn the standalone rows
        // into vst3.
        enable(true, false, row.type);
        if (row.focused) {
            client->focus_acquired();
        }
        client->perform_page_change(row.page);
        // The Shift state lives in the delegate, which outlasts the row's client, so every row
        // sets it, also to false.
        parts.factory.delegate->shift = row.shift;
        EXPECT_EQ(client->wants_joycoder(), row.wanted)
            << static_cast<int>(row.type) << " " << static_cast<int>(row.page) << " " << row.focused << row.shift;
    }
}

TEST_F(InstanceHostData, OnlyAStandaloneHostTakesTheDevicesTempo)
{
    client = parts.make("instance_01", {.name = "", .version = "", .type = instance_type::vst3});
    // 100.5 has an exact float value, so the JSON text can be compared without rounding.
    client->set_tempo(100.5F);
    EXPECT_THAT(parts.host->actions, IsEmpty());
    client = parts.make("instance_02", {.name = "", .version = "", .type = instance_type::standalone});
    client->set_tempo(100.5F);
    EXPECT_THAT(parts.host->actions, ElementsAre(R"({"daw_set_tempo":100.5})"));
}

// The client on a parameter page with both layouts: vts1 of two pages, vts2
// of a performance list and two edit pages.
class InstanceParameterCommands : public InstanceHostData {
protected:
    // Every section holds the single parameter 1. In a vts2 address the first number picks an edit
    // page and an empty one means the performance list: {nullopt, 1, 0} is the second performance
    // section, {0, 0, 0} the start of edit page A.
    static models::parameter_page_host_owned_viewstate layouts(bool vts1, bool vts2)
    {
        models::parameter_page_host_owned_viewstate layouts;
        const models::layout_section section{"Main", {models::layout_parameter{1, "Cutoff"}}};
        if (vts1) {
            layouts.vts1_layout = models::vts1_layout{{section}, {section}};
        }
        if (vts2) {
            layouts.vts2_layout = models::vts2_layout{{section, section}, {{"A", {section}}, {"B", {section}}}};
        }
        return layouts;
    }
    // Refers to the model's own data, so each call after a command sees the new address.
    const models::view_address& address() const
    {
        return client->models().parameters->get_data().device_owned_viewstate.view_address;
    }
    // Unforced, an address of the layout that is not shown is kept for later; forced, it is shown
    // at once.
    void show(models::view_address shown, bool force = false)
    {
        client->set_parameter_device_owned_viewstate({shown, force});
    }
};

TEST_F(InstanceParameterCommands, AnAddressOfTheOtherLayoutIsOnlyRememberedUntilTheShownLayoutGoes)
{
    const models::view_address performance_slot_1 = models::vts2_view_address{std::nullopt, 1, 0};
    client->set_parameter_host_owned_viewstate(layouts(true, true));
    // Forced so that the start is certain, whatever address the new layouts led to.
    show(performance_slot_1, true);
    heard();
    show(models::vts1_view_address{1});
    EXPECT_EQ(address(), performance_slot_1);
    EXPECT_THAT(heard(), IsEmpty());
    // With vts2 gone, the client falls back to the vts1 page it was only told to remember, page 1
    // and not the first one.
    client->set_parameter_host_owned_viewstate(layouts(true, false));
    EXPECT_EQ(address(), models::view_address{models::vts1_view_address{1}});
    // Back to the vts2 address left.
    client->set_parameter_host_owned_viewstate(layouts(true, true));
    EXPECT_EQ(address(), performance_slot_1);
    EXPECT_THAT(heard(), ElementsAre("model: host_owned_viewstate_changed", "model: device_owned_viewstate_changed",
                                     "model: host_owned_viewstate_changed", "model: device_owned_viewstate_changed"));
    // Forced, the address wins although the vts2 layout is still there, and the flag itself is
    // stored with it.
    show(models::vts1_view_address{0}, true);
    EXPECT_EQ(address(), models::view_address{models::vts1_view_address{0}});
    EXPECT_TRUE(client->models().parameters->get_data().device_owned_viewstate.force_host_viewstate);
}

TEST_F(InstanceParameterCommands, ShiftWithScreenButton7AsksForTheAddressLastUsedWithTheOtherLayout)
{
    client->set_parameter_host_owned_viewstate(layouts(true, true));
    show(models::vts1_view_address{1}, true);
    client->focus_acquired();
    parts.factory.delegate->shift = true;
    // Only the press is sent, as the true in the action; no release follows.
    const auto press_7 = [this] { client->handle_client_action(ca::display_button{true, 7}, true); };
    // No vts2 address has been used so far, so the request names the default one: no group,
    // section 0, parameter 0.
    press_7();
    // Plays the host's answer. The second press then asks for vts1 page 1, the address left behind
    // here.
    show(models::vts2_view_address{std::nullopt, 1, 0}, true);
    press_7();
    EXPECT_THAT(parts.host->actions,
                ElementsAre(R"({"plugin_parameter_set_page_index":{"vts2_view_address":{"group_index":null,)"
                            R"("section_index":0,"parameter_index":0}}})",
                            R"({"plugin_parameter_set_page_index":{"vts1_view_address":1}})"));
}

TEST_F(InstanceParameterCommands, TheShownAddressFollowsTheHostsLayouts)
{
    using models::vts1_view_address;
    using models::vts2_view_address;
    struct row {
        const char* what;
        models::view_address shown;
        models::parameter_page_host_owned_viewstate before;
        models::parameter_page_host_owned_viewstate after;
        models::view_address expected;
    };
    // Each row names the layouts before and after a change. A newly arrived vts2 layout takes over
    // with its default address, while one that was already there leaves a vts1 address alone. When
    // the shown layout goes, the other takes over if it exists; otherwise the address stays, even
    // though nothing is left for it to point at.
    const std::vector<row> rows{
        {"vts2 goes: the first vts1 page", vts2_view_address{0, 0, 0}, layouts(true, true), layouts(true, false),
         vts1_view_address{0}},
        {"vts2 goes, no vts1: the address stays", vts2_view_address{0, 0, 0}, layouts(false, true),
         layouts(false, false), vts2_view_address{0, 0, 0}},
        {"vts2 appears", vts1_view_address{1}, layouts(true, false), layouts(true, true), vts2_view_address{}},
        {"vts2 stays", vts1_view_address{1}, layouts(true, true), layouts(true, true), vts1_view_address{1}},
        {"vts1 goes", vts1_view_address{1}, layouts(true, true), layouts(false, true), vts2_view_address{}},
        {"both go", vts1_view_address{1}, layouts(true, true), layouts(false, false), vts1_view_address{1}},
    };
    for (const row& row : rows) {
        // A new client for each row, so that no address remembered in one row is found in the
        // next.
        client = parts.make("instance_00");
        client->set_parameter_host_owned_viewstate(row.before);
        // Forced, since several rows start on a vts1 address while the vts2 layout is present.
        show(row.shown, true);
        client->set_parameter_host_owned_viewstate(row.after);
        EXPECT_EQ(address(), row.expected) << row.what;
    }
}

TEST_F(InstanceParameterCommands, ANewModelMovesToTheVts2LayoutAndItsEditPageListToItsStartUnlessForced)
{
    models::parameter_page_viewmodel_data<protocol::device_asset_id> data;
    data.host_owned_viewstate = layouts(true, true);
    // Ten pages join A and B, twelve in all, which makes the list long enough to page through and
    // group 9 a valid address.
    for (std::uint8_t group = 0; group < 10; ++group) {
        data.host_owned_viewstate.vts2_layout->groups.push_back({"G", {{"S", {models::layout_parameter{1, "P"}}}}});
    }
    data.plugin_data.parameters.emplace(parameter_id(1), models::continuous_parameter{});
    data.device_owned_viewstate.view_address = models::vts2_view_address{9, 0, 0};
    client->set_parameter_page(data);
    client->focus_acquired();
    client->handle_client_action(ca::display_button{true, 2}, true);
    // The later checks tell a kept offset from a reset one, which would mean nothing if the button
    // had not moved it from 0.
    ASSERT_NE(client->models().parameters->page_list().page_list_offset, 0);
    // First the forced case: the vts1 address is taken as it is and the list stays where it was
    // paged to.
    data.device_owned_viewstate = {models::vts1_view_address{1}, true};
    client->set_parameter_page(data);
    EXPECT_EQ(address(), models::view_address{models::vts1_view_address{1}});
    EXPECT_NE(client->models().parameters->page_list().page_list_offset, 0);
    heard();
    data.device_owned_viewstate.force_host_viewstate = false;
    // The same model without the force flag: the default vts2 address replaces the given one and
    // the offset returns to 0. The three notes come in a fixed order, the whole model first, and
    // cause one refresh between them.
    client->set_parameter_page(data);
    EXPECT_EQ(address(), models::view_address{models::vts2_view_address{}});
    EXPECT_EQ(client->models().parameters->page_list().page_list_offset, 0);
    EXPECT_THAT(heard(), ElementsAre("model: model_changed", "model: device_owned_viewstate_changed",
                                     "model: page_list_offset_changed 0 false", "lights 1"));
    // The vts1 address the model came with is the one remembered.
    data.host_owned_viewstate.vts2_layout.reset();
    client->set_parameter_host_owned_viewstate(data.host_owned_viewstate);
    EXPECT_EQ(address(), models::view_address{models::vts1_view_address{1}});
}

// The screen's group buttons show the list of edit pages from the model's
// first page on; the model also keeps whether Shift is held.
TEST_F(InstanceParameterCommands, PagingTheEditPageListAndShiftAreToldToTheScreen)
{
    models::parameter_page_viewmodel_data<protocol::device_asset_id> data;
    data.host_owned_viewstate = layouts(false, true);
    for (std::uint8_t group = 0; group < 10; ++group) {
        data.host_owned_viewstate.vts2_layout->groups.push_back({"G", {{"S", {models::layout_parameter{1, "P"}}}}});
    }
    data.device_owned_viewstate.view_address = models::vts2_view_address{0, 0, 0};
    client->set_parameter_page(data);
    client->focus_acquired();
    heard();
    // One press moves the twelve-page list on by five.
    client->handle_client_action(ca::display_button{true, 2}, true);
    EXPECT_THAT(heard(), ElementsAre("model: page_list_offset_changed 5 false", "lights 1"));
    // Shift travels in the same note as the offset, so the 5 is repeated with only the flag
    // changed.
    client->handle_client_action(ca::button_shift{true}, true);
    EXPECT_THAT(heard(), ElementsAre("model: page_list_offset_changed 5 true", "lights 1"));
    EXPECT_TRUE(client->models().parameters->page_list().shift_held);
    // Two actions are made before the next reading, hence two notes and "lights 2". Releasing
    // Shift keeps the offset at 5, then button 1 pages back to 0.
    client->handle_client_action(ca::button_shift{false}, true);
    client->handle_client_action(ca::display_button{true, 1}, true);
    EXPECT_THAT(heard(), ElementsAre("model: page_list_offset_changed 5 false", "model: page_list_offset_changed 0 false",
                                     "lights 2"));
}

TEST_F(InstanceParameterCommands, ValueUpdatesForUnknownOrMismatchedParametersAreLoggedAndRefreshNothing)
{
    client->focus_acquired();
    // A copy, so adding parameter 1 does not touch the model until set_plugin_data hands it over.
    auto data = client->models().parameters->get_data();
    data.plugin_data.parameters.emplace(parameter_id(1), models::continuous_parameter{});
    client->set_plugin_data(data.plugin_data);
    heard();
    const vq::testing::log_capture log;
    // Of the three updates only this one fits: the next has the wrong kind for parameter 1, and
    // parameter 2 does not exist. Even this one refreshes no lights, although the client is
    // focused.
    client->update_parameter_value(parameter_id(1), models::continuous_parameter_value{0.5F, "50"});
    client->update_parameter_value(parameter_id(1), models::toggle_parameter_value{true, ""});
    client->update_parameter_value(parameter_id(2), models::continuous_parameter_value{0.5F, "50"});
    EXPECT_THAT(heard(), ElementsAre("model: parameter_value_changed", "model: parameter_value_changed"));
    // Still 0.5, so the mismatched toggle value did not overwrite it.
    EXPECT_EQ(std::get<models::continuous_parameter>(client->models().parameters->get_data().plugin_data.parameters.at(
                                                         parameter_id(1)))
                  .parameter_value.value,
              0.5F);
    EXPECT_THAT(log.lines(),
                ElementsAre("error: Invalid VTS parameter value given to update VTS parameter",
                            "critical: parameter_page_model_set_parameter_value: no parameter with ID 2"));
    // A flood of unknown ids is cut short.
    for (std::uint32_t id = 3; id < 1000; ++id) {
        client->update_parameter_value(parameter_id(id), models::continuous_parameter_value{});
    }
    // The limit includes the two lines above, so 997 further unknown ids may add ten at most.
    EXPECT_LE(log.lines().size(), 12U);
}

TEST_F(InstanceParameterCommands, AFocusedFluxplayPageTakesTheHostsEnginesAndSendsItsChangesBack)
{
    enable(false, true);
    client->focus_acquired();
    models::fluxplay_engine_state state;
    // The root note list has three names with index 0 selected, which is where the encoder step
    // below starts from.
    state.scale_engine.engine_model = models::fluxplay_chord_set_settings{{{"C", "D", "E"}, 0}, {}, {}};
    client->set_fluxplay_state(state);
    EXPECT_TRUE(parts.play_assist->has_host_model());
    parts.play_assist->set_focus(models::play_assist_focus::external);
    client->set_page(vq::symbol("fluxplay"));
    client->set_fluxplay_viewstate({models::fluxplay_focus_engine::scale, 0});
    // The root note's range is the host's list of three.
    EXPECT_EQ(client->fluxplay_filter().quantizer(1).accumulator.max_index, 2);
    // A turn of 0.1 on encoder 1 is enough for one step, from root note 0 to 1, and the change
    // goes to the host at once.
    client->handle_client_action(ca::erp_event{1, 0.1F}, true);
    client->handle_client_action(ca::display_button{true, 2}, true);
    EXPECT_THAT(parts.host->actions,
                ElementsAre(R"({"fluxplay_scale_engine_change":["rootnote_selected",1]})",
                            R"({"fluxplay_device_owned_viewstate_changed":[{"focus":"arpeggiator","page":0}]})"));
    // The new focus is also stored on this side, without waiting for the host to send it back.
    EXPECT_EQ(client->models().fluxplay->get_device_owned_viewstate().focus, models::fluxplay_focus_engine::arpeggiator);
    // New data from the host while focused: the range follows.
    std::get<models::fluxplay_chord_set_settings>(state.scale_engine.engine_model).root_note.items.resize(12);
    // Twelve notes now, so the highest index becomes 11 with no page change or new focus needed.
    client->set_fluxplay_state(state);
    EXPECT_EQ(client->fluxplay_filter().quantizer(1).accumulator.max_index, 11);
}

// The device's plug-in page showing this instance's chain of three.
class InstanceDeviceChain : public InstanceHostData {
protected:
    // The client is made again with a name and version, keeping the id that show() uses as its
    // default owner. The chain is set before the page is shown, so the link made at the end has
    // something to copy.
    InstanceDeviceChain()
    {
        client = parts.make("instance_00", {.name = "Synth", .version = "1", .type = instance_type::vst3});
        client->set_action_callback([this](const device_action& action) { actions.push_back(fmt::format("{}", action)); });
        enable(true, false);
        client->set_plugin_chain(chain({"Synth", "Delay", "Empty"}, 0));
        device().data().active = true;
        show(true);
    }
    static models::plugin_chain_model_data chain(std::vector<std::string> names, std::int32_t current)
    {
        models::plugin_chain_model_data data;
        for (auto& name : names) {
            data.plugins.emplace_back().name = std::move(name);
        }
        data.current_plugin_index = current;
        return data;
    }
    // Belongs to the factory, so it stays the same when a test makes another client.
    models::device_plugin_chain_model& device() { return *parts.factory.chain; }
    // Owner and visibility are written straight into the data, which tells nobody; the
    // notification afterwards makes the client look at them.
    void show(bool shown, const char* owner = "instance_00")
    {
        device().data().owner = vq::symbol(owner);
        device().data().shown = shown;
        device().notify_owner_changed();
    }
    // One "name version is_empty" string per plug-in. The view is dereferenced, so it has to exist
    // before this is called.
    std::vector<std::string> mirrored()
    {
        std::vector<std::string> out;
        for (const auto& plugin : device().data().view->plugins) {
            out.push_back(fmt::format("{} {} {}", plugin.name, plugin.vts_version, plugin.is_empty));
        }
        return out;
    }

    std::vector<std::string> actions;
};

TEST_F(InstanceDeviceChain, TheShownChainMirrorsTheInstancesWhileItsOwnerShowsIt)
{
    ASSERT_TRUE(client->chain_linked());
    EXPECT_EQ(device().data().view->instance_name, "Synth");
    EXPECT_THAT(mirrored(), ElementsAre("Synth 1 false", "Delay 1 false", "Empty 1 true"));
    // A lower-case "empty" in last place is an ordinary plug-in, as only the exact spelling marks
    // the placeholder. The version also follows each entry, 2 for Synth and the default 1 for the
    // other.
    auto two = chain({"Synth", "empty"}, 1);
    two.plugins[0].supported_vts_version = models::vts_version::vts2;
    client->set_plugin_chain(two);
    EXPECT_THAT(mirrored(), ElementsAre("Synth 2 false", "empty 1 false"));
    // A lone "Empty" is not flagged as empty either; the flag needs an entry before it.
    client->set_plugin_chain(chain({"Empty"}, 0));
    EXPECT_THAT(mirrored(), ElementsAre("Empty 1 false"));
    // The host's index moves the shown one; the same index again does
    // nothing, even where the view holds another.
    client->set_plugin_index(4);
    EXPECT_EQ(device().data().view->current_index, 4);
    // Changed by hand behind the client's back, so that a second write of 4 would be noticed.
    device().data().view->current_index = 1;
    client->set_plugin_index(4);
    EXPECT_EQ(device().data().view->current_index, 1);

    show(true, "instance_01");
    EXPECT_FALSE(client->chain_linked());
    // The instance takes the chain, but the page belongs to another owner and keeps what it last
    // showed. Linking again below copies the chain as it is by then.
    client->set_plugin_chain(chain({"Synth", "Empty"}, 0));
    EXPECT_THAT(mirrored(), ElementsAre("Empty 1 false"));
    show(true);
    EXPECT_THAT(mirrored(), ElementsAre("Synth 1 false", "Empty 1 true"));
    // Being the owner is not enough: hiding the page also breaks the link.
    show(false);
    EXPECT_FALSE(client->chain_linked());
}

TEST_F(InstanceDeviceChain, ASelectionOnTheDevicesPageMovesTheHostsAndTheParameterPagesAreMirrored)
{
    // Setting the index alone does nothing; the notification that follows carries the selection to
    // the host.
    device().data().view->current_index = 2;
    device().notify_current_index_changed();
    EXPECT_THAT(parts.host->actions, ElementsAre(R"({"plugin_chain_navigate":2})"));
    EXPECT_FALSE(device().data().view->has_parameter_pages);
    models::parameter_page_host_owned_viewstate layouts;
    // One edit page without sections, beside an empty performance list, already counts as having
    // parameter pages.
    layouts.vts2_layout = models::vts2_layout{{}, {{"A", {}}}};
    client->set_parameter_host_owned_viewstate(layouts);
    EXPECT_TRUE(device().data().view->has_parameter_pages);
}

TEST_F(InstanceDeviceChain, InsertingGoesToThePlaceholderAndTheBrowserAndCancellingComesBack)
{
    client->focus_acquired();
    actions.clear();
    // The placeholder is the third entry, so the host is sent to index 2. The insertion is then
    // flagged both in the client and in the page's view.
    client->perform_client_action(instance_own_action::insert_plugin, true);
    EXPECT_THAT(parts.host->actions, ElementsAre(R"({"plugin_chain_navigate":2})"));
    EXPECT_EQ(client->page(), instance_page::browser);
    EXPECT_TRUE(client->adding_plugin());
    EXPECT_TRUE(device().data().view->adding_plugin);
    // Once is enough.
    client->perform_client_action(instance_own_action::insert_plugin, true);
    EXPECT_THAT(parts.host->actions, SizeIs(1));
    // A chain of the same length leaves the insertion on; the host's new
    // index lets it be cancelled.
    client->set_plugin_chain(chain({"Synth", "Delay", "Empty"}, 2));
    EXPECT_TRUE(client->adding_plugin());
    client->perform_client_action(instance_own_action::cancel_insertion, true);
    EXPECT_THAT(parts.host->actions, ElementsAre(R"({"plugin_chain_navigate":2})", R"({"plugin_chain_navigate":-1})"));
    EXPECT_FALSE(client->adding_plugin());
    EXPECT_FALSE(device().data().view->adding_plugin);

    // From the placeholder: no navigation, no page change; a grown chain ends it.
    client->set_page(vq::symbol("parameter"));
    client->perform_client_action(instance_own_action::insert_plugin, true);
    EXPECT_EQ(client->page(), instance_page::parameter);
    // Still the two earlier actions: the host's index is already 2, the placeholder, so there is
    // nowhere to navigate.
    EXPECT_THAT(parts.host->actions, SizeIs(2));
    // Four entries instead of three mean the plug-in has arrived, and the insertion ends without a
    // cancel.
    client->set_plugin_chain(chain({"Synth", "Delay", "Reverb", "Empty"}, 3));
    EXPECT_FALSE(client->adding_plugin());
}

TEST_F(InstanceDeviceChain, NoInsertionOutsideTheDawPageModeOrOnAnIndexOutsideTheChain)
{
    // The chain is still owned and shown here, so the inactive page alone is what stops the
    // insertion.
    device().data().active = false;
    client->perform_client_action(instance_own_action::insert_plugin, true);
    EXPECT_FALSE(client->adding_plugin());
    device().data().active = true;
    // An index before the list counts as the first entry, one past it as the
    // placeholder.
    client->set_plugin_index(-1);
    client->perform_client_action(instance_own_action::insert_plugin, false);
    // The length is unchanged, so the insertion is still on when the cancel comes; with the index
    // at 7 that cancel sends the host nothing.
    client->set_plugin_chain(chain({"Synth", "Delay", "Empty"}, 7));
    client->perform_client_action(instance_own_action::cancel_insertion, false);
    EXPECT_THAT(parts.host->actions, ElementsAre(R"({"plugin_chain_navigate":2})"));
    // An empty chain has no placeholder to go to, so inserting adds no action to the one from
    // before.
    client->set_plugin_chain({});
    client->perform_client_action(instance_own_action::insert_plugin, false);
    EXPECT_THAT(parts.host->actions, SizeIs(1));
}

TEST_F(InstanceDeviceChain, TheFocusedParameterPageAsksForTheDawPageOfTheSelectionWhenAnotherShows)
{
    client->focus_acquired();
    // Contains, because gaining focus may send other actions that do not matter here.
    EXPECT_THAT(actions, ::testing::Contains("request_daw_parameter_page"));
    actions.clear();
    // With the page inactive, the same kind of notification asks for nothing; the list was cleared
    // so that the request from gaining focus is not counted.
    device().data().active = false;
    device().notify_current_index_changed();
    EXPECT_THAT(actions, IsEmpty());
}

}  // namespace
}  // namespace vq::odr::renderer::pmx
