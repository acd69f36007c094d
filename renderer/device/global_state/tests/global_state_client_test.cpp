#include "device/global_state/global_pmx_state_client.hpp"

#include "app/threads/event_thread.hpp"
#include "base/testing/log_capture.hpp"
#include "device/accessibility/accessibility_hub.hpp"
#include "device/focus/testing/recording_client.hpp"
#include "engines/models/fluxplay_engine_model.hpp"
#include "engines/models/global_play_assist_model.hpp"
#include "models/plugin_chain/device_plugin_chain_model.hpp"

#include <gtest/gtest.h>

#include <memory>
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

class counting_delegate final : public abstract_global_state_device_specific_delegate {
public:
    void refresh_leds() override { ++refreshes; }
    void set_ring_available() override {}
    bool shift_held() const override { return false; }
    std::uint32_t touched_encoders() const override { return 0; }
    std::uint8_t held_screen_buttons() const override { return 0; }
    int refreshes = 0;
};

class factory final : public renderer::testing::stub_delegate_factory {
public:
    std::unique_ptr<abstract_global_state_device_specific_delegate> create_global_state_delegate() override
    {
        auto made = std::make_unique<counting_delegate>();
        delegate = made.get();
        return made;
    }
    std::shared_ptr<global_state_model> global_state() const override { return model; }

    std::shared_ptr<global_state_model> model = std::make_shared<global_state_model>();
    counting_delegate* delegate = nullptr;
};

// Records what the filter hands it; takes its actions unfocused when asked to.
class recording_dawcontrol final : public abstract_dawcontrol_client {
public:
    recording_dawcontrol() : abstract_dawcontrol_client(named("genericdaw")) {}
    void handle_client_action(const client_action&, bool) override {}
    bool handle_unfocused_action(const client_action& action) override
    {
        unfocused.push_back(action);
        return true;
    }
    bool can_acquire_focus() const override { return true; }
    void focus_acquired() override {}
    void focus_released() override {}
    void set_page(dawcontrol_page page) override { pages.push_back(page); }
    void set_focused_client_is_instance(bool is_instance) override { focused_instance = is_instance; }
    bool takes_tempo() const override { return true; }
    void set_tempo(float tempo) override { tempos.push_back(tempo); }

    std::vector<client_action> unfocused;
    std::vector<dawcontrol_page> pages;
    std::vector<float> tempos;
    bool focused_instance = false;
};

class recording_instance final : public abstract_instance_client {
public:
    explicit recording_instance(std::string_view name) : abstract_instance_client(named(name)) {}
    void handle_client_action(const client_action& action, bool focused) override
    {
        actions.push_back({action, focused});
    }
    bool handle_unfocused_action(const client_action& action) override
    {
        unfocused.push_back(action);
        return takes_unfocused;
    }
    bool can_acquire_focus() const override { return true; }
    void focus_acquired() override {}
    void focus_released() override {}
    bool has_page(vq::symbol page) const override { return page != vq::symbol("browser") || has_browser; }
    void set_page(vq::symbol page) override { pages.push_back(std::string(page.view())); }
    void take_play_assist() override { ++play_assist_taken; }
    void set_tempo(float tempo) override { tempos.push_back(tempo); }

    std::vector<recording_client::received> actions;
    std::vector<client_action> unfocused;
    std::vector<std::string> pages;
    std::vector<float> tempos;
    bool takes_unfocused = true;
    bool has_browser = true;
    int play_assist_taken = 0;
};

// Keeps the model's focus and instance names in step with the switcher, as
// the client manager's focus observer does.
class model_focus_observer final : public abstract_focus_observer {
public:
    explicit model_focus_observer(std::shared_ptr<global_state_model> model) : model_(std::move(model)) {}
    void client_registered(client_odr_client_name name) override { model_->add_instance_name(name); }
    void client_unregistered(client_odr_client_name name) override { model_->remove_instance_name(name); }
    void focus_changed(const std::shared_ptr<device_client>& client) override
    {
        model_->set_focused_client(client->name());
    }

private:
    std::shared_ptr<global_state_model> model_;
};

// The MIDI and Settings buttons as controls 10 and 11 of the screen reader.
std::shared_ptr<accessibility_hub> make_accessibility_hub()
{
    auto hub = std::make_shared<accessibility_hub>([](const protocol::accessibility_event&) {});
    const std::vector<accessible_control> controls{{0, 10, 0, accessibility_control_state::no_state, "MIDI"},
                                                   {0, 11, 0, accessibility_control_state::no_state, "Settings"}};
    hub->set_controls(accessibility_control_model(controls));
    hub->set_key_map({{make_client_action_key(client_action_kind::button_midi), {10, 0}},
                      {make_client_action_key(client_action_kind::button_settings), {11, 0}}});
    return hub;
}

