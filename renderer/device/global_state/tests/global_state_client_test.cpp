/*
 * Drives the global state client as the focus switcher's action filter and checks which client
 * ends up focused, which one is handed an action, and whether the action counts as consumed.
 * Recording fakes stand in for the DAW control client and the instances, and store what reaches
 * them. Focus changes run from the switcher through an observer into the shared model, which tells
 * the client in turn, so a single focus() call sets off the whole chain before it returns. The
 * tests then read the fakes, the model, the device and the log.
 */
#include "device/global_state/global_pmx_state_client.hpp"

#include "app/core/event_thread.hpp"
#include "base/testing/log_capture.hpp"
#include "device/accessibility/accessibility_hub.hpp"
#include "device/focus/testing/recording_client.hpp"
#include "device/global_state/global_keyglow_handler.hpp"
#include "engines/models/fluxplay_engine_model.hpp"
#include "engines/models/global_play_assist_model.hpp"
#include "models/plugin_chain/device_plugin_chain_model.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vq::odr::renderer::pmx {
namespace {

using renderer::testing::recording_client;
namespace ca = client_actions;

client_odr_client_name named(std::string_view name)
{
    return client_odr_client_name(vq::symbol(name));
}

using factory = renderer::testing::global_state_factory;

// Records what the filter hands it; takes its actions unfocused when asked to.
class recording_dawcontrol final : public abstract_dawcontrol_client {
public:
    // The name that focus("genericdaw") looks up in the switcher.
    recording_dawcontrol() : abstract_dawcontrol_client(named("genericdaw")) {}
    void handle_client_action(const client_action&, bool) override {}
    // Takes whatever it is offered, so an action routed here counts as consumed. Joycoder focus
    // messages land in the same list as the buttons.
    bool handle_unfocused_action(const client_action& action) override
    {
        unfocused.push_back(action);
        return true;
    }
    bool can_acquire_focus() const override { return true; }
    void focus_acquired() override {}
    void focus_released() override {}
    void set_page(dawcontrol_page page) override { pages.push_back(page); }
    // Holds just the latest value, unlike the lists, so a test reads it right after the focus
    // change it is about.
    void set_focused_client_is_instance(bool is_instance) override { focused_instance = is_instance; }
    bool takes_tempo() const override { return true; }
    void set_tempo(float tempo) override { tempos.push_back(tempo); }
    void set_tempo_page(bool focused) override { tempo_page = focused; }

    std::vector<client_action> unfocused;
    std::vector<dawcontrol_page> pages;
    std::vector<float> tempos;
    bool focused_instance = false;
    bool tempo_page = false;
};

// An instance client whose answers are set by its public flags: whether it takes unfocused
// actions, has a browser page and wants the joycoder. Tests change the flags between steps to
// steer the routing.
class recording_instance final : public abstract_instance_client {
public:
    explicit recording_instance(std::string_view name) : abstract_instance_client(named(name)) {}
    // Kept apart from unfocused: an action may come through this call with focused false, as Shift
    // does for the active instance.
    void handle_client_action(const client_action& action, bool focused) override
    {
        actions.push_back({action, focused});
    }
    bool handle_unfocused_action(const client_action& action) override
    {
        // Recorded before the answer, so a refused action still shows that it was offered.
        unfocused.push_back(action);
        return takes_unfocused;
    }
    bool can_acquire_focus() const override { return true; }
    void focus_acquired() override {}
    void focus_released() override {}
    // Every page but "browser" is there; has_browser decides on that one.
    bool has_page(vq::symbol page) const override { return page != vq::symbol("browser") || has_browser; }
    void set_page(vq::symbol page) override { pages.push_back(std::string(page.view())); }
    void take_play_assist() override { ++play_assist_taken; }
    void set_tempo(float tempo) override { tempos.push_back(tempo); }
    void set_keyglow_owner(bool owner) override { keyglow.push_back(owner); }
    bool wants_joycoder() const override { return joycoder; }

