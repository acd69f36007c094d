#include "device/client_manager/instance_client.hpp"

#include "base/testing/log_capture.hpp"
#include "device/client_manager/testing/instance_client_parts.hpp"
#include "device/pmx_mk3/testing/recording_parts.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vq::odr::renderer::pmx {
namespace {

using odr::pmx::instance::host_owned_instance_client_state_data;
using odr::pmx::instance::instance_page;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
namespace ca = client_actions;

// Gives each test a fresh, unfocused client named instance_00 that is not yet the active instance.
// Focus and being active are separate conditions here: focus comes from focus_acquired, active
// from the global state through activate().
class InstanceClientTest : public ::testing::Test {
protected:
    InstanceClientTest()
    {
        // The callback belongs to this one client object. A test that replaces client and still
        // wants to read actions must install it again, as InstanceParameterPage does.
        client->set_action_callback([this](const device_action& action) { actions.push_back(fmt::format("{}", action)); });
    }

    // Builds the whole host state from defaults, so a call also resets whatever an earlier state
    // carried: enable(false, true) takes the browser away as well as enabling Fluxplay.
    void enable(bool browser, bool fluxplay)
    {
        host_owned_instance_client_state_data state;
        state.browser_enabled = browser;
        state.fluxplay_enabled = fluxplay;
        client->set_host_owned_state(state);
    }
    // Looked up through the factory at each call, so after parts.make the tests read the delegate
    // the factory then points to rather than a stored one.
    renderer::testing::recording_instance_delegate& delegate() { return *parts.factory.delegate; }
    std::vector<std::string>& sent() { return parts.host->actions; }
    // The client is the one the global state marks as active.
    void activate()
    {
        // The name is registered with the global state before it is marked active.
        parts.global_state->add_instance_name(client->name());
        parts.global_state->set_active_instance_client(client->name());
    }

