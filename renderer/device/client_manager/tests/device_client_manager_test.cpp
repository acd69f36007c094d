#include "device/client_manager/device_client_manager.hpp"
#include "app/parser/testing/null_parser_renderer_mediator.hpp"
#include "app/threads/event_thread.hpp"
#include "device/client_manager/testing/recording_firmware_controller.hpp"
#include "display/observers/testing/recording_display_controller.hpp"
#include "device/data_tracking/testing/recording_event_sender.hpp"
#include "device/data_tracking/testing/test_dispatcher.hpp"
#include "device/client_manager/testing/recording_midi_client.hpp"
#include "device/focus/testing/recording_client.hpp"

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "vqcore/board_root.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace vq::odr::renderer {
namespace {

using testing::recording_client;
using testing::recording_device_communicator;
using testing::recording_event_sender;
using testing::recording_midi_client;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the manager logs, without the focus switcher's trace and the global
// state client's focus line.
std::vector<std::string> messages(const vq::testing::log_capture& log)
{
    std::vector<std::string> kept;
    for (auto& line : log.lines()) {
        if (!line.starts_with("trace: ") && !line.starts_with("info: global_state_client::focus_client: ")) {
            kept.push_back(std::move(line));
        }
    }
    return kept;
}

// A recording parser mediator: the focus and the active instance the agent
// hears of.
class focus_mediator final : public testing::null_parser_renderer_mediator {
public:
    void setFocus(client_odr_client_name client) override { focus.push_back(client); }
    void setActiveInstanceClient(std::optional<client_odr_client_name> client) override { active.push_back(client); }

    std::vector<client_odr_client_name> focus;
    std::vector<std::optional<client_odr_client_name>> active;
};

class ClientManager : public os::testing::board_test {
protected:
    ClientManager() { this_thread_is_event = true; }
    ~ClientManager() override { this_thread_is_event = false; }