    // Pairs of the action and the focused flag it came with.
    std::vector<recording_client::received> actions;
    std::vector<client_action> unfocused;
    std::vector<std::string> pages;
    std::vector<float> tempos;
    bool takes_unfocused = true;
    bool has_browser = true;
    bool joycoder = false;
    int play_assist_taken = 0;
    // One entry per call, so {true, false} reads as given and then taken away.
    std::vector<bool> keyglow;
};

// Keeps the model's focus and instance names in step with the switcher, as
// the client manager's focus observer does.
class model_focus_observer final : public abstract_focus_observer {
public:
    explicit model_focus_observer(std::shared_ptr<global_state_model> model) : model_(std::move(model)) {}
    // Every registration heard becomes an instance name, whatever kind of client it is, so the
    // moment this observer is attached decides which clients count as instances.
    void client_registered(client_odr_client_name name) override { model_->add_instance_name(name); }
    void client_unregistered(client_odr_client_name name) override { model_->remove_instance_name(name); }
    void focus_changed(const std::shared_ptr<device_client>& client) override
    {
        // The model tells its observers from inside this call, so the global state client has
        // reacted by the time the switcher's notification returns.
        model_->set_focused_client(client->name());
    }

private:
    std::shared_ptr<global_state_model> model_;
};

// The MIDI and Settings buttons as controls 10 and 11 of the screen reader.
std::shared_ptr<accessibility_hub> make_accessibility_hub()
{
    // The hub's events go nowhere; the tests read the labels back from its controls.
    auto hub = std::make_shared<accessibility_hub>([](const protocol::accessibility_event&) {});
    const std::vector<accessible_control> controls{{0, 10, 0, accessibility_control_state::no_state, "MIDI"},
                                                   {0, 11, 0, accessibility_control_state::no_state, "Settings"}};
    hub->set_controls(accessibility_control_model(controls));
    // Ties each button's action to its control by number: MIDI to {10, 0} and Settings to {11, 0},
    // the same pairs that the label test looks up.
    hub->set_key_map({{make_client_action_key(client_action_kind::button_midi), {10, 0}},
                      {make_client_action_key(client_action_kind::button_settings), {11, 0}}});
    return hub;
}

// Wires one switcher, one model and one global state client together with seven plain recording
// clients and the DAW control fake. Tests add instances on top and move the focus by name.
class GlobalStateClient : public ::testing::Test {
protected:
    GlobalStateClient()
    {
        // Set before anything is registered or focused: with the flag off, a notification that
        // reaches the client logs a critical line.
        this_thread_is_event = true;
        switcher.set_device_communicator(device);
        for (const auto& client : {mcu, settings, midi, midi_templates, play_assist_client, tempo, welcome}) {
            switcher.register_device_client(client);
        }
        switcher.register_device_client(daw);
        // From here on the switcher asks the client first, which lets clients' device actions
        // reach it in the tests.
        switcher.set_action_filter(client);
        model->add_observer(client);
        // Attached after the fixed clients are registered, since it would add their names to the
        // instances. The tests rely on "settings" not being one.
        switcher.set_focus_observer(std::make_shared<model_focus_observer>(model));
    }
    ~GlobalStateClient() override
    {
        // The model shares ownership of its observers, so without this the client would outlive
        // the fixture's own pointer to it.
        model->remove_observer(client);
        // The flag outlives the fixture, so it is put back for whatever runs next on this thread.
        this_thread_is_event = false;
    }

    std::shared_ptr<recording_instance> add_instance(std::string_view name)
    {
        auto instance = std::make_shared<recording_instance>(name);
        // Registering also puts the name into the model's instance names, through
        // model_focus_observer. It does not make the instance active; that takes the focus.
        switcher.register_device_client(instance);
        return instance;
    }
    // The name must already be registered with the switcher.
    void focus(std::string_view name) { switcher.focus_registered_client(named(name), std::nullopt); }
    std::string focused() const { return std::string(switcher.focused_client()->name().value().view()); }