    // Declared before client because client's initializer calls parts.make; the reverse order of
    // destruction then lets the client go before the parts it was built from.
    renderer::testing::instance_client_parts parts;
    std::shared_ptr<instance_client> client = parts.make("instance_00");
    std::vector<std::string> actions;
};

// The parameter page is there without any host flag, while browser and Fluxplay appear with
// theirs. has_page denies the mixer even with both flags set, although set_page can still switch
// to it.
TEST_F(InstanceClientTest, PagesFollowWhatTheHostEnables)
{
    EXPECT_EQ(client->page(), instance_page::parameter);
    const auto has = [this](const char* page) { return client->has_page(vq::symbol(page)); };
    EXPECT_TRUE(has("parameter"));
    EXPECT_FALSE(has("mixer"));
    EXPECT_FALSE(has("browser"));
    EXPECT_FALSE(has("fluxplay"));
    EXPECT_FALSE(has("settings"));
    enable(true, true);
    EXPECT_TRUE(has("browser"));
    EXPECT_TRUE(has("fluxplay"));
    EXPECT_FALSE(has("mixer"));
}

TEST_F(InstanceClientTest, TheAgentHearsThePageOnlyWhenItChanges)
{
    // The capture has to exist before the calls whose errors it collects.
    const vq::testing::log_capture log;
    client->set_page(vq::symbol("mixer"));
    client->set_page(vq::symbol("mixer"));
    client->set_page(vq::symbol("settings"));
    // Disabled: Fluxplay changes nothing, the browser becomes the parameter page.
    client->set_page(vq::symbol("fluxplay"));
    EXPECT_EQ(client->page(), instance_page::mixer);
    // Falling back from mixer to parameter is a real change and is reported as page 2. The
    // repeated request resolves to parameter again, so nothing more is sent.
    client->set_page(vq::symbol("browser"));
    EXPECT_EQ(client->page(), instance_page::parameter);
    client->set_page(vq::symbol("browser"));
    // Pages are reported by number: 0 browser, 1 mixer, 2 parameter, 3 Fluxplay. Five requests
    // lead to two reports because the repeat, the unknown name, the disabled page and the second
    // fallback change nothing.
    EXPECT_THAT(parts.host->pages, ElementsAre("instance_00 1", "instance_00 2"));
    EXPECT_THAT(log.lines(),
                ElementsAre("error: instance client: unknown page settings",
                            "error: instance_client::perform_page_change: fluxplay requested, but not available"));
    // Unfocused: the device is not asked for the page.
    EXPECT_THAT(actions, IsEmpty());
}

TEST_F(InstanceClientTest, TheFocusedClientHandsItsModelsAndPagesToTheDevice)
{
    enable(true, false);
    client->focus_acquired();
    EXPECT_TRUE(delegate().page_leds);
    client->set_page(vq::symbol("browser"));
    // The page LED follows the same numbering as the host reports, so 0 is the browser.
    EXPECT_EQ(delegate().led_page, 0);
    client->focus_released();
    EXPECT_FALSE(delegate().page_leds);
    client->set_page(vq::symbol("parameter"));
    // The order matters: gaining focus hands over the three models first and then the current
    // page, so the device has the data before it is told what to show. The last switch, made after
    // the release, is missing here but still reaches the host below.
    EXPECT_THAT(actions, ElementsAre("set_odr_model browser", "set_odr_model parameter", "set_odr_model plugin_chain",
                                     "set_page parameter", "set_page browser"));
    EXPECT_THAT(parts.host->pages, ElementsAre("instance_00 0", "instance_00 2"));
}

// The device's own play-assist engines take the screen from the Fluxplay
// page: the focused client hands it to the play-assist page at once and
// whenever the choice falls back to them.
TEST_F(InstanceClientTest, FluxplayOnTheDevicesOwnEnginesHandsTheScreenToThePlayAssistPage)
{
    enable(false, true);
    client->set_page(vq::symbol("fluxplay"));
    // An unfocused client must not pull the screen away, so the switch to Fluxplay reaches the
    // host as page 3 and leaves the device alone.
    EXPECT_THAT(actions, IsEmpty());
    client->set_page(vq::symbol("parameter"));
    client->focus_acquired();
    // Drops the models and the page sent on gaining focus, leaving the list to show just what the
    // Fluxplay switch causes.
    actions.clear();
    client->set_page(vq::symbol("fluxplay"));
    EXPECT_THAT(actions, ElementsAre("request_focus play_assist"));
    EXPECT_THAT(parts.host->pages, ElementsAre("instance_00 3", "instance_00 2", "instance_00 3"));
    // The LED stays on 2, the parameter page, although the client's page is now Fluxplay: a focus
    // request goes out in place of a set_page action.
    EXPECT_EQ(delegate().led_page, 2);

    // A change in the play-assist model while the page is still Fluxplay asks for the screen a
    // second time. After the release the same notification adds nothing, so the count stays at
    // two.
    parts.play_assist->notify_model_changed();
    EXPECT_THAT(actions, ElementsAre("request_focus play_assist", "request_focus play_assist"));
    client->focus_released();
    parts.play_assist->notify_model_changed();
    EXPECT_THAT(actions, SizeIs(2));
}

// An instance removed while it holds the focus takes its play-assist
// observer with it.
TEST_F(InstanceClientTest, ARemovedFocusedClientLeavesNoObserverBehind)
{
    enable(false, true);
    client->focus_acquired();
    // Dropped without focus_released first, so it is the client's destruction that has to end the
    // observation made while focused.
    client.reset();
    parts.play_assist->notify_model_changed();
    // There is no value to compare; the test passes when the notification above returns without
    // reaching the destroyed client.
    SUCCEED();
}

TEST_F(InstanceClientTest, FocusNamesTheSelectedPresetOnThePresetButtonsAndReleaseGivesThemTheirNamesBack)
{
    renderer::testing::recording_sender spoken;
    // The hub is set before the client is made again, so that the new client is built with it. The
    // action callback is not reinstalled, as this test does not read actions.
    parts.accessibility = pmx_mk3::testing::make_described_hub(spoken);
    client = parts.make("instance_00");
    auto& sounds = client->models().browser->data().sounds;
    sounds.items.resize(2);
    sounds.items[1].name = "Grand";
    // Returns the control's text and its type as a number, "Next preset: Grand 1" for instance.
    // The address and the control are dereferenced unchecked, so both preset buttons must be
    // described in the hub.
    const auto text_of = [this](client_action_kind kind) {
        const auto address = parts.accessibility->control_id_for_key(make_client_action_key(kind));
        const auto* control = parts.accessibility->controls().find(address->control_id, address->layer);
        return fmt::format("{} {}", control->text, static_cast<int>(control->type));
    };
    // The names are written when focus is gained, so a changed selection is made visible by
    // releasing and acquiring again.
    const auto cycle = [&] {
        client->focus_released();
        client->focus_acquired();
        return std::vector<std::string>{text_of(client_action_kind::button_preset_previous),
                                        text_of(client_action_kind::button_preset_next)};
    };
    sounds.selected_index = 1;
    EXPECT_THAT(cycle(), ElementsAre("Previous preset: Grand 1", "Next preset: Grand 1"));
    // With two sounds the valid indices are 0 and 1, so 2 lies just past the end. It must give an
    // empty name, as a missing selection does; the two spaces in the expected text are the one
    // after the colon and the one before the type.
    sounds.selected_index = 2;
    EXPECT_THAT(cycle(), ElementsAre("Previous preset:  1", "Next preset:  1"));
    sounds.selected_index.reset();
    EXPECT_THAT(cycle(), ElementsAre("Previous preset:  1", "Next preset:  1"));
    client->focus_released();
    EXPECT_EQ(text_of(client_action_kind::button_preset_previous), "Previous 0");
    EXPECT_EQ(text_of(client_action_kind::button_preset_next), "Next 0");
}

TEST_F(InstanceClientTest, TakingTheKeyLightsHandsTheKeyGlowModelToTheDeviceAndTellsTheAgentOfChanges)
{
    client->set_keyglow_owner(true);
    // Taking the key lights again hands the model over again, so the device gets it twice, but the
    // host hears nothing new.
    client->set_keyglow_owner(true);
    EXPECT_THAT(actions, ElementsAre("set_odr_model keyglow", "set_odr_model keyglow"));
    EXPECT_TRUE(client->models().state->device_owned_state().has_keyglow_focus);
    client->set_keyglow_owner(false);
    EXPECT_THAT(actions, SizeIs(2));
    EXPECT_FALSE(client->models().state->device_owned_state().has_keyglow_focus);
    EXPECT_FALSE(client->keyglow_owner);
    // Three calls but two reports: ownership changed from false to true and later back to false.
    // The report carries the current page, which stayed at parameter, number 2.
    EXPECT_THAT(parts.host->pages, ElementsAre("instance_00 2", "instance_00 2"));
}

TEST_F(InstanceClientTest, AsTheActiveInstanceItHandsItsStateAndItsEnabledFluxplayModelToTheDevice)
{
    // The client's state model is handed over regardless of Fluxplay, but the play-assist engines
    // receive a host model only if Fluxplay is enabled at the time of the call. Enabling it later
    // therefore needs a second call.
    client->take_play_assist();
    EXPECT_THAT(actions, ElementsAre("set_odr_model instance_client_state"));
    EXPECT_FALSE(parts.play_assist->has_host_model());
    enable(false, true);
    client->take_play_assist();
    EXPECT_TRUE(parts.play_assist->has_host_model());
}

TEST_F(InstanceClientTest, ADisabledPageFallsBackToTheParameterPageAfterTheLights)
{
    enable(true, true);
    client->set_page(vq::symbol("fluxplay"));
    // Taking away the page being shown forces the move to parameter and is reported like a
    // requested change: 3, then 2.
    enable(true, false);
    EXPECT_EQ(client->page(), instance_page::parameter);
    client->set_page(vq::symbol("browser"));
    // Enabling a further page must not move the client off the browser, so this step adds no
    // report to the list below.
    enable(true, true);
    EXPECT_EQ(client->page(), instance_page::browser);
    enable(false, true);
    EXPECT_EQ(client->page(), instance_page::parameter);
    EXPECT_THAT(parts.host->pages, ElementsAre("instance_00 3", "instance_00 2", "instance_00 0", "instance_00 2"));
}

// The DAW's focus on the old plug-in no longer leads here once the
// identifier changed; a mapping another instance took over stays.
TEST_F(InstanceClientTest, AChangedPluginIdentifierDropsTheOldMappingFirst)
{
    // Replaces the fixture's callback with one that also enters the mapping in the global state.
    // The client itself just sends set_plugin_identifier, so without this no mapping would exist
    // for it to drop.
    client->set_action_callback([this](const device_action& action) {
        actions.push_back(fmt::format("{}", action));
        if (const auto* set = std::get_if<actions::device_actions::set_plugin_identifier>(&action)) {
            parts.global_state->map_dawcontrol_plugin_to_odr_client(set->client, set->identifier);
        }
    });
    const auto identify = [this](std::optional<std::string> identifier) {
        host_owned_instance_client_state_data state;
        state.dawcontrol_plugin_identifier = std::move(identifier);
        client->set_host_owned_state(state);
    };
    const auto mapped = [this](std::string_view identifier) {
        const auto found = parts.global_state->mapped_client(identifier);
        return found ? std::string(found->value().view()) : std::string("none");
    };
    identify("plugin-1");
    // An unchanged identifier sends no second action; the expected list holds plugin-1 once.
    identify("plugin-1");
    identify("plugin-2");
    EXPECT_EQ(mapped("plugin-1"), "none");
    EXPECT_EQ(mapped("plugin-2"), "instance_00");
    parts.global_state->map_dawcontrol_plugin_to_odr_client(client_odr_client_name(vq::symbol("instance_01")),
                                                            "plugin-2");
    // Clearing the identifier drops the mapping if it still leads to this client. Here plugin-2
    // was given to instance_01 in between, so it has to survive, and no action is sent for an
    // empty identifier.
    identify(std::nullopt);
    identify(std::nullopt);
    EXPECT_EQ(mapped("plugin-2"), "instance_01");
    EXPECT_THAT(actions, ElementsAre("set_plugin_identifier instance_00 plugin-1",
                                     "set_plugin_identifier instance_00 plugin-2"));
    identify("plugin-3");
    // Destroying the client drops its own mapping too, so the global state does not keep a plug-in
    // pointing at an instance that is gone.
    client.reset();
    EXPECT_EQ(mapped("plugin-3"), "none");
}

// As the active instance the host's tempo reaches the device's engines
// within 1 to 999; a tempo of no finite value is refused.
TEST_F(InstanceClientTest, TheActiveInstancesHostTempoIsClampedAndOnlyAChangeIsWritten)
{
    // Counts writes to the engine model, which the stored value alone cannot show: writing 999
    // over 999 would look the same.
    struct counting final : models::fluxplay_engine_model::observer {
        void model_changed(const models::fluxplay_engine_model_data&) override { ++changes; }
        int changes = 0;
    };
    const auto counter = std::make_shared<counting>();
    parts.engines->add_observer(counter);
    // A reference into the model, so later checks see the current tempo without reading it again.
    const float& stored = parts.engines->data().midi_configuration.tempo;
    const auto tempo = [this](std::optional<float> value) {
        host_owned_instance_client_state_data state;
        state.tempo = value;
        client->set_host_owned_state(state);
    };
    // Not yet the active instance, so 90 is ignored and the engines keep 120.
    tempo(90.0F);
    EXPECT_EQ(stored, 120.0F);
    activate();
    // Clamping comes before the comparison with the stored value. 0.5 becomes 1, 1200 becomes 999,
    // 999 is then no change, 1 and 120.5 are changes, and the second 120.5 is none: four writes
    // from six inputs.
    const std::vector<std::pair<float, float>> cases{{0.5F, 1.0F},     {1200.0F, 999.0F}, {999.0F, 999.0F},
                                                     {1.0F, 1.0F},     {120.5F, 120.5F},  {120.5F, 120.5F}};
    for (const auto& [sent, kept] : cases) {
        tempo(sent);
        EXPECT_EQ(stored, kept) << sent;
    }
    EXPECT_EQ(counter->changes, 4);
    tempo(std::numeric_limits<float>::quiet_NaN());
    // Infinity is refused like NaN and not clamped to 999, and a state without a tempo leaves the
    // last one standing.
    tempo(std::numeric_limits<float>::infinity());
    tempo(std::nullopt);
    EXPECT_EQ(stored, 120.5F);
    EXPECT_EQ(counter->changes, 4);
}

TEST_F(InstanceClientTest, AnUnfocusedClientRefreshesItsLightsOnlyForStateTheyShowAsTheActiveInstance)
{
    host_owned_instance_client_state_data state;
    state.status_message = "saved";
    client->set_host_owned_state(state);
    state.undo_state.emplace();
    // The undo state is something the lights show, but this client is neither focused nor active,
    // so the count stays at zero.
    client->set_host_owned_state(state);
    EXPECT_EQ(delegate().refreshes, 0);
    activate();
    // The very same state as before now causes a refresh, since the client has become the active
    // one.
    client->set_host_owned_state(state);
    EXPECT_EQ(delegate().refreshes, 1);
    state.undo_state.reset();
    // A state with the undo section gone again does not refresh the lights; the browser flag set
    // next does, which brings the count to two.
    client->set_host_owned_state(state);
    EXPECT_EQ(delegate().refreshes, 1);
    state.browser_enabled = true;
    client->set_host_owned_state(state);
    EXPECT_EQ(delegate().refreshes, 2);
}

// The transport section's buttons and the edit buttons act while another
// client holds the focus; released or refused, they send nothing.
TEST_F(InstanceClientTest, UnfocusedItTakesTheJoycoderTheEditButtonsAndWhileThereTheTransportButtons)
{
    host_owned_instance_client_state_data state;
    // The first flag allows undo, the second refuses redo. Both buttons below are still taken, but
    // redo sends nothing.
    state.undo_state = odr::pmx::instance::undo_state{true, false};
    client->set_host_owned_state(state);
    // The return value says whether the event was taken. Without a transport section in the host
    // state Stop is declined, while the preset button and the encoder belong to the focused
    // client.
    EXPECT_FALSE(client->handle_unfocused_action(ca::button_stop{true}));
    EXPECT_FALSE(client->handle_unfocused_action(ca::button_preset_next{true}));
    EXPECT_FALSE(client->handle_unfocused_action(ca::erp_event{1, 1.0F}));
    EXPECT_TRUE(client->handle_unfocused_action(ca::button_undo{true}));
    EXPECT_TRUE(client->handle_unfocused_action(ca::button_redo{true}));
    EXPECT_TRUE(client->handle_unfocused_action(ca::joycoder_encoder_event{2}));
    EXPECT_TRUE(client->handle_unfocused_action(ca::joycoder_push_event{true}));
    // An empty section is enough: its presence makes the client take the transport buttons. Stop
    // then sends on the press and stays silent on the release, and Automation is taken without a
    // message.
    state.transport_section_state.emplace();
    client->set_host_owned_state(state);
    EXPECT_TRUE(client->handle_unfocused_action(ca::button_stop{true}));
    EXPECT_TRUE(client->handle_unfocused_action(ca::button_stop{false}));
    EXPECT_TRUE(client->handle_unfocused_action(ca::button_automation{true}));
    EXPECT_THAT(sent(), ElementsAre(R"({"daw_undo":null})", R"({"daw_stop":null})"));
}

TEST_F(InstanceClientTest, FocusEventsAreIgnoredAndTheLightsFollowShiftAndTheFocusedClientsEvents)
{
    // The second argument tells whether the event comes to the focused client. Focus events cause
    // no refresh even with true, Shift causes one even with false, and Mute does so just with
    // true.
    client->handle_client_action(ca::focus_events_device_connection_state{true, true}, true);
    client->handle_client_action(ca::focus_events_secondary_focus_acquired{vq::symbol("joycoder")}, true);
    EXPECT_EQ(delegate().refreshes, 0);
    client->handle_client_action(ca::button_shift{true}, false);
    EXPECT_EQ(delegate().refreshes, 1);
    client->handle_client_action(ca::button_mute{true}, false);
    EXPECT_EQ(delegate().refreshes, 1);
    client->handle_client_action(ca::button_mute{true}, true);
    EXPECT_EQ(delegate().refreshes, 2);
}

// A standalone host's lights follow its edit and transport sections also
// while another client holds the focus.
TEST_F(InstanceClientTest, AStandaloneHostsLightsFollowItsSectionsUnfocused)
{
    client = parts.make("standalone", {.name = "Host", .version = "1", .type = instance_type::standalone});
    EXPECT_TRUE(delegate().transport_leds);
    host_owned_instance_client_state_data state;
    state.quantize_state.emplace();
    client->set_host_owned_state(state);
    client->handle_client_action(ca::button_mute{true}, false);
    // One refresh in all from the state and the Mute event together. A plug-in client does not
    // refresh for an unfocused Mute, as the test above shows.
    EXPECT_EQ(delegate().refreshes, 1);
}

TEST_F(InstanceClientTest, PageActionsSwitchPagesAsTheHostAllows)
{
    client->perform_client_action(instance_own_action::browser_page, true);
    EXPECT_EQ(client->page(), instance_page::parameter);
    client->perform_client_action(instance_own_action::mixer_page, true);
    EXPECT_EQ(client->page(), instance_page::mixer);
    client->focus_acquired();
    actions.clear();
    // Without Fluxplay the device's play-assist page is asked for, only
    // while Fluxplay shows: here nothing happens.
    client->perform_client_action(instance_own_action::fluxplay_page, true);
    EXPECT_THAT(actions, IsEmpty());
    enable(true, true);
    client->perform_client_action(instance_own_action::browser_page, true);
    EXPECT_EQ(client->page(), instance_page::browser);
    client->perform_client_action(instance_own_action::parameter_page, true);
    EXPECT_EQ(client->page(), instance_page::parameter);
    // Page changes travel to the host as page reports, not as messages, so the message list stays
    // empty.
    EXPECT_THAT(sent(), IsEmpty());
}

// The mode buttons go through the device's filter: pressed on the parameter
// page, Browser shows the browser only while the host enables it.
TEST_F(InstanceClientTest, ModeButtonsSwitchTheFocusedClientsPage)
{
    client->focus_acquired();
    client->handle_client_action(ca::button_browser{true}, true);
    EXPECT_EQ(client->page(), instance_page::parameter);
    enable(true, true);
    client->handle_client_action(ca::button_browser{true}, true);
    EXPECT_EQ(client->page(), instance_page::browser);
    // The client does hold the focus here, yet the event is marked as not meant for the focused
    // client, and that flag decides: the page stays on the browser.
    client->handle_client_action(ca::button_plugin{true}, false);
    EXPECT_EQ(client->page(), instance_page::browser);
    client->handle_client_action(ca::button_plugin{true}, true);
    EXPECT_EQ(client->page(), instance_page::parameter);
    EXPECT_THAT(parts.host->pages, ElementsAre("instance_00 0", "instance_00 2"));
}

// On the browser page of the focused client the controls browse: encoder 3
// steps through the banks, Page right jumps eight products.
TEST_F(InstanceClientTest, TheFocusedBrowserPageTurnsTheControlsIntoBrowsing)
{
    enable(true, false);
    // Gives the bank filter three entries, so there is a list for encoder 3 to step through.
    client->models().browser->data().filters.banks.items.resize(3);
    client->focus_acquired();
    client->set_page(vq::symbol("browser"));
    client->handle_client_action(ca::erp_event{3, 0.05F}, true);
    client->handle_client_action(ca::button_page_right{true}, true);
    // The release sends nothing, so one press and release makes a single jump of 8.
    client->handle_client_action(ca::button_page_right{false}, true);
    EXPECT_THAT(sent(), ElementsAre(R"({"browser_navigate_bank":1})", R"({"browser_navigate_product":8})"));
}

// Usage events with integer values, as "<name> <value>".
class recording_tracker final : public abstract_data_tracker {
public:
    void record_event(protocol::data_tracking_event& event) override
    {
        // Events with another kind of value are dropped. Focus changes carry a string, so they
        // stay out of the list and a test can compare the edit mode events alone.
        if (const auto* value = std::get_if<std::int64_t>(&event.value.value)) {
            events.push_back(fmt::format("{} {}", event.name, *value));
        }
    }
    std::vector<std::string> events;
};

// Every page change of the focused client is a usage event that names the
// instance.
TEST_F(InstanceClientTest, PageChangesOfTheFocusedClientAreRecordedWithTheInstance)
{
    // Keeps whole events, unlike recording_tracker, because this test reads their extra values.
    struct recording final : abstract_data_tracker {
        void record_event(protocol::data_tracking_event& event) override { events.push_back(event); }
        std::vector<protocol::data_tracking_event> events;
    };
    const auto tracker = std::make_shared<recording>();
    parts.tracker = tracker;
    client = parts.make("instance_07", {.name = "Synth", .version = "2.1", .type = instance_type::audio_unit});
    client->set_page(vq::symbol("mixer"));
    // The switch to the mixer happened without focus, so it is not recorded. Gaining focus records
    // the first event and the switch to parameter the second.
    EXPECT_THAT(tracker->events, IsEmpty());
    client->focus_acquired();
    client->set_page(vq::symbol("parameter"));
    ASSERT_THAT(tracker->events, SizeIs(2));
    // Refers into the tracker's vector, so its checks must come before the next event is recorded:
    // growth may move the elements.
    const auto& event = tracker->events[1];
    EXPECT_EQ(event.name, "Focus Changed");
    EXPECT_EQ(event.value, protocol::property_value{std::string("instance_client")});
    const auto text = [&event](const char* key) { return std::get<std::string>(event.extra_values.at(key).value); };
    EXPECT_EQ(text("Subpage"), "parameter");
    EXPECT_EQ(text("Previous Page"), "instance_client");
    EXPECT_EQ(text("Instance Name"), "Synth");
    EXPECT_EQ(text("Instance Version"), "2.1");
    EXPECT_EQ(text("PlugIn Type"), "audio_unit");
    EXPECT_EQ(text("Instance ID"), "instance_07");
    // set_page was called directly, with no button behind it, so the value is 0. The focus change
    // below passes a button and gets 1.
    EXPECT_EQ(event.extra_values.at("Was Clicked"), protocol::property_value{std::int64_t{0}});

    // The focus switcher's change is recorded by the client with the page
    // shown and the switcher's previous page and control.
    const std::optional<client_action> button = ca::button_plugin{true};
    EXPECT_TRUE(client->record_focus_change({"standalone_midi", button}));
    ASSERT_THAT(tracker->events, SizeIs(3));
    const auto& focus = tracker->events[2];
    const auto focus_text = [&focus](const char* key) { return std::get<std::string>(focus.extra_values.at(key).value); };
    EXPECT_EQ(focus.value, protocol::property_value{std::string("instance_client")});
    EXPECT_EQ(focus_text("Subpage"), "parameter");
    EXPECT_EQ(focus_text("Previous Page"), "standalone_midi");
    EXPECT_EQ(focus_text("Instance ID"), "instance_07");
    EXPECT_EQ(focus.extra_values.at("Was Clicked"), protocol::property_value{std::int64_t{1}});
}

// The focused client on a parameter page of twelve edit pages, one
// parameter each (continuous, ids 0 to 11, but 5), and the list outside
// them with parameter 5, a discrete one of five values.
class InstanceParameterPage : public InstanceClientTest {
protected:
    InstanceParameterPage()
    {
        // Set before the client is made, so the new client records into this tracker. Its member
        // is already initialized when the constructor body runs.
        parts.tracker = tracked;
        client = parts.make("instance_00");
        client->set_action_callback([this](const device_action& action) { actions.push_back(fmt::format("{}", action)); });
        auto& data = client->models().parameters->data();
        models::vts2_layout layout;
        // Groups 0 to 11 each hold one parameter whose id equals the group index, so an edit page
        // number tells which parameter encoder 1 turns. Id 5 is left out here and added below as
        // the discrete one.
        for (std::uint32_t group = 0; group < 12; ++group) {
            layout.groups.push_back({"Group", {{"Section", {models::layout_parameter{group, "P"}}}}});
            if (group != 5) {
                data.plugin_data.parameters.emplace(parameter_id(group), models::continuous_parameter{});
            }
        }
        layout.performance_mode.push_back({"Main", {models::layout_parameter{5, "Cutoff"}}});
        data.host_owned_viewstate.vts2_layout = std::move(layout);
        // A default address has no group index, which means the list outside the edit pages; there
        // encoder 1 turns parameter 5.
        data.device_owned_viewstate.view_address = models::vts2_view_address{};
        data.plugin_data.parameters.emplace(
            parameter_id(5), models::discrete_parameter{{}, models::value_parameter_style{}, {.num_values = 5}});
        // Comes last, so that the layout, the address and the parameters are in place when the
        // client gains focus.
        client->focus_acquired();
    }
    const models::view_address& address() const
    {
        return client->models().parameters->get_data().device_owned_viewstate.view_address;
    }
    std::optional<std::uint8_t> edit_page() const
    {
        // Empty while the edit mode is off. std::get throws if the address is of another kind,
        // which makes the test fail.
        return std::get<models::vts2_view_address>(address()).group_index;
    }
    void press(std::uint8_t button) { client->handle_client_action(ca::display_button{true, button}, true); }