class GlobalStateClient : public ::testing::Test {
protected:
    GlobalStateClient()
    {
        this_thread_is_event = true;
        switcher.set_device_communicator(device);
        for (const auto& client : {mcu, settings, midi, midi_templates, play_assist_client, tempo, welcome}) {
            switcher.register_device_client(client);
        }
        switcher.register_device_client(daw);
        switcher.set_action_filter(client);
        model->add_observer(client);
        switcher.set_focus_observer(std::make_shared<model_focus_observer>(model));
    }
    ~GlobalStateClient() override
    {
        model->remove_observer(client);
        this_thread_is_event = false;
    }

    std::shared_ptr<recording_instance> add_instance(std::string_view name)
    {
        auto instance = std::make_shared<recording_instance>(name);
        switcher.register_device_client(instance);
        return instance;
    }
    void focus(std::string_view name) { switcher.focus_registered_client(named(name), std::nullopt); }
    std::string focused() const { return std::string(switcher.focused_client()->name().value().view()); }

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
    std::shared_ptr<global_state_client> client = std::make_shared<global_state_client>(
        delegates, switcher,
        global_state_client::clients{mcu, daw, settings, midi_templates, play_assist_client, tempo}, play_assist,
        accessibility, chain);
};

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
        focus(r.from);
        EXPECT_EQ(client->handle_client_action(r.action), r.consumed) << r.from << " " << fmt::format("{}", r.action);
        EXPECT_EQ(focused(), r.to) << r.from << " " << fmt::format("{}", r.action);
    }
}

TEST_F(GlobalStateClient, MidiAndSettingsButtonsAreLabelledByWhereTheyLead)
{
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
    this_thread_is_event = false;
    vq::testing::log_capture log;
    const int before = delegates.delegate->refreshes;
    model->set_fixed_velocity_override(true);
    EXPECT_EQ(delegates.delegate->refreshes - before, 1);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_TRUE(lines.front().starts_with("critical: soft_assert_thread: for vq::odr::renderer::event_thread at "))
        << lines.front();
    EXPECT_TRUE(lines.front().find("global_pmx_state_client.cpp:") != std::string::npos) << lines.front();
}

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
    EXPECT_FALSE(client->handle_client_action(ca::focus_events_device_connection_state{true, true}));
    EXPECT_TRUE(model->host_connected());
}

TEST_F(GlobalStateClient, InstanceRequestFallsBackToTheMostRecentlyActiveInstance)
{
    const auto a = add_instance("instance_a");
    const auto b = add_instance("instance_b");
    focus("instance_a");
    focus("instance_b");
    EXPECT_EQ(model->active_instance_client(), named("instance_b"));
    EXPECT_TRUE(daw->focused_instance);
    focus("settings");
    EXPECT_FALSE(model->focused_client_is_instance());
    EXPECT_FALSE(daw->focused_instance);
    // Still active: the most recent instance.
    EXPECT_EQ(model->active_instance_client(), named("instance_b"));
    EXPECT_EQ(b->play_assist_taken, 1);

    client->focus_client(named("instance"), std::nullopt);
    EXPECT_EQ(focused(), "instance_b");

    switcher.unregister_device_client(named("instance_b"));
    focus("settings");
    EXPECT_EQ(model->active_instance_client(), named("instance_a"));
    switcher.unregister_device_client(named("instance_a"));
    EXPECT_EQ(model->active_instance_client(), std::nullopt);
    vq::testing::log_capture log;
    client->focus_client(named("instance"), std::nullopt);
    EXPECT_EQ(focused(), "settings");
    EXPECT_TRUE(log.contains("error: global_state_client::focus_client: no instance client available"));
}

TEST_F(GlobalStateClient, BrowserAndPluginAskTheInstanceForItsPage)
{
    const auto a = add_instance("instance_a");
    focus("instance_a");
    // Focused instance: left to the instance itself.
    EXPECT_FALSE(client->handle_client_action(press<ca::button_browser>()));
    focus("settings");
    EXPECT_TRUE(client->handle_client_action(press<ca::button_browser>()));
    EXPECT_EQ(focused(), "instance_a");
    EXPECT_EQ(a->pages, std::vector<std::string>{"browser"});

    focus("settings");
    a->has_browser = false;
    vq::testing::log_capture log;
    EXPECT_FALSE(client->handle_client_action(press<ca::button_browser>()));
    EXPECT_EQ(focused(), "settings");
    EXPECT_TRUE(client->handle_client_action(press<ca::button_plugin>()));
    EXPECT_EQ(focused(), "instance_a");
    EXPECT_EQ(a->pages, (std::vector<std::string>{"browser", "parameter"}));
}