    // Members are built in this order, and the model comes from here, so the factory has to stay
    // ahead of it.
    factory delegates;
    std::shared_ptr<global_state_model> model = delegates.model;
    std::shared_ptr<renderer::testing::recording_device_communicator> device =
        std::make_shared<renderer::testing::recording_device_communicator>();
    focus_switcher switcher;
    std::shared_ptr<recording_client> mcu = std::make_shared<recording_client>("mackiecontrol");
    std::shared_ptr<recording_client> settings = std::make_shared<recording_client>("settings");
    std::shared_ptr<recording_client> midi = std::make_shared<recording_client>("standalone_midi");
    std::shared_ptr<recording_client> midi_templates = std::make_shared<recording_client>("midi_templates");
    std::shared_ptr<recording_client> play_assist_client = std::make_shared<recording_client>("play_assist");
    std::shared_ptr<recording_client> tempo = std::make_shared<recording_client>("tempo_config");
    std::shared_ptr<recording_client> welcome = std::make_shared<recording_client>("welcome");
    std::shared_ptr<recording_dawcontrol> daw = std::make_shared<recording_dawcontrol>();
    std::shared_ptr<models::global_play_assist_model> play_assist =
        std::make_shared<models::global_play_assist_model>(std::make_shared<models::fluxplay_engine_model>());
    std::shared_ptr<models::device_plugin_chain_model> chain = std::make_shared<models::device_plugin_chain_model>();
    std::shared_ptr<accessibility_hub> accessibility = make_accessibility_hub();
    // Built last because it takes the delegates, the switcher, the recording clients and the
    // models above; moving it up would hand it members that are not built yet.
    std::shared_ptr<global_state_client> client = std::make_shared<global_state_client>(
        delegates, switcher,
        global_state_client::clients{mcu, daw, settings, midi_templates, play_assist_client, tempo}, play_assist,
        accessibility, chain);
};

// Works for any action built from a single flag where true means pressed; the touch and encoder
// events carry other values and are written out in the tests.
template <typename Button>
client_action press()
{
    return Button{true};
}

template <typename Button>
client_action release()
{
    return Button{false};
}

// Each row gives the focused client, one action, the client focused afterwards and the filter's
// answer. A page button pressed elsewhere moves the focus and is consumed. Settings, MIDI
// templates and Play Assist pressed on their own page are left to that client, while MIDI on its
// own page leads to the settings.
TEST_F(GlobalStateClient, PageButtonsMoveTheFocusAndSayWhetherTheyConsumed)
{
    struct row {
        const char* from;
        client_action action;
        const char* to;
        bool consumed;
    };
    const std::vector<row> rows{
        {"settings", press<ca::button_tempo>(), "tempo_config", true},
        // Not taken as a page button: Tempo goes on as transport, to Mackie Control.
        {"settings", release<ca::button_tempo>(), "settings", true},
        {"tempo_config", press<ca::button_settings>(), "settings", true},
        {"settings", press<ca::button_settings>(), "settings", false},  // the settings client gets it
        {"tempo_config", release<ca::button_settings>(), "tempo_config", false},
        {"settings", press<ca::button_midi>(), "standalone_midi", true},
        {"standalone_midi", press<ca::button_midi>(), "settings", true},
        {"standalone_midi", release<ca::button_midi>(), "standalone_midi", false},
        {"settings", press<ca::button_midi_templates>(), "midi_templates", true},
        {"midi_templates", press<ca::button_midi_templates>(), "midi_templates", false},
        {"settings", press<ca::button_play_assist>(), "play_assist", true},
        {"play_assist", press<ca::button_play_assist>(), "play_assist", false},
        {"settings", press<ca::button_daw>(), "settings", true},     // no DAW: nothing, consumed
        {"settings", press<ca::button_plugin>(), "settings", true},  // no plug-in page: nothing, consumed
        {"settings", press<ca::button_browser>(), "settings", true},  // no instance: logged, consumed
        {"settings", press<ca::button_shift>(), "settings", false},
    };
    for (const auto& r : rows) {
        // Sets the starting client again for every row, as the row before may have moved the
        // focus.
        focus(r.from);
        EXPECT_EQ(client->handle_client_action(r.action), r.consumed) << r.from << " " << fmt::format("{}", r.action);
        EXPECT_EQ(focused(), r.to) << r.from << " " << fmt::format("{}", r.action);
    }
}

// The labels name the page a press leads to, so they change with the focus: on standalone MIDI
// both read "Settings", on the settings page both read "MIDI".
TEST_F(GlobalStateClient, MidiAndSettingsButtonsAreLabelledByWhereTheyLead)
{
    // Copies both texts, MIDI first, so the pair stays valid when the controls change later.
    const auto labels = [this] {
        return std::pair(accessibility->controls().find(10, 0)->text, accessibility->controls().find(11, 0)->text);
    };
    focus("standalone_midi");
    EXPECT_EQ(labels(), std::pair(std::string("Settings"), std::string("Settings")));
    focus("settings");
    EXPECT_EQ(labels(), std::pair(std::string("MIDI"), std::string("MIDI")));
    // Settings was the last active page: each button names itself again.
    focus("tempo_config");
    EXPECT_EQ(labels(), std::pair(std::string("MIDI"), std::string("Settings")));
}

TEST_F(GlobalStateClient, ANotificationOffTheEventThreadIsLoggedAndHandled)
{
    // The fixture has turned the flag on, so it goes off just for the notification under test.
    this_thread_is_event = false;
    vq::testing::log_capture log;
    // Setting up may already have refreshed, so the count is compared with this baseline.
    const int before = delegates.delegate->refreshes;
    // The model calls the client before this returns, so both the log line and the refresh are
    // there to be checked.
    model->set_fixed_velocity_override(true);
    EXPECT_EQ(delegates.delegate->refreshes - before, 1);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1U);
    // Checks the text up to "at " and then the source file's name, leaving the line number in the
    // message open.
    EXPECT_TRUE(lines.front().starts_with("critical: soft_assert_thread: for vq::odr::renderer::event_thread at "))
        << lines.front();
    EXPECT_TRUE(lines.front().find("global_pmx_state_client.cpp:") != std::string::npos) << lines.front();
}