    std::shared_ptr<recording_tracker> tracked = std::make_shared<recording_tracker>();
};

TEST_F(InstanceParameterPage, ASteppedEncoderSendsWholeStepsAndKeepsTheRemainder)
{
    // A step takes 0.1 of travel and is worth 0.25, since five values have four gaps. The first
    // 0.05 sends nothing, the second completes one step, and 0.35 gives three steps, sent as 0.75,
    // with 0.05 left over.
    const auto turn = [this](float delta) { client->handle_client_action(ca::erp_event{1, delta}, true); };
    turn(0.05F);
    EXPECT_THAT(sent(), IsEmpty());
    turn(0.05F);
    turn(0.35F);
    EXPECT_THAT(sent(), ElementsAre(R"({"plugin_parameter_value_change":[5,0.25]})",
                                    R"({"plugin_parameter_value_change":[5,0.75]})"));
    EXPECT_NEAR(client->parameter_page().slot(0).accumulator.remainder, 0.05F, 1e-5F);
    // Encoder 2 has no parameter here: nothing, and nothing logged.
    const vq::testing::log_capture log;
    client->handle_client_action(ca::erp_event{2, 1.0F}, true);
    EXPECT_THAT(sent(), SizeIs(2));
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(InstanceParameterPage, AContinuousParameterTakesTheDeltaAndShiftScalesItDown)
{
    // Turns the edit mode on, so encoder 1 moves to parameter 0, a continuous one. This sends the
    // page index message, which is why the checks below start at the second entry.
    press(8);
    delegate().shift = true;
    client->handle_client_action(ca::erp_event{1, 0.2F}, true);
    delegate().shift = false;
    client->handle_client_action(ca::erp_event{1, -0.5F}, true);
    ASSERT_THAT(sent(), SizeIs(3));
    // Shift scales the delta to a tenth, 0.2 to 0.02; without it -0.5 goes out unchanged, sign
    // included.
    EXPECT_EQ(sent()[1], R"({"plugin_parameter_value_change":[0,0.02]})");
    EXPECT_EQ(sent()[2], R"({"plugin_parameter_value_change":[0,-0.5]})");
}

TEST_F(InstanceParameterPage, AnAddressOutsideTheLayoutIsLoggedAndTurnsNothing)
{
    // Group 40 does not exist among the twelve. The lookup must stop at the range check and log,
    // not index into the layout.
    client->models().parameters->data().device_owned_viewstate.view_address = models::vts2_view_address{40, 0, 0};
    const vq::testing::log_capture log;
    client->handle_client_action(ca::erp_event{1, 1.0F}, true);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_THAT(log.lines(), ElementsAre("warning: parameter_page_model_find_parameter_id_from_current_position: view "
                                         "address out of range. model is corrupted"));
}

// Screen button 8 switches the edit mode; the device shows the new address
// at once and records the mode. Buttons 3 to 7 choose among five edit pages,
// 1 and 2 page that list by five (by one with Shift).
TEST_F(InstanceParameterPage, ScreenButtonsSwitchTheEditModeAndChooseAndPageTheEditPages)
{
    press(8);
    EXPECT_EQ(edit_page(), std::optional<std::uint8_t>(0));
    press(3);
    EXPECT_EQ(edit_page(), std::optional<std::uint8_t>(0));
    press(4);
    EXPECT_EQ(edit_page(), std::optional<std::uint8_t>(1));
    press(2);
    EXPECT_EQ(client->models().parameters->page_list().page_list_offset, 5);
    press(3);
    EXPECT_EQ(edit_page(), std::optional<std::uint8_t>(5));
    press(2);
    EXPECT_EQ(client->models().parameters->page_list().page_list_offset, 10);
    // Twelve pages leave 10 as the last offset, since 15 would show none.
    press(2);
    EXPECT_EQ(client->models().parameters->page_list().page_list_offset, 10);
    // Button 5 is the third choice, so it stands for page 10 + 2 = 12, one past the last page 11.
    // The press is ignored and page 5 stays.
    press(5);
    EXPECT_EQ(edit_page(), std::optional<std::uint8_t>(5));
    delegate().shift = true;
    press(1);
    EXPECT_EQ(client->models().parameters->page_list().page_list_offset, 9);
    delegate().shift = false;
    // Without Shift the offset goes back to a multiple of five: from 9 to 5, not to 4.
    press(1);
    EXPECT_EQ(client->models().parameters->page_list().page_list_offset, 5);
    press(8);
    EXPECT_EQ(edit_page(), std::nullopt);
    // Four events match the four changes of address: to page 0, to 1, to 5 and out of the edit
    // mode. Choosing page 0 while it is already shown adds none.
    EXPECT_THAT(tracked->events, ElementsAre("VTS Edit Mode 1", "VTS Edit Mode 1", "VTS Edit Mode 1", "VTS Edit Mode 0"));
    EXPECT_EQ(sent().front(),
              R"({"plugin_parameter_set_page_index":{"vts2_view_address":{"group_index":0,"section_index":0,"parameter_index":0}}})");
}

// The agent hears which parameters are under the fingers; they are let go
// when the page or the focus goes.
TEST_F(InstanceParameterPage, TouchedEncodersAreReportedAndLetGoWithTheFocus)
{
    client->handle_client_action(ca::erp_touch_event{1, true}, true);
    // No parameter sits on encoder 2 in this list, so touching it is not reported and needs no
    // release later.
    client->handle_client_action(ca::erp_touch_event{2, true}, true);
    client->focus_released();
    EXPECT_THAT(sent(), ElementsAre(R"({"plugin_parameter_erp_touched":[5,true]})",
                                    R"({"plugin_parameter_erp_touched":[5,false]})"));
    EXPECT_THAT(client->touched_erps().touched(), IsEmpty());
    // Encoder 1 still touched when the focus comes back.
    delegate().touched = 0b1;
    client->focus_acquired();
    EXPECT_EQ(sent().back(), R"({"plugin_parameter_erp_touched":[5,true]})");
}

TEST_F(InstanceParameterPage, PageButtonsMoveThroughTheListAndTheJoycoderTurnsTheMasterVolume)
{
    press(8);
    // Clears the page index message sent by switching the edit mode on.
    sent().clear();
    client->handle_client_action(ca::button_page_right{true}, true);
    client->handle_client_action(ca::button_page_right{false}, true);
    client->handle_client_action(ca::joycoder_encoder_event{3}, true);
    EXPECT_EQ(edit_page(), std::optional<std::uint8_t>(1));
    // The release of the page button adds nothing, so the page moves once, from 0 to 1. Three
    // joycoder steps give 1.5, which is 0.5 for each.
    EXPECT_THAT(sent(), ElementsAre(R"({"plugin_parameter_set_page_index":{"vts2_view_address":{"group_index":1,"section_index":0,"parameter_index":0}}})",
                                    R"({"master_volume_change":1.5})"));
}

}  // namespace
}  // namespace vq::odr::renderer::pmx