TEST_F(GlobalStateClient, ShiftReachesTheActiveInstanceWhileAnotherClientIsFocused)
{
    const auto a = add_instance("instance_a");
    focus("instance_a");
    focus("settings");
    EXPECT_FALSE(client->handle_client_action(press<ca::button_shift>()));
    ASSERT_EQ(a->actions.size(), 1U);
    EXPECT_FALSE(a->actions.front().focused);
}

TEST_F(GlobalStateClient, WithADawTheMappedInstanceIsFocusedOrNothing)
{
    const auto a = add_instance("instance_a");
    const auto b = add_instance("instance_b");
    focus("instance_b");
    focus("settings");
    model->set_genericdaw_available(true);
    vq::testing::log_capture log;
    client->focus_client(named("instance"), std::nullopt);
    EXPECT_EQ(focused(), "settings");
    EXPECT_TRUE(log.contains("trace: global_state_client::focus_client: no focused daw instance"));

    model->map_dawcontrol_plugin_to_odr_client(named("instance_a"), "plugin-a");
    model->set_daw_focused_plugin("plugin-a");
    client->focus_client(named("instance"), std::nullopt);
    EXPECT_EQ(focused(), "instance_a");

    // No instance for the DAW: the Plug-in button enters the DAW's parameter mapping.
    model->set_daw_focused_plugin(std::nullopt);
    focus("settings");
    daw->pages.clear();
    EXPECT_TRUE(client->request_instance_focus(std::nullopt));
    EXPECT_EQ(daw->pages, std::vector{dawcontrol_page::parameters});
    EXPECT_EQ(focused(), "settings");

    EXPECT_TRUE(client->handle_client_action(press<ca::button_daw>()));
    EXPECT_EQ(focused(), "genericdaw");
}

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

    client->set_plugin_identifier(named("instance_a"), "plugin-a");
    EXPECT_EQ(focused(), "instance_a");
    EXPECT_EQ(chain->get_data().focused_client, vq::symbol("instance_a"));
    EXPECT_EQ(model->unmapped_daw_focus(), std::nullopt);
    EXPECT_EQ(model->active_instance_client(), named("instance_a"));

    // Dropping the mappings never follows again.
    focus("settings");
    client->set_plugin_identifier(named("instance_a"), std::nullopt);
    EXPECT_EQ(focused(), "settings");
    EXPECT_TRUE(model->plugin_mappings().empty());

    // The DAW shows a plug-in page: only "genericdaw" with following on moves.
    chain->data().focused_plugin = true;
    model->set_follow_daw_plugin(true);
    focus("genericdaw");
    EXPECT_TRUE(client->follow_genericdaw_focus("plugin-b"));
    EXPECT_EQ(focused(), "genericdaw");
    model->map_dawcontrol_plugin_to_odr_client(named("instance_a"), "plugin-b");
    EXPECT_TRUE(client->follow_genericdaw_focus("plugin-b"));
    EXPECT_EQ(focused(), "instance_a");
}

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
    a->takes_unfocused = false;
    EXPECT_FALSE(client->handle_client_action(press<ca::button_stop>()));
    EXPECT_FALSE(client->handle_client_action(press<ca::button_redo>()));
    EXPECT_EQ(a->unfocused.size(), 2U);

    model->set_genericdaw_available(true);
    EXPECT_TRUE(client->handle_client_action(press<ca::button_rec>()));
    EXPECT_TRUE(client->handle_client_action(press<ca::button_quantize>()));
    EXPECT_EQ(daw->unfocused, (std::vector{press<ca::button_rec>(), press<ca::button_quantize>()}));
    EXPECT_EQ(a->unfocused.size(), 2U);
}

TEST_F(GlobalStateClient, TempoGoesToTheDawOrTheActiveInstance)
{
    const auto a = add_instance("instance_a");
    focus("instance_a");
    EXPECT_TRUE(client->handle_device_action(actions::device_actions::set_tempo{100.0F}));
    model->set_genericdaw_available(true);
    EXPECT_TRUE(client->handle_device_action(actions::device_actions::set_tempo{120.0F}));
    EXPECT_EQ(a->tempos, std::vector{100.0F});
    EXPECT_EQ(daw->tempos, std::vector{120.0F});
    EXPECT_FALSE(client->handle_device_action(actions::device_actions::set_page{vq::symbol("mixer")}));
}

}  // namespace
}  // namespace vq::odr::renderer::pmx