// Settings would move the focus, Play would go out as transport and a connection state would go on
// to the focused client; on the welcome page all three stop at the filter.
TEST_F(GlobalStateClient, WelcomeConsumesEverything)
{
    focus("welcome");
    for (const client_action& action : {press<ca::button_settings>(), press<ca::button_play>(),
                                        client_action{ca::focus_events_device_connection_state{true, false}}}) {
        EXPECT_TRUE(client->handle_client_action(action)) << fmt::format("{}", action);
    }
    EXPECT_EQ(focused(), "welcome");
    EXPECT_FALSE(model->host_connected());
}

// The press flips the override and the release leaves it: false becomes true, stays true through
// the release, and the second press makes it false again. All three actions are consumed.
TEST_F(GlobalStateClient, FixedVelocityTogglesOnPressAndLightsOnRelease)
{
    focus("settings");
    const int before = delegates.delegate->refreshes;
    EXPECT_TRUE(client->handle_client_action(press<ca::button_fixed_velocity>()));
    EXPECT_TRUE(model->fixed_velocity_override());
    EXPECT_TRUE(client->handle_client_action(release<ca::button_fixed_velocity>()));
    EXPECT_TRUE(client->handle_client_action(press<ca::button_fixed_velocity>()));
    EXPECT_FALSE(model->fixed_velocity_override());
    // The override's notification and the release each refresh.
    EXPECT_EQ(delegates.delegate->refreshes - before, 3);
}

TEST_F(GlobalStateClient, ConnectionStateSetsTheHostFlagAndGoesOn)
{
    focus("settings");
    // Not consumed, so the focused client still gets the state after the model has taken it.
    EXPECT_FALSE(client->handle_client_action(ca::focus_events_device_connection_state{true, true}));
    EXPECT_TRUE(model->host_connected());
}

// The generic name "instance" belongs to no registered client here. The request is answered with
// the active instance, which stays active while other clients have the focus and falls back to the
// one before it when it is unregistered.
TEST_F(GlobalStateClient, InstanceRequestFallsBackToTheMostRecentlyActiveInstance)
{
    const auto a = add_instance("instance_a");
    const auto b = add_instance("instance_b");
    focus("instance_a");
    focus("instance_b");
    // Focusing an instance makes it the active one, so the second focus replaces instance_a.
    EXPECT_EQ(model->active_instance_client(), named("instance_b"));
    EXPECT_TRUE(daw->focused_instance);
    focus("settings");
    EXPECT_FALSE(model->focused_client_is_instance());
    EXPECT_FALSE(daw->focused_instance);
    // Still active: the most recent instance.
    EXPECT_EQ(model->active_instance_client(), named("instance_b"));
    // Taken once, on becoming active; moving on to the settings does not repeat it.
    EXPECT_EQ(b->play_assist_taken, 1);

    client->focus_client(named("instance"), std::nullopt);
    EXPECT_EQ(focused(), "instance_b");

    // instance_b is both focused and active at this point. Its going makes instance_a active
    // again, the one used before it.
    switcher.unregister_device_client(named("instance_b"));
    focus("settings");
    EXPECT_EQ(model->active_instance_client(), named("instance_a"));
    switcher.unregister_device_client(named("instance_a"));
    EXPECT_EQ(model->active_instance_client(), std::nullopt);
    // Opened just before the request, so the error found must come from it.
    vq::testing::log_capture log;
    client->focus_client(named("instance"), std::nullopt);
    // Without an instance to go to, the focus stays where it was.
    EXPECT_EQ(focused(), "settings");
    EXPECT_TRUE(log.contains("error: global_state_client::focus_client: no instance client available"));
}

// With another client focused, Browser and Plug-in ask the active instance for "browser" and
// "parameter", and the focus moves when it has that page.
TEST_F(GlobalStateClient, BrowserAndPluginAskTheInstanceForItsPage)
{
    const auto a = add_instance("instance_a");
    focus("instance_a");
    // Focused instance: left to the instance itself.
    EXPECT_FALSE(client->handle_client_action(press<ca::button_browser>()));
    focus("settings");
    EXPECT_TRUE(client->handle_client_action(press<ca::button_browser>()));
    EXPECT_EQ(focused(), "instance_a");
    // A single entry: the press left to the focused instance above set no page.
    EXPECT_EQ(a->pages, std::vector<std::string>{"browser"});

    focus("settings");
    a->has_browser = false;
    vq::testing::log_capture log;
    // The instance exists but lacks the page, so the press goes on unconsumed. With no instance at
    // all, the same press from the settings page is consumed.
    EXPECT_FALSE(client->handle_client_action(press<ca::button_browser>()));
    EXPECT_EQ(focused(), "settings");
    EXPECT_TRUE(client->handle_client_action(press<ca::button_plugin>()));
    EXPECT_EQ(focused(), "instance_a");
    // The refused browser request left no entry; "parameter" is a page the fake has whatever the
    // flag says.
    EXPECT_EQ(a->pages, (std::vector<std::string>{"browser", "parameter"}));
}