    std::shared_ptr<recording_device_communicator> device = std::make_shared<recording_device_communicator>();
    std::shared_ptr<focus_mediator> parser = std::make_shared<focus_mediator>();
    std::shared_ptr<testing::recording_display_controller> display =
        std::make_shared<testing::recording_display_controller>();
    std::shared_ptr<testing::recording_firmware_controller> firmware =
        std::make_shared<testing::recording_firmware_controller>();
    std::shared_ptr<accessibility_hub> accessibility =
        std::make_shared<accessibility_hub>([](const protocol::accessibility_event&) {});
    std::shared_ptr<odr::pmx::settings::settings_model> settings =
        std::make_shared<odr::pmx::settings::settings_model>(odr::pmx::settings::make_default_settings_model_data());
    std::shared_ptr<recording_event_sender> sender = std::make_shared<recording_event_sender>();
    DeviceClientManager manager{device, settings,
                                {std::make_shared<testing::test_dispatcher>(),
                                 [](std::function<void()> job) { job(); }, sender,
                                 os::board_path("/vq/datatracking/")},
                                {parser, display, firmware, accessibility,
                                 std::make_shared<models::global_play_assist_model>(
                                     std::make_shared<models::fluxplay_engine_model>())}};
};

TEST_F(ClientManager, TheDeviceHandsItsActionsToTheFocusSwitcherAndLearnsEveryHostChange)
{
    vq::testing::log_capture log;
    auto client = std::make_shared<recording_client>("standalone_midi");
    manager.focusSwitcher().register_device_client(client);
    device->deliver(client_actions::button_play{true});
    EXPECT_THAT(client->actions, ElementsAre(recording_client::received{client_actions::button_play{true}, false}));

    manager.handleHostConnectionChanged(true);
    manager.handleHostConnectionChanged(true);
    manager.handleHostConnectionChanged(false);
    // A handshake without a host marks the host first.
    manager.handleAgentConnectionChanged(true);
    EXPECT_THAT(device->host_connected, ElementsAre(true, false, true));
    EXPECT_TRUE(log.contains("warning: handshake received, but host not connected. calling "
                             "handleHostConnectionChanged manually"));
}

TEST_F(ClientManager, AFailingInstanceUpdateIsLoggedAndTheNextOneRuns)
{
    vq::testing::log_capture log;
    const client_odr_client_name synth{vq::symbol("synth")};
    manager.addInstanceClient(synth, {});
    manager.updateInstanceClient(synth, [](pmx::instance_client&) { throw std::runtime_error("bad state"); });
    manager.updateInstanceClient(synth, [](pmx::instance_client&) { throw 7; });
    int runs = 0;
    manager.updateInstanceClient(synth, [&runs](pmx::instance_client&) { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_THAT(messages(log), ElementsAre("error: updateInstanceClient: update of synth failed: bad state",
                                         "error: updateInstanceClient: update of synth failed"));
}

TEST_F(ClientManager, TheGlobalStateClientFiltersAndTheFocusReachesTheKeyLightsCoprocessorAgentAndScreen)
{
    // A manager whose settings and tempo pages have joined.
    auto pages = std::make_shared<recording_device_communicator>();
    DeviceClientManager::on_device_clients onDevice;
    onDevice.settings = std::make_shared<recording_client>("settings");
    onDevice.tempo = std::make_shared<recording_client>("tempo_config");
    DeviceClientManager withPages{pages, settings,
                                  {std::make_shared<testing::test_dispatcher>(),
                                   [](std::function<void()> job) { job(); }, sender, os::board_path("/vq/pages/")},
                                  {parser, display, firmware, accessibility,
                                   std::make_shared<models::global_play_assist_model>(
                                       std::make_shared<models::fluxplay_engine_model>())},
                                  onDevice};
    // The global buttons' lights, posted at construction.
    EXPECT_EQ(pages->delegates.delegate->refreshes, 1);
    // Registered before the focus observer: no instances.
    EXPECT_THAT(withPages.globalStateModel().instance_names(), IsEmpty());
    const client_odr_client_name synth{vq::symbol("instance_00")};
    withPages.addInstanceClient(synth, {});
    const auto& instance = *withPages.instanceClients().at(synth);

    pages->deliver(client_actions::button_tempo{true});
    EXPECT_EQ(withPages.focusedClient(), client_odr_client_name(vq::symbol("tempo_config")));
    withPages.focusClient(synth);
    EXPECT_TRUE(instance.keyglow_owner);
    EXPECT_EQ(withPages.keyglowHandler().owner(), synth);
    EXPECT_EQ(firmware->plugin_focus.back(), true);
    EXPECT_EQ(parser->active.back(), synth);
    EXPECT_EQ(parser->focus.back(), synth);

    // A page button of the device takes the key lights back.
    pages->actions.clear();
    pages->deliver(client_actions::button_settings{true});
    EXPECT_EQ(parser->focus.back(), client_odr_client_name(vq::symbol("settings")));
    EXPECT_FALSE(instance.keyglow_owner);
    EXPECT_EQ(firmware->plugin_focus.back(), false);
    ASSERT_FALSE(pages->actions.empty());
    const auto* keyglow = std::get_if<actions::device_actions::set_odr_model>(&pages->actions.back());
    ASSERT_NE(keyglow, nullptr);
    EXPECT_EQ(keyglow->name, vq::symbol("keyglow"));

    pages->deliver(client_actions::button_fixed_velocity{true});
    EXPECT_THAT(firmware->fixed_velocity, ElementsAre(true));
    withPages.handleHostConnectionChanged(true);
    EXPECT_TRUE(display->model.deviceInformation()->isUSBHostConnected());
}

TEST_F(ClientManager, SettingsReachTheCoprocessorByNotification)
{
    settings->notify_brightness_changed();
    settings->notify_aftertouch_configuration_changed();
    EXPECT_THAT(firmware->settings, ElementsAre("display brightness", "led brightness", "aftertouch curve",
                                                "aftertouch sensitivity", "aftertouch threshold", "aftertouch delay"));
    firmware->settings.clear();
    settings->notify_active_midi_template_changed();
    settings->notify_global_led_color_changed();
    EXPECT_THAT(firmware->settings, ElementsAre("template", "led colour"));
    // A whole record, and a notification without a row of its own, send everything.
    for (const auto notify : {&odr::pmx::settings::settings_model::notify_model_changed,
                              &odr::pmx::settings::settings_model::notify_usb_midi_2_changed}) {
        firmware->settings.clear();
        ((*settings).*notify)();
        EXPECT_THAT(firmware->settings,
                    ElementsAre("template", "display brightness", "led brightness", "velocity curve", "led colour",
                                "key glow", "aftertouch mode", "aftertouch curve", "aftertouch sensitivity",
                                "aftertouch threshold", "aftertouch delay", "output port"));
    }
}

TEST_F(ClientManager, ADestroyedManagerLeavesNoObserverBehind)
{
    auto otherDevice = std::make_shared<recording_device_communicator>();
    const auto model = otherDevice->delegates.model;
    auto otherFirmware = std::make_shared<testing::recording_firmware_controller>();
    auto otherHub = std::make_shared<accessibility_hub>([](const protocol::accessibility_event&) {});
    {
        DeviceClientManager other{otherDevice, settings,
                                  {std::make_shared<testing::test_dispatcher>(),
                                   [](std::function<void()> job) { job(); }, sender,
                                   os::board_path("/vq/other/")},
                                  {parser, display, otherFirmware, otherHub,
                                   std::make_shared<models::global_play_assist_model>(
                                       std::make_shared<models::fluxplay_engine_model>())}};
        model->set_fixed_velocity_override(true);
        EXPECT_THAT(otherFirmware->fixed_velocity, ElementsAre(true));
    }
    model->set_fixed_velocity_override(false);
    EXPECT_THAT(otherFirmware->fixed_velocity, ElementsAre(true));
    otherFirmware->settings.clear();
    // The settings no longer reach its accessibility observer either.
    settings->data().accessibility_enabled = true;
    settings->notify_model_changed();
    EXPECT_FALSE(otherHub->is_enabled());
    EXPECT_THAT(otherFirmware->settings, IsEmpty());
}

client_odr_client_name name(std::string_view text)
{
    return client_odr_client_name(vq::symbol(text));
}

// Two on-device clients registered as the manager registers them, then the
// agent's instances.
class ClientManagerInstances : public ClientManager {
protected:
    ClientManagerInstances()
    {
        manager.focusSwitcher().register_device_client(genericdaw);
        manager.focusSwitcher().register_device_client(standalone);
        genericdaw->acquires = false;
    }

    void addInstances(std::initializer_list<std::string_view> names)
    {
        for (const auto instance : names) {
            manager.addInstanceClient(name(instance), {});
        }
    }
    void focus(std::string_view client) { manager.focusClient(name(client)); }
    std::optional<client_odr_client_name> focused() const { return manager.focusedClient(); }

    std::shared_ptr<recording_client> genericdaw = std::make_shared<recording_client>("genericdaw");
    std::shared_ptr<recording_client> standalone = std::make_shared<recording_client>("standalone_midi");
};

TEST_F(ClientManagerInstances, AnInstanceAddedTwiceKeepsTheFirstAndGetsNoFocus)
{
    vq::testing::log_capture log;
    manager.addInstanceClient(name("instance_00"), {"Synth", "1.0", instance_type::vst3});
    manager.addInstanceClient(name("instance_00"), {"Drums", "2.0", instance_type::audio_unit});
    // An on-device client's name is taken as well.
    manager.addInstanceClient(name("standalone_midi"), {});

    ASSERT_EQ(manager.instanceClients().size(), 1U);
    EXPECT_EQ(manager.instanceClients().at(name("instance_00"))->info.name, "Synth");
    EXPECT_EQ(manager.focusSwitcher().find_client(name("instance_00")), manager.instanceClients().at(name("instance_00")));
    EXPECT_EQ(focused(), std::nullopt);
    EXPECT_THAT(messages(log), ElementsAre("error: DeviceClientManager: instance already present instance_00",
                                         "error: DeviceClientManager: instance already present standalone_midi"));
}

TEST_F(ClientManagerInstances, RemovingTheFocusedInstanceFocusesTheLastActiveClientAndAnUnfocusedOneKeepsTheFocus)
{
    vq::testing::log_capture log;
    addInstances({"instance_00", "instance_01", "instance_02"});
    focus("instance_00");
    focus("instance_01");
    focus("instance_02");

    manager.removeInstanceClient(name("instance_00"));
    EXPECT_EQ(focused(), name("instance_02"));
    manager.removeInstanceClient(name("instance_02"));
    EXPECT_EQ(focused(), name("instance_01"));
    manager.removeInstanceClient(name("instance_02"));
    EXPECT_EQ(manager.focusSwitcher().find_client(name("instance_02")), nullptr);
    EXPECT_THAT(manager.instanceClients(), ElementsAre(::testing::Key(name("instance_01"))));
    EXPECT_THAT(messages(log),
                ElementsAre("info: DeviceClientManager::focusClient: instance_00",
                            "info: DeviceClientManager::focusClient: instance_01",
                            "info: DeviceClientManager::focusClient: instance_02",
                            "warning: DeviceClientManager::removeInstanceClient: client not registered (instance_02)"));
}

TEST_F(ClientManagerInstances, UpdatesReachOnlyRegisteredInstances)
{
    vq::testing::log_capture log;
    int runs = 0;
    const auto count = [&runs](pmx::instance_client&) { ++runs; };
    manager.updateInstanceClient(name("instance_07"), count);
    manager.updateInstanceClient(name("standalone_midi"), count);
    EXPECT_EQ(runs, 0);
    EXPECT_THAT(messages(log), ElementsAre("error: updateInstanceClient: not registered (instance_07)",
                                         "error: updateInstanceClient: client not an instance client "
                                         "(standalone_midi)"));

    // A job that removes its own client still runs on a live one.
    addInstances({"instance_00"});
    manager.updateInstanceClient(name("instance_00"), [this, &runs](pmx::instance_client& client) {
        manager.removeInstanceClient(client.name());
        client.info.name = "gone";
        ++runs;
    });
    EXPECT_EQ(runs, 1);
}

TEST_F(ClientManagerInstances, TheAgentsReleaseFocusesTheLeastRecentlyActiveOtherInstance)
{
    addInstances({"instance_00", "instance_01", "instance_02"});
    focus("instance_01");
    focus("instance_02");
    focus("instance_00");

    // Only the focused client gives the focus back.
    manager.releaseClientFocus(name("instance_01"));
    EXPECT_EQ(focused(), name("instance_00"));

    // The activity list runs instance_01, instance_02 from the front: the
    // less recently active one is taken.
    manager.releaseClientFocus(name("instance_00"));
    EXPECT_EQ(focused(), name("instance_01"));
}

TEST_F(ClientManagerInstances, WithoutAnotherInstanceTheReleaseFallsBackToTheDawOrStandaloneClient)
{
    addInstances({"instance_00"});
    for (const bool dawConnected : {false, true}) {
        SCOPED_TRACE(dawConnected);
        genericdaw->acquires = dawConnected;
        focus("instance_00");
        manager.releaseClientFocus(name("instance_00"));
        EXPECT_EQ(focused(), dawConnected ? name("genericdaw") : name("standalone_midi"));
    }

    // With neither registered the focus stays where it is.
    manager.focusSwitcher().unregister_device_client(genericdaw);
    manager.focusSwitcher().unregister_device_client(standalone);
    focus("instance_00");
    manager.releaseClientFocus(name("instance_00"));
    EXPECT_EQ(focused(), name("instance_00"));
}

TEST_F(ClientManagerInstances, ANotificationIsKeptForTheFocusedClientOrTheOneBehindTheNotificationPage)
{
    vq::testing::log_capture log;
    const auto notice = [](const char* title) {
        models::client_notification made;
        made.notification.title = title;
        return made;
    };
    const auto notifications = std::make_shared<recording_client>("notification");
    manager.focusSwitcher().register_device_client(notifications);
    addInstances({"instance_00", "instance_01"});
    focus("instance_00");
    manager.showClientNotification(name("instance_00"), notice("focused"));
    manager.showClientNotification(name("instance_01"), notice("unfocused"));
    manager.focusSwitcher().focus_device_client(notifications, std::nullopt, true);
    manager.showClientNotification(name("instance_00"), notice("behind the page"));
    manager.showClientNotification(name("instance_01"), notice("not behind the page"));

    const auto titles = [this](std::string_view instance) {
        std::vector<std::string> kept;
        for (const auto& notification : manager.instanceClients().at(name(instance))->notifications) {
            kept.push_back(notification.notification.title);
        }
        return kept;
    };
    EXPECT_THAT(titles("instance_00"), ElementsAre("focused", "behind the page"));
    EXPECT_THAT(titles("instance_01"), IsEmpty());
    EXPECT_TRUE(log.contains("info: instance_01 client notification: 'unfocused' ignored since client not focused"));
    EXPECT_TRUE(
        log.contains("info: instance_01 client notification: 'not behind the page' ignored since client not focused"));
}

TEST_F(ClientManagerInstances, AHandshakeWithoutHostBroadcastsTwiceAndEveryConnectionChangeRemovesTheInstances)
{
    vq::testing::log_capture log;
    addInstances({"instance_00", "instance_01"});
    focus("instance_01");
    using state = client_actions::focus_events_device_connection_state;
    const auto broadcasts = [](const recording_client& client) {
        std::vector<state> seen;
        for (const auto& received : client.actions) {
            if (const auto* change = std::get_if<state>(&received.action)) {
                seen.push_back(*change);
            }
        }
        return seen;
    };

    manager.handleAgentConnectionChanged(true);
    EXPECT_THAT(manager.instanceClients(), IsEmpty());
    // Nobody holds the focus: without a DAW it goes to the standalone MIDI client.
    EXPECT_EQ(focused(), name("standalone_midi"));
    EXPECT_THAT(broadcasts(*genericdaw), ElementsAre(state{true, false}, state{true, true}));
    EXPECT_THAT(broadcasts(*standalone), ElementsAre(state{true, false}, state{true, true}));
    EXPECT_TRUE(log.contains("warning: handshake received, but host not connected. calling "
                             "handleHostConnectionChanged manually"));

    addInstances({"instance_02"});
    focus("instance_02");
    manager.handleAgentConnectionChanged(false);
    EXPECT_THAT(manager.instanceClients(), IsEmpty());
    EXPECT_EQ(focused(), name("standalone_midi"));
    EXPECT_THAT(broadcasts(*genericdaw), ElementsAre(state{true, false}, state{true, true}, state{true, false}));
}

TEST_F(ClientManagerInstances, ALostHostMovesTheDawFocusToTheStandaloneClient)
{
    manager.handleHostConnectionChanged(true);
    genericdaw->acquires = true;
    manager.focusSwitcher().focus_device_client(genericdaw, std::nullopt, true);
    addInstances({"instance_00"});

    manager.handleHostConnectionChanged(false);
    EXPECT_EQ(focused(), name("standalone_midi"));
    EXPECT_THAT(manager.instanceClients(), IsEmpty());
    EXPECT_EQ(manager.focusSwitcher().find_client(name("instance_00")), nullptr);
    EXPECT_THAT(device->host_connected, ElementsAre(true, false));
}

class ClientManagerMidi : public ClientManager {
protected:
    ClientManagerMidi()
    {
        for (const auto& client : {genericdaw, mcu, standalone}) {
            manager.focusSwitcher().register_device_client(client);
        }
    }

    // Who received the packet: "daw", "mcu", "standalone" in that order.
    std::vector<std::string> receivers(std::uint32_t word)
    {
        for (const auto& client : {genericdaw, mcu, standalone}) {
            client->packets.clear();
        }
        manager.handleMidiEvent(midi::universal_packet{{word, 0, 0, 0}});
        std::vector<std::string> found;
        for (const auto& [client, label] : {std::pair{genericdaw, "daw"}, {mcu, "mcu"}, {standalone, "standalone"}}) {
            if (client->packets == std::vector{word}) {
                found.emplace_back(label);
            }
        }
        return found;
    }

    std::shared_ptr<recording_midi_client> genericdaw = std::make_shared<recording_midi_client>("genericdaw");
    std::shared_ptr<recording_midi_client> mcu = std::make_shared<recording_midi_client>("mackiecontrol");
    std::shared_ptr<recording_midi_client> standalone = std::make_shared<recording_midi_client>("standalone_midi");
};

TEST_F(ClientManagerMidi, PacketsGoByMessageTypeStatusAndGroup)
{
    using list = std::vector<std::string>;
    const struct {
        std::uint32_t word;
        list without_daw;
        list with_daw;
    } cases[] = {
        {0x20903C64, {"standalone"}, {"standalone"}},  // note on, group 0
        {0x21903C64, {"daw", "mcu"}, {"daw"}},          // group 1: DAW first, then Mackie Control
        {0x22B00740, {"standalone"}, {"standalone"}},
        {0x23903C64, {}, {}},                           // group 3
        {0x24903C64, {"standalone"}, {"standalone"}},
        {0x25903C64, {}, {}},
        {0x2F903C64, {}, {}},
        {0x21F80000, {}, {}},  // a type-2 packet with a system status
        {0x21703C64, {}, {}},
        {0x11F80000, {"daw", "mcu"}, {"daw"}},  // clock
        {0x10F10000, {"standalone"}, {"standalone"}},
        {0x10FF0000, {"standalone"}, {"standalone"}},
        {0x11F50000, {}, {}},
        {0x10F40000, {}, {}},
        {0x10F70000, {}, {}},
        {0x10F90000, {}, {}},
        {0x10FD0000, {}, {}},
        {0x10F00000, {}, {}},  // below the accepted range
        {0x10800000, {}, {}},
        {0x30160000, {}, {}},  // seven-bit system exclusive
        {0x41903C00, {}, {}},  // MIDI 2.0 channel voice
        {0x01000000, {}, {}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << entry.word);
        genericdaw->acquires = false;
        EXPECT_EQ(receivers(entry.word), entry.without_daw);
        genericdaw->acquires = true;
        EXPECT_EQ(receivers(entry.word), entry.with_daw);
    }
}

TEST_F(ClientManagerMidi, SystemExclusiveOfGroupOneGoesToTheDawControlClientAndMissingClientsDropTheRest)
{
    const midi::sysex7 message{0x00002109, {1, 2, 3}};
    manager.handleSysex7(0, message);
    manager.handleSysex7(2, message);
    manager.handleSysex7(1, message);
    EXPECT_THAT(genericdaw->sysex, ElementsAre(message));

    // Without the DAW control client group 1 still reaches Mackie Control.
    manager.focusSwitcher().unregister_device_client(genericdaw);
    manager.focusSwitcher().unregister_device_client(standalone);
    EXPECT_THAT(receivers(0x21903C64), ElementsAre("mcu"));
    EXPECT_THAT(receivers(0x20903C64), IsEmpty());
    manager.handleSysex7(1, message);
    EXPECT_THAT(genericdaw->sysex, ElementsAre(message));
}

TEST_F(ClientManager, UsageDataFollowTheSettingAndReachTheAgentWhileOneIsConnected)
{
    // Nothing is tracked until the settings are announced.
    manager.trackDeviceBooted();
    settings->notify_model_changed();
    manager.trackDeviceBooted();
    ASSERT_NE(device->usage_tracker, nullptr);
    device->usage_tracker->record_event("Accessibility Mode", protocol::property_value{std::int64_t{1}});

    manager.handleAgentConnectionChanged(true);
    EXPECT_THAT(sender->summary(), ElementsAre("Device connected", "on", "[2]"));
    const auto& stored = std::get<recording_event_sender::batch>(sender->calls[2]);
    EXPECT_EQ(stored[0].name, "Device Booted");
    EXPECT_EQ(stored[1].name, "Accessibility Mode");

    // The focus switcher's focus changes.
    auto client = std::make_shared<recording_client>("tempo_config");
    manager.focusSwitcher().register_device_client(client);
    manager.focusSwitcher().focus_device_client(client, std::nullopt, true);
    EXPECT_EQ(sender->summary().back(), "Focus Changed");

    // Goodbye, then the host goes: events land in files again.
    sender->calls.clear();
    manager.handleAgentConnectionChanged(false);
    manager.trackDeviceBooted();
    manager.handleHostConnectionChanged(false);
    EXPECT_THAT(sender->calls, IsEmpty());
    EXPECT_EQ(detail::event_persister::list_tmp_files(os::board_path("/vq/datatracking/")).size(), 2U);

    auto& data = settings->data();
    data.usage_data_tracking_enabled = false;
    settings->notify_usage_data_tracking_changed();
    EXPECT_FALSE(manager.dataTrackingHub().active());
    manager.focusSwitcher().unregister_device_client(client);
}

}  // namespace
}  // namespace vq::odr::renderer