TEST_F(GlobalStateClient, ShiftReachesTheActiveInstanceWhileAnotherClientIsFocused)
{
    const auto a = add_instance("instance_a");
    focus("instance_a");
    focus("settings");
    // Goes on to the focused client as well: handing Shift to the active instance does not consume
    // it.
    EXPECT_FALSE(client->handle_client_action(press<ca::button_shift>()));
    ASSERT_EQ(a->actions.size(), 1U);
    // Told with focused false, so the instance can tell it from a Shift of its own.
    EXPECT_FALSE(a->actions.front().focused);
}

// Once a DAW is available, the plug-in it has focused decides which instance is meant, and the
// most recently active one no longer serves as a fallback.
TEST_F(GlobalStateClient, WithADawTheMappedInstanceIsFocusedOrNothing)
{
    const auto a = add_instance("instance_a");
    const auto b = add_instance("instance_b");
    // Makes instance_b the active one, which the request below must not pick.
    focus("instance_b");
    focus("settings");
    model->set_genericdaw_available(true);
    vq::testing::log_capture log;
    client->focus_client(named("instance"), std::nullopt);
    EXPECT_EQ(focused(), "settings");
    EXPECT_TRUE(log.contains("trace: global_state_client::focus_client: no focused daw instance"));

    // Both halves are needed: the mapping says which client shows plugin-a, and the line after it
    // says that plugin-a is what the DAW has focused.
    model->map_dawcontrol_plugin_to_odr_client(named("instance_a"), "plugin-a");
    model->set_daw_focused_plugin("plugin-a");
    client->focus_client(named("instance"), std::nullopt);
    EXPECT_EQ(focused(), "instance_a");

    // No instance for the DAW: the Plug-in button enters the DAW's parameter mapping.
    model->set_daw_focused_plugin(std::nullopt);
    focus("settings");
    // Earlier focus changes may have set pages; cleared so that the next check sees this request
    // alone.
    daw->pages.clear();
    // Answers true although the focus stays on the settings: the request was met by switching the
    // DAW control client's page.
    EXPECT_TRUE(client->request_instance_focus(std::nullopt));
    EXPECT_EQ(daw->pages, std::vector{dawcontrol_page::parameters});
    EXPECT_EQ(focused(), "settings");

    // From the settings page this press is consumed without a DAW too, but then the focus stays.
    EXPECT_TRUE(client->handle_client_action(press<ca::button_daw>()));
    EXPECT_EQ(focused(), "genericdaw");
}

// Walks through the order in which the DAW's focus and an instance's plug-in identifier may
// arrive: focus first, then the identifier, and later a mapping that is there before the focus is
// followed.
TEST_F(GlobalStateClient, FocusFollowsTheDawsPluginOnceItIsMapped)
{
    const auto a = add_instance("instance_a");
    EXPECT_FALSE(client->follow_genericdaw_focus("plugin-a"));  // no DAW
    model->set_genericdaw_available(true);
    focus("standalone_midi");
    // Not mapped yet: stays on standalone MIDI and waits.
    EXPECT_TRUE(client->follow_genericdaw_focus("plugin-a"));
    EXPECT_EQ(focused(), "standalone_midi");
    EXPECT_EQ(model->unmapped_daw_focus(), "plugin-a");

    // Stores the mapping and finds plugin-a waiting, so the focus moves now, the device chain gets
    // its owner and the waiting identifier is cleared.
    client->set_plugin_identifier(named("instance_a"), "plugin-a");
    EXPECT_EQ(focused(), "instance_a");
    EXPECT_EQ(chain->get_data().owner, vq::symbol("instance_a"));
    EXPECT_EQ(model->unmapped_daw_focus(), std::nullopt);
    EXPECT_EQ(model->active_instance_client(), named("instance_a"));

    // Dropping the mappings never follows again.
    focus("settings");
    // Without an identifier every mapping of this client goes, and the focus is left alone.
    client->set_plugin_identifier(named("instance_a"), std::nullopt);
    EXPECT_EQ(focused(), "settings");
    EXPECT_TRUE(model->plugin_mappings().empty());

    // The DAW sent its chain: only "genericdaw" with following on moves.
    chain->set_active(true);
    model->set_follow_daw_plugin(true);
    focus("genericdaw");
    // plugin-b has no client yet, so the focus stays on "genericdaw", though the call still counts
    // as handled.
    EXPECT_TRUE(client->follow_genericdaw_focus("plugin-b"));
    EXPECT_EQ(focused(), "genericdaw");
    // Goes straight to the model, which tells no observer of a mapping; it takes the second call
    // below to move the focus.
    model->map_dawcontrol_plugin_to_odr_client(named("instance_a"), "plugin-b");
    EXPECT_TRUE(client->follow_genericdaw_focus("plugin-b"));
    EXPECT_EQ(focused(), "instance_a");
}

// Hears the device chain's owner changes as (owner, shown, owner focused).
class owner_recorder final : public models::device_plugin_chain_model::observer {
public:
    // Copies the three owner fields out of the model's data, so a notification can be compared as
    // a whole after the model has changed again.
    struct owner_state {
        std::optional<vq::symbol> owner;
        bool shown;
        bool focused;
        bool operator==(const owner_state&) const = default;
        // Lets a failed comparison print the three values by name; a missing owner reads "none".
        friend std::ostream& operator<<(std::ostream& out, const owner_state& s)
        {
            return out << (s.owner ? s.owner->view() : "none") << " shown " << s.shown << " focused " << s.focused;
        }
    };
    // Counts the other kind of notification, so a test can show that the owner came through
    // owner_changed alone.
    void model_changed(const models::device_plugin_chain_model_data&) override { ++others; }
    void owner_changed(const models::device_plugin_chain_model_data& data) override
    {
        heard.push_back({data.owner, data.shown, data.owner_focused});
    }
    std::vector<owner_state> heard;
    int others = 0;
};

// Follows the owner, shown and focused values through four changes of focus. The owner comes from
// the mapping of the plug-in the DAW has focused; shown compares it with the active instance, and
// focused with the client in focus.
TEST_F(GlobalStateClient, TheDevicesChainBelongsToTheMappedInstanceAndKnowsWhetherItIsActiveAndFocused)
{
    using state = owner_recorder::owner_state;
    const auto recorder = std::make_shared<owner_recorder>();
    chain->add_observer(recorder);
    add_instance("instance_a");
    add_instance("instance_b");
    model->map_dawcontrol_plugin_to_odr_client(named("instance_a"), "plugin-a");
    model->set_genericdaw_available(true);
    // Starts on the other instance, so that following plugin-a is a real change of both focus and
    // active instance.
    focus("instance_b");
    const std::optional<vq::symbol> a = vq::symbol("instance_a");

    // Following the DAW focuses the owner, which becomes the active instance.
    EXPECT_TRUE(client->follow_genericdaw_focus("plugin-a"));
    EXPECT_EQ(focused(), "instance_a");
    ASSERT_FALSE(recorder->heard.empty());
    // Looks at the last entry, since one change of focus may be heard in more than one step.
    EXPECT_EQ(recorder->heard.back(), (state{a, true, true}));
    // The same focus again changes nothing and is not heard.
    const auto heard = recorder->heard.size();
    EXPECT_TRUE(client->follow_genericdaw_focus("plugin-a"));
    EXPECT_EQ(recorder->heard.size(), heard);

    // The settings page takes the focus: the owner stays the active instance.
    focus("settings");
    EXPECT_EQ(recorder->heard.back(), (state{a, true, false}));
    // Another instance becomes active: the owner's chain is no longer shown.
    focus("instance_b");
    EXPECT_EQ(recorder->heard.back(), (state{a, false, false}));
    // A plug-in without an instance has no owner: the focus follows to the
    // standalone MIDI page, no instance is active any more, and no owner
    // with no active instance counts as shown.
    EXPECT_TRUE(client->follow_genericdaw_focus("plugin-z"));
    EXPECT_EQ(focused(), "standalone_midi");
    EXPECT_EQ(recorder->heard.back(), (state{std::nullopt, true, false}));
    EXPECT_EQ(recorder->others, 0);
    chain->remove_observer(recorder);
}

// One button may have several takers: the DAW control client once a DAW is available, else the
// focused instance, and without either the tempo client or Mackie Control. The same fixture goes
// through these cases in turn.
TEST_F(GlobalStateClient, TransportAndEditButtonsGoToDawInstanceTempoOrMackieControl)
{
    focus("settings");
    // No DAW, no instance: Mackie Control takes transport; edit buttons go on.
    EXPECT_TRUE(client->handle_client_action(press<ca::button_play>()));
    EXPECT_FALSE(client->handle_client_action(press<ca::button_undo>()));

    focus("tempo_config");
    EXPECT_TRUE(client->handle_client_action(press<ca::button_metro>()));

    const auto a = add_instance("instance_a");
    focus("instance_a");
    // Makes the instance refuse, so the filter's answer shows that a refusal comes back as not
    // consumed.
    a->takes_unfocused = false;
    EXPECT_FALSE(client->handle_client_action(press<ca::button_stop>()));
    EXPECT_FALSE(client->handle_client_action(press<ca::button_redo>()));
    // Stop and Redo were both offered to the instance although it refused them.
    EXPECT_EQ(a->unfocused.size(), 2U);

    model->set_genericdaw_available(true);
    // The instance is still focused, but the DAW now comes first, and its fake takes both
    // transport and edit buttons.
    EXPECT_TRUE(client->handle_client_action(press<ca::button_rec>()));
    EXPECT_TRUE(client->handle_client_action(press<ca::button_quantize>()));
    // After the joycoder's acquisition.
    EXPECT_EQ(std::vector(daw->unfocused.end() - 2, daw->unfocused.end()),
              (std::vector{press<ca::button_rec>(), press<ca::button_quantize>()}));
    // Unchanged, so nothing was offered to the instance once the DAW was there.
    EXPECT_EQ(a->unfocused.size(), 2U);
}

// The instance gets the tempo while no DAW is available, and the DAW control client gets it
// afterwards; neither hears the other's value.
TEST_F(GlobalStateClient, TempoGoesToTheDawOrTheActiveInstance)
{
    const auto a = add_instance("instance_a");
    focus("instance_a");
    EXPECT_TRUE(client->handle_device_action(actions::device_actions::set_tempo{100.0F}));
    model->set_genericdaw_available(true);
    EXPECT_TRUE(client->handle_device_action(actions::device_actions::set_tempo{120.0F}));
    EXPECT_EQ(a->tempos, std::vector{100.0F});
    EXPECT_EQ(daw->tempos, std::vector{120.0F});
    // A page request is not one of the device actions the filter takes, so it is left to go on.
    EXPECT_FALSE(client->handle_device_action(actions::device_actions::set_page{vq::symbol("mixer")}));
}

namespace da = actions::device_actions;

// The joycoder has one owner at a time, which is told when it gains or loses it. The focus moves
// from the settings to standalone MIDI, Play Assist and an instance, and the owner changes just
// where the route does.
TEST_F(GlobalStateClient, TheJoycoderFollowsItsPageAndElseTheDawSide)
{
    const auto acquired = client_action{ca::focus_events_secondary_focus_acquired{vq::symbol("joycoder")}};
    const auto released = client_action{ca::focus_events_secondary_focus_released{vq::symbol("joycoder")}};
    focus("settings");
    // Focusing the settings sends one acquisition, and it comes as an unfocused action.
    EXPECT_EQ(settings->unfocused, std::vector{acquired});
    // The settings client keeps the joycoder's actions, as if focused.
    EXPECT_TRUE(client->handle_client_action(press<ca::joycoder_up_event>()));
    EXPECT_EQ(settings->actions.back(), (recording_client::received{press<ca::joycoder_up_event>(), true}));

    // Standalone MIDI without a DAW: Mackie Control, after the ring is reset.
    const int resets = delegates.delegate->ring_resets;
    focus("standalone_midi");
    EXPECT_EQ(settings->unfocused, (std::vector{acquired, released}));
    EXPECT_EQ(delegates.delegate->ring_resets, resets + 1);
    EXPECT_EQ(mcu->unfocused, std::vector{acquired});
    EXPECT_TRUE(client->handle_client_action(press<ca::joycoder_left_event>()));
    EXPECT_TRUE(client->handle_client_action(ca::joycoder_touch_event{true}));
    // The touch was consumed above but is not passed to Mackie Control; only the arrow follows the
    // acquisition.
    EXPECT_EQ(mcu->unfocused, (std::vector{acquired, press<ca::joycoder_left_event>()}));

    // The same owner again: nothing is sent.
    focus("play_assist");
    EXPECT_EQ(mcu->unfocused.size(), 2U);

    // An instance that wants the joycoder takes its push and turns, never its arrows.
    const auto a = add_instance("instance_a");
    // Set before the focus, as the answer is asked for when the joycoder's owner is chosen.
    a->joycoder = true;
    focus("instance_a");
    model->set_genericdaw_available(true);
    // Mackie Control gives the joycoder up when the DAW side moves to the DAW control client.
    EXPECT_EQ(mcu->unfocused.back(), released);
    for (const client_action& action : {press<ca::joycoder_push_event>(), client_action{ca::joycoder_encoder_event{2}},
                                        press<ca::joycoder_down_event>()}) {
        EXPECT_TRUE(client->handle_client_action(action));
    }
    // No acquisition in this list: the instance gets the push and the turn, while the DAW control
    // client was told that it owns the joycoder and receives the arrow.
    EXPECT_EQ(a->unfocused, (std::vector{press<ca::joycoder_push_event>(), client_action{ca::joycoder_encoder_event{2}}}));
    EXPECT_EQ(daw->unfocused, (std::vector{acquired, press<ca::joycoder_down_event>()}));
}

// Sends the actions as a client would, through perform_action, so the way from the client over the
// switcher to the filter is covered as well as the handling.
TEST_F(GlobalStateClient, ClientsDeviceActionsReachTheFilterThroughTheSwitcher)
{
    const auto a = add_instance("instance_a");
    model->set_genericdaw_available(true);
    focus("standalone_midi");
    // The DAW focuses a plug-in nobody shows yet, then instance_a names it.
    a->perform_action(da::follow_genericdaw_focus{"plugin-a"});
    EXPECT_EQ(focused(), "standalone_midi");
    a->perform_action(da::set_plugin_identifier{named("instance_a"), "plugin-a"});
    EXPECT_EQ(focused(), "instance_a");

    focus("settings");
    a->has_browser = false;
    // Refused for lack of the browser page; the "parameter" request after it moves the focus.
    EXPECT_FALSE(client->handle_device_action(da::request_instance_focus{vq::symbol("browser")}));
    EXPECT_TRUE(client->handle_device_action(da::request_instance_focus{vq::symbol("parameter")}));
    EXPECT_EQ(focused(), "instance_a");
    // None of the three reaches the device.
    for (const auto& action : device->actions) {
        // Published models may still go out to the device, so their presence is no failure.
        EXPECT_TRUE(std::holds_alternative<da::set_odr_model>(action)) << fmt::format("{}", action);
    }
}

TEST_F(GlobalStateClient, WithoutAnActiveInstanceTheDevicePlaysItsOwnPlayAssist)
{
    const auto a = add_instance("instance_a");
    focus("instance_a");
    // Drops what focusing the instance sent, so the loop below looks at the traffic of the
    // unregistering alone.
    device->actions.clear();
    switcher.unregister_device_client(named("instance_a"));
    EXPECT_EQ(model->active_instance_client(), std::nullopt);
    // With no active instance left there is no host model to play from.
    EXPECT_EQ(play_assist->data().host_model, nullptr);
    // No model of a name the device does not know.
    for (const auto& action : device->actions) {
        // Null for any other kind of action, which then passes the check below.
        const auto* published = std::get_if<da::set_odr_model>(&action);
        EXPECT_TRUE(published == nullptr || published->name != vq::symbol("play_assist"));
    }
}

// The key lights go with the control target: a focused instance, or the
// active one behind the DAW control client.
TEST_F(GlobalStateClient, KeyLightsBelongToTheControlTarget)
{
    // Built here and not in the fixture; the test calls update_focused_client() itself after each
    // focus change.
    global_keyglow_handler keyglow(model, device, switcher);
    const auto a = add_instance("instance_a");
    const auto b = add_instance("instance_b");
    const auto focus_and_update = [&](std::string_view name) {
        focus(name);
        keyglow.update_focused_client();
    };
    // Counts the "keyglow" models sent to the device since the start of the test. Moving the
    // lights from one instance to another sends none; losing the last target sends one.
    const auto keyglow_cleared = [this] {
        return std::count_if(device->actions.begin(), device->actions.end(), [](const device_action& action) {
            const auto* model = std::get_if<da::set_odr_model>(&action);
            return model && model->name == vq::symbol("keyglow");
        });
    };
    focus_and_update("instance_a");
    EXPECT_EQ(a->keyglow, std::vector{true});
    focus_and_update("genericdaw");  // the active instance keeps them
    EXPECT_EQ(a->keyglow, std::vector{true});
    // control_target() gives the active instance while the DAW control client is focused, so the
    // owner is the same as before and hears nothing.
    EXPECT_EQ(keyglow.owner(), named("instance_a"));
    focus_and_update("instance_b");  // released first
    EXPECT_EQ(a->keyglow, (std::vector{true, false}));
    EXPECT_EQ(b->keyglow, std::vector{true});
    keyglow.update_focused_client();  // the same target: nothing
    EXPECT_EQ(b->keyglow, std::vector{true});
    EXPECT_EQ(keyglow_cleared(), 0);

    focus_and_update("settings");
    EXPECT_EQ(b->keyglow, (std::vector{true, false}));
    // The settings client is neither an instance nor the DAW control client, so there is no
    // target, even though instance_b is still the active instance.
    EXPECT_EQ(keyglow.owner(), std::nullopt);
    EXPECT_EQ(keyglow_cleared(), 1);

    // A target that is no instance client is logged and owns nothing.
    model->add_instance_name(named("instance_c"));
    model->set_focused_client(named("instance_c"));
    vq::testing::log_capture log;
    keyglow.update_focused_client();
    EXPECT_TRUE(log.contains("error: global_keyglow_handler::update_focused_client: Could not get instance client pointer"));
    EXPECT_EQ(keyglow.owner(), std::nullopt);
}

}  // namespace
}  // namespace vq::odr::renderer::pmx
