/*
 * Runs a real client manager between recording doubles and checks where focus, packets, settings
 * and notifications end up. The base fixture builds one manager on an event loop that does not run
 * by itself: direct calls act at once, while posted jobs wait until a test calls runPosted. Tests
 * enter through the device double, the manager's methods or a settings notification, and read the
 * result from the doubles' vectors. Two derived fixtures add helpers for instances and, with a
 * second manager of its own, for MIDI routing.
 */
#include "device/client_manager/device_client_manager.hpp"

#include "app/core/event_thread.hpp"
#include "app/core/testing/null_parser_renderer_mediator.hpp"
#include "app/io/io_mediator.hpp"
#include "app/io/testing/inline_io_mediator_client.hpp"
#include "device/client_manager/testing/recording_firmware_controller.hpp"
#include "device/client_manager/testing/recording_midi_client.hpp"
#include "device/client_manager/testing/recording_on_device_clients.hpp"
#include "device/focus/testing/recording_client.hpp"
#include "device/global_state/client_names.hpp"
#include "display/observers/testing/recording_display_controller.hpp"
#include "settings/tests/settings_file_fixture.hpp"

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
using testing::recording_midi_client;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the manager logs, without the focus switcher's trace, the debug lines
// and the global state client's focus line.
std::vector<std::string> messages(const vq::testing::log_capture& log)
{
    // Tests compare the whole remaining list, so any further info, warning or error line logged
    // during such a test makes it fail.
    std::vector<std::string> kept;
    for (auto& line : log.lines()) {
        if (!line.starts_with("trace: ") && !line.starts_with("debug: ") &&
            !line.starts_with("info: global_state_client::focus_client: ")) {
            kept.push_back(std::move(line));
        }
    }
    return kept;
}

// Declared ahead of its definition further down because tests before that point already use it.
client_odr_client_name name(std::string_view text);

// A recording parser mediator: the focus and the active instance the agent
// hears of.
class focus_mediator final : public testing::null_parser_renderer_mediator {
public:
    void setFocus(client_odr_client_name client) override { focus.push_back(client); }
    void setActiveInstanceClient(std::optional<client_odr_client_name> client) override { active.push_back(client); }
    // Stays true even after a test reports the agent gone; connection changes are signalled
    // through the manager's handler instead.
    bool agentPresent() const override { return true; }
    void sendDataTrackingEvent(protocol::data_tracking_event event) override { usage.push_back(event.name); }
    // Goes into the same list as the event names, so the position of the switch among the events
    // can be checked.
    void setDataTrackingActive(bool active) override { usage.emplace_back(active ? "on" : "off"); }

    std::vector<client_odr_client_name> focus;
    std::vector<std::optional<client_odr_client_name>> active;
    // The usage events' names and the tracking flag as "on" and "off".
    std::vector<std::string> usage;
};

// Hears of every change of the engine settings' MIDI configuration.
class midi_configuration_recorder final : public models::fluxplay_engine_model::observer {
public:
    // Left empty on purpose for the count: a general model change must not be mistaken for one of
    // the MIDI configuration.
    void model_changed(const models::fluxplay_engine_model_data& /*data*/) override {}
    void midi_configuration_changed(const models::fluxplay_engine_model_data& data) override
    {
        experimental.push_back(data.midi_configuration.experimental_features_enabled);
    }

    std::vector<bool> experimental;
};

class ClientManager : public os::testing::board_test {
protected:
    // The test's own thread plays the Event thread. The flag is cleared at the end so that it does
    // not carry over into the next test.
    ClientManager() { this_thread_is_event = true; }
    ~ClientManager() override { this_thread_is_event = false; }

    // The DAW control, standalone MIDI, settings, MIDI templates, tempo and
    // play-assist pages, whose delegates the test factory does not make, are
    // doubles unless given.
    std::unique_ptr<DeviceClientManager> make(std::shared_ptr<recording_device_communicator> on,
                                              std::shared_ptr<DeviceSettings> with,
                                              DeviceClientManager::on_device_clients given = {})
    {
        // Assigning one shared pointer fills the whole slot, whose client member tells whether it
        // is taken. The mcu slot gets no default, so a manager has a Mackie Control client only
        // when a test gives one.
        if (!given.dawcontrol.client) {
            given.dawcontrol = std::make_shared<testing::recording_dawcontrol_client>();
        }
        if (!given.standaloneMidi.client) {
            given.standaloneMidi = std::make_shared<recording_midi_client>("standalone_midi");
        }
        if (!given.settings) {
            given.settings = std::make_shared<recording_client>("settings");
        }
        if (!given.midiTemplates) {
            given.midiTemplates = std::make_shared<testing::recording_midi_templates_client>();
        }
        if (!given.tempo) {
            given.tempo = std::make_shared<recording_client>("tempo_config");
        }
        if (!given.playAssist) {
            given.playAssist = std::make_shared<recording_client>("play_assist");
        }
        // The event loop, parser, display, firmware and hub are the fixture's, so a second manager
        // made here writes into the same recorders as the first. The device and the settings are
        // the caller's, and the plug-in chain comes from that device.
        return std::make_unique<DeviceClientManager>(eventLoop, on, parser, display, io, std::move(with),
                                                     on->delegates.chain, firmware, accessibility, engineController,
                                                     given);
    }
    // The fixture's manager with its DAW control and standalone MIDI doubles.
    DeviceClientManager::on_device_clients doubles() const
    {
        DeviceClientManager::on_device_clients given;
        given.dawcontrol = genericdaw;
        given.standaloneMidi = standalone;
        return given;
    }
    // Runs the jobs posted to the Event thread.
    void runPosted()
    {
        // Once poll has run out of work the loop counts as stopped, and a later poll would return
        // at once without running anything. The restart makes repeated calls work.
        eventLoop.restart();
        eventLoop.poll();
    }

    boost::asio::io_context eventLoop;
    std::shared_ptr<recording_device_communicator> device = std::make_shared<recording_device_communicator>();
    std::shared_ptr<focus_mediator> parser = std::make_shared<focus_mediator>();
    std::shared_ptr<testing::recording_display_controller> display =
        std::make_shared<testing::recording_display_controller>();
    std::shared_ptr<IOMediator> io =
        std::make_shared<IOMediator>(eventLoop, std::make_shared<testing::inline_io_mediator_client>());
    std::shared_ptr<testing::recording_firmware_controller> firmware =
        std::make_shared<testing::recording_firmware_controller>();
    // Accessibility events are dropped; the tests look at whether the hub is enabled.
    std::shared_ptr<accessibility_hub> accessibility =
        std::make_shared<accessibility_hub>([](const protocol::accessibility_event&) {});
    std::shared_ptr<DeviceSettings> deviceSettings =
        std::make_shared<DeviceSettings>(std::make_unique<testing::factory_device_settings>());
    std::shared_ptr<odr::pmx::settings::settings_model> settings = deviceSettings->settings_model();
    std::shared_ptr<models::fluxplay_engine_model> engines = deviceSettings->fluxplay_engine_model();
    std::shared_ptr<embedded_midi_engine_controller> engineController =
        std::make_shared<embedded_midi_engine_controller>();
    std::shared_ptr<testing::recording_dawcontrol_client> genericdaw =
        std::make_shared<testing::recording_dawcontrol_client>();
    std::shared_ptr<recording_midi_client> standalone = std::make_shared<recording_midi_client>("standalone_midi");
    // Has to follow everything above: its initialiser reads those members, which are initialised
    // in declaration order. Destruction runs the other way round, so the manager goes before the
    // objects it was given.
    std::unique_ptr<DeviceClientManager> made = make(device, deviceSettings, doubles());
    // Dangles once a test resets the pointer above; such a test must not use it afterwards.
    DeviceClientManager& manager = *made;
};

TEST_F(ClientManager, TheDeviceHandsItsActionsToTheFocusSwitcherAndLearnsEveryHostChange)
{
    vq::testing::log_capture log;
    // No client holds the focus yet. The button still reaches the standalone MIDI client, marked
    // as not focused.
    device->deliver(client_actions::display_button{true, 3});
    EXPECT_THAT(standalone->actions,
                ElementsAre(recording_client::received{client_actions::display_button{true, 3}, false}));

    // Four calls give three reports: the second true changes nothing and is dropped, the false is
    // passed on, and the last true comes from the handshake, which finds no host.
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
    // The two failing updates take different paths: an exception with a text has it appended to
    // the log line, while a thrown number has none to offer and leaves the line without a reason.
    manager.updateInstanceClient(synth, [](pmx::instance_client&) { throw std::runtime_error("bad state"); });
    manager.updateInstanceClient(synth, [](pmx::instance_client&) { throw 7; });
    int runs = 0;
    // The update runs before the call returns, so the count can be checked without running posted
    // jobs and the captured local is still alive.
    manager.updateInstanceClient(synth, [&runs](pmx::instance_client&) { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_THAT(messages(log), ElementsAre("error: updateInstanceClient: update of synth failed: bad state",
                                         "error: updateInstanceClient: update of synth failed"));
}

TEST_F(ClientManager, TheGlobalStateClientFiltersAndTheFocusReachesTheKeyLightsCoprocessorAgentAndScreen)
{
    // A manager whose settings and tempo pages are doubles.
    auto pages = std::make_shared<recording_device_communicator>();
    DeviceClientManager::on_device_clients onDevice;
    onDevice.settings = std::make_shared<recording_client>("settings");
    onDevice.tempo = std::make_shared<recording_client>("tempo_config");
    // Has settings of its own, so changes to them don't involve the fixture's manager. The slots
    // left open are filled by make.
    const auto made = make(pages, std::make_shared<DeviceSettings>(std::make_unique<testing::factory_device_settings>()),
                           onDevice);
    DeviceClientManager& withPages = *made;
    // Also runs the jobs of the fixture's manager, which shares the loop. The count that follows
    // is read from this manager's own device and is not affected.
    runPosted();
    // The global buttons' lights, posted at construction.
    EXPECT_EQ(pages->delegates.delegate->refreshes, 1);
    // Registered before the focus observer: no instances.
    EXPECT_THAT(withPages.globalStateModel().instance_names(), IsEmpty());
    const client_odr_client_name synth{vq::symbol("instance_00")};
    withPages.addInstanceClient(synth, {});
    // Refers to the client itself and not to the map entry. It stays valid because nothing in this
    // test removes the instance.
    const auto& instance = *withPages.instanceClients().at(synth);

    // No client is focused at this point, yet the button opens its page: the global state client
    // sees device actions ahead of the focused client.
    pages->deliver(client_actions::button_tempo{true});
    EXPECT_EQ(withPages.focusedClient(), client_odr_client_name(vq::symbol("tempo_config")));
    withPages.focusClient(synth);
    EXPECT_TRUE(instance.keyglow_owner);
    EXPECT_EQ(withPages.keyglowHandler().owner(), synth);
    // Just the last entry is compared here and below, since earlier focus steps may have left
    // entries of their own.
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
    // Yields null when the last action is of another kind, hence the assertion before the name is
    // read. The list was cleared before the button press, so the action found belongs to that
    // press.
    const auto* keyglow = std::get_if<actions::device_actions::set_odr_model>(&pages->actions.back());
    ASSERT_NE(keyglow, nullptr);
    EXPECT_EQ(keyglow->name, vq::symbol("keyglow"));

    // The press alone switches the flag from its initial off to on; no release is delivered.
    pages->deliver(client_actions::button_fixed_velocity{true});
    EXPECT_THAT(firmware->fixed_velocity, ElementsAre(true));
    withPages.handleHostConnectionChanged(true);
    EXPECT_TRUE(display->model.deviceInformation()->isUSBHostConnected());
}

TEST_F(ClientManager, SettingsReachTheCoprocessorByNotification)
{
    // Each of these notifications sends just its own group: the first two names belong to the
    // brightness, the other four to the aftertouch.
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
        // Without clearing, the second pass would find the names of the first in front of its own.
        firmware->settings.clear();
        ((*settings).*notify)();
        // The order counts as well as the set: all twelve names have to come in this sequence,
        // once each. Fixed velocity is absent because it is recorded in a separate list.
        EXPECT_THAT(firmware->settings,
                    ElementsAre("template", "display brightness", "led brightness", "velocity curve", "led colour",
                                "key glow", "aftertouch mode", "aftertouch curve", "aftertouch sensitivity",
                                "aftertouch threshold", "aftertouch delay", "output port"));
    }
}

TEST_F(ClientManager, ADestroyedManagerLeavesNoObserverBehind)
{
    auto otherDevice = std::make_shared<recording_device_communicator>();
    // Held outside the inner block, like the firmware and the hub, so that it can still be changed
    // and read once the manager is gone.
    const auto model = otherDevice->delegates.model;
    auto otherFirmware = std::make_shared<testing::recording_firmware_controller>();
    auto otherHub = std::make_shared<accessibility_hub>([](const protocol::accessibility_event&) {});
    const auto keyboardCells = [this] { return display->model.keyboard()->rowCount(); };
    std::shared_ptr<pmx::joycoder_text_keyboard_model> keyboard;
    // The fixture's manager shares the display and the settings. Removing it first leaves the one
    // below as the sole manager that could react, so the checks can't be met or spoilt by the
    // other.
    made.reset();
    {
        DeviceClientManager::on_device_clients pages;
        pages.dawcontrol = std::make_shared<testing::recording_dawcontrol_client>();
        pages.standaloneMidi = std::make_shared<recording_midi_client>("standalone_midi");
        pages.midiTemplates = std::make_shared<testing::recording_midi_templates_client>();
        pages.settings = std::make_shared<recording_client>("settings");
        pages.tempo = std::make_shared<recording_client>("tempo_config");
        pages.playAssist = std::make_shared<recording_client>("play_assist");
        DeviceClientManager other{eventLoop, otherDevice, parser,        display,  io,
                                  deviceSettings, otherDevice->delegates.chain, otherFirmware, otherHub,
                                  engineController, pages};
        // Shows that the connection exists while the manager lives. Without this step the
        // unchanged list after its end would prove nothing.
        model->set_fixed_velocity_override(true);
        EXPECT_THAT(otherFirmware->fixed_velocity, ElementsAre(true));
        // Moves the focus from cell 0 to cell 1, which the screen's model follows.
        other.joycoderKeyboard()->move_focus_right();
        EXPECT_EQ(display->model.keyboard()->focus(), 1);
        EXPECT_EQ(keyboardCells(), 104);
        // Its keyboard goes with it.
        keyboard = other.joycoderKeyboard();
    }
    // A value different from the last one, so an observer left behind would have added a false to
    // the list.
    model->set_fixed_velocity_override(false);
    EXPECT_THAT(otherFirmware->fixed_velocity, ElementsAre(true));
    otherFirmware->settings.clear();
    // The settings no longer reach its accessibility observer either.
    settings->data().accessibility_enabled = true;
    settings->data().experimental_features_enabled = true;
    // One notification covers both flags set above. The hub must stay disabled and the engine
    // settings must keep their old flag, although the settings now say true for both.
    settings->notify_model_changed();
    EXPECT_FALSE(otherHub->is_enabled());
    EXPECT_THAT(otherFirmware->settings, IsEmpty());
    EXPECT_FALSE(engines->data().midi_configuration.experimental_features_enabled);
    // Nor the engine settings and the pedal ranges the coprocessor.
    engines->data().scale_model.enabled = true;
    // Enabling the scale would turn direct output off if anyone still listened. The list must be
    // empty altogether, so nothing may have been sent during the manager's life either.
    engines->notify_model_changed();
    deviceSettings->pedal_calibration_model()->notify_calibrations_changed();
    EXPECT_THAT(otherFirmware->keybed_direct_output, IsEmpty());
    EXPECT_THAT(otherFirmware->pedal_calibrations, IsEmpty());
    // The pointer keeps the keyboard alive beyond its manager. Its own focus moves on, but the
    // screen must stay at 1, the value from before.
    keyboard->move_focus_right();
    EXPECT_EQ(display->model.keyboard()->focus(), 1);
}

TEST_F(ClientManager, EverySlotIsRegisteredInOrderBeforeTheFocusObserverAndTheLightsAndKeyboardReachTheDevice)
{
    using namespace testing;
    auto filledDevice = std::make_shared<recording_device_communicator>();
    DeviceClientManager::on_device_clients joined;
    const auto dawcontrol = std::make_shared<recording_dawcontrol_client>();
    const auto mcu = std::make_shared<recording_mcu_client>();
    const auto templates = std::make_shared<recording_midi_templates_client>();
    joined.dawcontrol = dawcontrol;
    joined.mcu = mcu;
    joined.standaloneMidi = std::make_shared<recording_midi_client>("standalone_midi");
    joined.midiTemplates = templates;
    joined.settings = std::make_shared<recording_client>("settings");
    joined.playAssist = std::make_shared<recording_client>("play_assist");
    joined.tempo = std::make_shared<recording_client>("tempo_config");
    const auto made = make(filledDevice, std::make_shared<DeviceSettings>(std::make_unique<factory_device_settings>()), joined);
    DeviceClientManager& filled = *made;

    // Each registration joins the activity list at its front.
    std::vector<std::string> order;
    for (const auto& client : filled.focusSwitcher().activity_list()) {
        // Inserting at the front turns the list round again. After genericdaw and mackiecontrol
        // are registered it reads mackiecontrol, genericdaw, and the loop gives back genericdaw,
        // mackiecontrol.
        order.insert(order.begin(), std::string(client->name().value().view()));
    }
    // The last name has no slot among those filled above: the manager registers the notification
    // page itself, after the given clients.
    EXPECT_THAT(order, ElementsAre("genericdaw", "mackiecontrol", "standalone_midi", "midi_templates", "settings",
                                   "play_assist", "tempo_config", "notification"));
    EXPECT_THAT(filled.globalStateModel().instance_names(), IsEmpty());
    // Registered later: an instance, unless it is the welcome page.
    filled.focusSwitcher().register_device_client(std::make_shared<recording_client>("welcome"));
    EXPECT_THAT(filled.globalStateModel().instance_names(), IsEmpty());
    filled.addInstanceClient(name("instance_00"), {});
    EXPECT_THAT(filled.globalStateModel().instance_names(), ElementsAre(name("instance_00")));

    // The Mackie Control and global lights once the Event thread runs.
    EXPECT_EQ(mcu->refreshes, 0);
    runPosted();
    EXPECT_EQ(mcu->refreshes, 1);
    EXPECT_GE(filledDevice->delegates.delegate->refreshes, 1);
    // The keyboard's cells on the screen.
    EXPECT_EQ(display->model.keyboard()->rowCount(), 104);
    EXPECT_EQ(display->model.keyboard()->columns(), 26);

    // The MIDI templates client hears of the agent and of its transfers.
    filled.handleAgentConnectionChanged(true);
    // The templates client is told of both directions, one entry for each change.
    filled.handleAgentConnectionChanged(false);
    EXPECT_THAT(templates->agent_connected, ElementsAre(true, false));
    protocol::midi_template_transfer_event response;
    response.command = protocol::midi_template_transfer_command::import_response;
    filled.handleMidiTemplateTransferResponse(response);
    EXPECT_THAT(templates->responses, ElementsAre(protocol::midi_template_transfer_command::import_response));
    // The Mackie Control lights come back when the generic DAW goes.
    filled.globalStateModel().set_genericdaw_available(true);
    // The count goes from 1 to 2 over both calls, so the DAW's arrival causes no refresh and its
    // departure causes one.
    filled.globalStateModel().set_genericdaw_available(false);
    EXPECT_EQ(mcu->refreshes, 2);
    // The focus road tells the DAW control client about the tempo page.
    filled.focusClient(name("tempo_config"));
    EXPECT_EQ(dawcontrol->tempo_page.back(), true);
}

TEST_F(ClientManager, TheEngineSettingsFollowTheExperimentalFlagAndTheCoprocessorTheEnginesAndPedals)
{
    const auto recorder = std::make_shared<midi_configuration_recorder>();
    // The recorder is attached before the first change, so its list holds every switch of the flag
    // made in this test.
    engines->add_observer(recorder);
    settings->data().experimental_features_enabled = true;
    settings->notify_model_changed();
    // Another notification with the same flag changes nothing.
    settings->notify_brightness_changed();
    EXPECT_TRUE(engines->data().midi_configuration.experimental_features_enabled);
    settings->data().experimental_features_enabled = false;
    settings->notify_model_changed();
    // Three notifications lead to two entries: the first switches the flag on, the brightness one
    // finds it unchanged, and the last switches it off.
    EXPECT_THAT(recorder->experimental, ElementsAre(true, false));
    engines->remove_observer(recorder);

    // The keybed's notes go out directly only while no engine takes them.
    const struct {
        bool scale;
        bool arpeggiator;
    } steps[] = {{false, false}, {true, false}, {true, true}, {false, true}, {false, false}};
    for (const auto& step : steps) {
        engines->data().scale_model.enabled = step.scale;
        engines->data().arpeggiator_model.enabled = step.arpeggiator;
        // Switched by the engines' own notification as well.
        engines->notify_arpeggiator_changed();
    }
    // Five steps give two entries. The first changes nothing, as no engine was on before; the
    // scale in the second turns direct output off; the next two still have an engine running; the
    // last has none and turns it on again.
    EXPECT_THAT(firmware->keybed_direct_output, ElementsAre(false, true));

    auto& pedals = *deviceSettings->pedal_calibration_model();
    // Setting an entry sends nothing by itself; the notification does.
    pedals.set_entry(1, {100, 900});
    pedals.notify_calibrations_changed();
    ASSERT_EQ(firmware->pedal_calibrations.size(), 1U);
    // All four pedals are sent although one was set. Index 1 is the second, so 100 to 900 stands
    // there and the others keep the full range of 0 to 65535.
    EXPECT_THAT(firmware->pedal_calibrations[0],
                ElementsAre(pedal_calibration{0, 65535}, pedal_calibration{100, 900}, pedal_calibration{0, 65535},
                            pedal_calibration{0, 65535}));
}

client_odr_client_name name(std::string_view text)
{
    return client_odr_client_name(vq::symbol(text));
}

// The agent's instances beside the on-device clients.
class ClientManagerInstances : public ClientManager {
protected:

    // Registers the names in the given order without focusing any of them.
    void addInstances(std::initializer_list<std::string_view> names)
    {
        for (const auto instance : names) {
            manager.addInstanceClient(name(instance), {});
        }
    }
    void focus(std::string_view client) { manager.focusClient(name(client)); }
    std::optional<client_odr_client_name> focused() const { return manager.focusedClient(); }
};

TEST_F(ClientManagerInstances, AnInstanceAddedTwiceKeepsTheFirstAndGetsNoFocus)
{
    vq::testing::log_capture log;
    manager.addInstanceClient(name("instance_00"), {"Synth", "1.0", instance_type::vst3});
    // The second call is refused as a whole: it neither replaces the client nor updates its
    // details, so the name stays Synth.
    manager.addInstanceClient(name("instance_00"), {"Drums", "2.0", instance_type::audio_unit});
    // An on-device client's name is taken as well.
    manager.addInstanceClient(name("standalone_midi"), {});

    ASSERT_EQ(manager.instanceClients().size(), 1U);
    EXPECT_EQ(manager.instanceClients().at(name("instance_00"))->info.name, "Synth");
    // Both lookups must lead to the same object: the manager's map and the focus switcher share
    // each instance client.
    EXPECT_EQ(manager.focusSwitcher().find_client(name("instance_00")), manager.instanceClients().at(name("instance_00")));
    EXPECT_EQ(focused(), std::nullopt);
    EXPECT_THAT(messages(log), ElementsAre("error: DeviceClientManager: instance already present instance_00",
                                         "error: DeviceClientManager: instance already present standalone_midi"));
}

TEST_F(ClientManagerInstances, RemovingTheFocusedInstanceFocusesTheLastActiveClientAndAnUnfocusedOneKeepsTheFocus)
{
    vq::testing::log_capture log;
    // Adding gives no focus, so the three focus calls alone determine which client was active
    // last.
    addInstances({"instance_00", "instance_01", "instance_02"});
    focus("instance_00");
    focus("instance_01");
    focus("instance_02");

    // Not the focused one, so the focus stays on instance_02. Removing that one next passes the
    // focus to instance_01, which was active just before it.
    manager.removeInstanceClient(name("instance_00"));
    EXPECT_EQ(focused(), name("instance_02"));
    manager.removeInstanceClient(name("instance_02"));
    EXPECT_EQ(focused(), name("instance_01"));
    // A repeated removal logs a warning and leaves the focus and the other clients alone.
    manager.removeInstanceClient(name("instance_02"));
    EXPECT_EQ(manager.focusSwitcher().find_client(name("instance_02")), nullptr);
    EXPECT_THAT(manager.instanceClients(), ElementsAre(::testing::Key(name("instance_01"))));
    // The focus moved four times but there are three info lines: the fallback after a removal does
    // not log one.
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
    // Two different refusals: the first name is unknown, the second belongs to a registered client
    // that is no instance. Neither runs the job.
    manager.updateInstanceClient(name("instance_07"), count);
    manager.updateInstanceClient(name("standalone_midi"), count);
    EXPECT_EQ(runs, 0);
    EXPECT_THAT(messages(log), ElementsAre("error: updateInstanceClient: not registered (instance_07)",
                                         "error: updateInstanceClient: client not an instance client "
                                         "(standalone_midi)"));

    // A job that removes its own client still runs on a live one.
    addInstances({"instance_00"});
    // The removal drops the manager's own references while the job is still running. The write to
    // the client afterwards works only if the manager holds another reference for the length of
    // the call.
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
    // The order matters: instance_00 ends up focused, and of the other two instance_01 has been
    // without the focus the longest.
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
        // Needed in every pass, because the release in the first one leaves the focus on the
        // standalone MIDI client.
        focus("instance_00");
        manager.releaseClientFocus(name("instance_00"));
        // The DAW control client comes first if it can take the focus; otherwise the standalone
        // MIDI client gets it.
        EXPECT_EQ(focused(), dawConnected ? name("genericdaw") : name("standalone_midi"));
    }
}

TEST_F(ClientManagerInstances, AClientNotificationIsShownForTheFocusedClientOrTheOneBehindTheNotificationPage)
{
    vq::testing::log_capture log;
    const auto notice = [](const char* title) {
        models::client_notification made;
        made.notification.title = title;
        return made;
    };
    addInstances({"instance_00", "instance_01"});
    focus("instance_00");
    // The first takes the notification page; instance_00 is behind it.
    manager.showClientNotification(name("instance_00"), notice("focused"));
    EXPECT_EQ(focused(), name("notification"));
    // From here the notification page holds the focus. What counts is the client behind it, so
    // instance_00 still gets through and instance_01 does not.
    manager.showClientNotification(name("instance_01"), notice("unfocused"));
    manager.showClientNotification(name("instance_00"), notice("behind the page"));
    manager.showClientNotification(name("instance_01"), notice("not behind the page"));
    models::global_notification global;
    global.notification.title = "for everybody";
    // Belongs to no client, so it is queued whatever holds the focus.
    manager.showGlobalNotification(global);

    std::vector<std::string> queued;
    for (const auto& notification : manager.globalNotifications()) {
        EXPECT_EQ(notification.blocking_state, models::blocking_state::focus_releasable);
        queued.push_back(notification.notification.title);
    }
    // Five notifications were sent and three are queued, in the order of the calls; the two from
    // instance_01 were dropped and logged.
    EXPECT_THAT(queued, ElementsAre("focused", "behind the page", "for everybody"));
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
    // Picks the connection states out of everything a client received. It takes any double with a
    // list of actions, so both clients below can use it.
    const auto broadcasts = [](const auto& client) {
        std::vector<state> seen;
        for (const auto& received : client.actions) {
            if (const auto* change = std::get_if<state>(&received.action)) {
                seen.push_back(*change);
            }
        }
        return seen;
    };

    // No host was reported before, so the manager handles two changes in this one call: first the
    // host, then the agent.
    manager.handleAgentConnectionChanged(true);
    EXPECT_THAT(manager.instanceClients(), IsEmpty());
    // Nobody holds the focus: without a DAW it goes to the standalone MIDI client.
    EXPECT_EQ(focused(), name("standalone_midi"));
    // The first value is the host, the second the agent: host without agent, then both.
    EXPECT_THAT(broadcasts(*genericdaw), ElementsAre(state{true, false}, state{true, true}));
    EXPECT_THAT(broadcasts(*standalone), ElementsAre(state{true, false}, state{true, true}));
    EXPECT_TRUE(log.contains("warning: handshake received, but host not connected. calling "
                             "handleHostConnectionChanged manually"));

    addInstances({"instance_02"});
    focus("instance_02");
    // The host stays connected, so the broadcast state goes back to host without agent; the
    // instances go all the same.
    manager.handleAgentConnectionChanged(false);
    EXPECT_THAT(manager.instanceClients(), IsEmpty());
    EXPECT_EQ(focused(), name("standalone_midi"));
    EXPECT_THAT(broadcasts(*genericdaw), ElementsAre(state{true, false}, state{true, true}, state{true, false}));
}

TEST_F(ClientManagerInstances, ALostHostMovesTheDawFocusToTheStandaloneClient)
{
    // The host has to be there first, as losing one that was never reported would be no change.
    manager.handleHostConnectionChanged(true);
    genericdaw->acquires = true;
    manager.focusSwitcher().focus_device_client(genericdaw, std::nullopt, true);
    addInstances({"instance_00"});

    // The DAW client could still take the focus, since its flag stays on. That the standalone MIDI
    // client gets it is due to the lost host alone.
    manager.handleHostConnectionChanged(false);
    EXPECT_EQ(focused(), name("standalone_midi"));
    EXPECT_THAT(manager.instanceClients(), IsEmpty());
    EXPECT_EQ(manager.focusSwitcher().find_client(name("instance_00")), nullptr);
    EXPECT_THAT(device->host_connected, ElementsAre(true, false));
}

// The base fixture's manager exists beside the one made here, with doubles of its own. Packets
// enter through routing, so only the members declared below record them.
class ClientManagerMidi : public ClientManager {
protected:
    // Who received the packet: "daw", "mcu", "standalone" in that order.
    std::vector<std::string> receivers(std::uint32_t word)
    {
        // Cleared on every call, so the result describes this one word and not the ones before.
        genericdaw->packets.clear();
        mcu->packets.clear();
        standalone->packets.clear();
        routing.handleMidiEvent(midi::universal_packet{{word, 0, 0, 0}});
        std::vector<std::string> found;
        // The labels come in this fixed order, whichever client was reached first.
        for (const auto& [packets, label] : {std::pair{&genericdaw->packets, "daw"}, {&mcu->packets, "mcu"},
                                             {&standalone->packets, "standalone"}}) {
            // The list must hold exactly this word once; a client that got the packet twice would
            // not be counted.
            if (*packets == std::vector{word}) {
                found.emplace_back(label);
            }
        }
        return found;
    }
    DeviceClientManager::on_device_clients routedDoubles() const
    {
        DeviceClientManager::on_device_clients given;
        given.dawcontrol = genericdaw;
        given.mcu = mcu;
        given.standaloneMidi = standalone;
        return given;
    }

    // In place of the fixture's own.
    std::shared_ptr<testing::recording_dawcontrol_client> genericdaw =
        std::make_shared<testing::recording_dawcontrol_client>();
    std::shared_ptr<recording_midi_client> standalone = std::make_shared<recording_midi_client>("standalone_midi");
    // The three doubles have to be declared before the manager below, whose initialiser reads them
    // through routedDoubles.
    std::shared_ptr<testing::recording_mcu_client> mcu = std::make_shared<testing::recording_mcu_client>();
    // A manager of its own, with a Mackie Control double too.
    std::unique_ptr<DeviceClientManager> routed =
        make(std::make_shared<recording_device_communicator>(),
             std::make_shared<DeviceSettings>(std::make_unique<testing::factory_device_settings>()), routedDoubles());
    DeviceClientManager& routing = *routed;
};

TEST_F(ClientManagerMidi, PacketsGoByMessageTypeStatusAndGroup)
{
    using list = std::vector<std::string>;
    const struct {
        // The top four bits are the message type, the next four the group, and the following byte
        // the status. In 0x22B00740 that is type 2, group 2 and status 0xB0, which goes to the
        // standalone MIDI client.
        std::uint32_t word;
        // Differs from the next column for group 1 alone: Mackie Control receives those packets
        // only while the DAW control client can't take the focus, whereas the DAW control client
        // gets them in both cases.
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
        // Prints the word in hexadecimal, so a failure can be matched to its row in the table.
        SCOPED_TRACE(::testing::Message() << std::hex << entry.word);
        genericdaw->acquires = false;
        EXPECT_EQ(receivers(entry.word), entry.without_daw);
        // Takes effect with the next packet: the manager asks for it on every packet, without a
        // connection change in between.
        genericdaw->acquires = true;
        EXPECT_EQ(receivers(entry.word), entry.with_daw);
    }
}

TEST_F(ClientManagerMidi, SystemExclusiveOfGroupOneGoesToTheDawControlClient)
{
    const midi::sysex7 message{0x00002109, {1, 2, 3}};
    routing.handleSysex7(0, message);
    routing.handleSysex7(2, message);
    // Of the groups 0, 2 and 1, just the last one arrives. The DAW control client gets it although
    // it can't take the focus in this test.
    routing.handleSysex7(1, message);
    EXPECT_THAT(genericdaw->sysex, ElementsAre(message));
}

TEST_F(ClientManager, UsageDataFollowTheSettingAndReachTheAgentWhileOneIsConnected)
{
    // Nothing is tracked until the settings are announced.
    manager.trackDeviceBooted();
    // Announcing the settings switches tracking on. Two boots are reported in all, but the one
    // before this line is lost, so the list further down names the event once.
    settings->notify_model_changed();
    manager.trackDeviceBooted();
    ASSERT_NE(device->usage_tracker, nullptr);
    // Recorded before any agent is connected, so it has to be kept until one is. The mediator
    // double notes the name and not the value.
    device->usage_tracker->record_event("Accessibility Mode", protocol::property_value{std::int64_t{1}});

    // The events gathered so far follow the connection event and the tracking switch, in the order
    // in which they were recorded.
    manager.handleAgentConnectionChanged(true);
    runPosted();
    // Nobody held the focus: the standalone MIDI client takes it.
    EXPECT_THAT(parser->usage,
                ElementsAre("Device connected", "on", "Device Booted", "Accessibility Mode", "Focus Changed"));

    // The focus switcher's focus changes.
    auto client = std::make_shared<recording_client>("play_assist");
    manager.focusSwitcher().register_device_client(client);
    manager.focusSwitcher().focus_device_client(client, std::nullopt, true);
    EXPECT_EQ(parser->usage.back(), "Focus Changed");

    // Goodbye, then the host goes: events land in files again.
    parser->usage.clear();
    manager.handleAgentConnectionChanged(false);
    // With the agent gone the event must not reach the mediator, whose list was cleared just
    // before and has to stay empty.
    manager.trackDeviceBooted();
    manager.handleHostConnectionChanged(false);
    runPosted();
    EXPECT_THAT(parser->usage, IsEmpty());
    EXPECT_EQ(detail::event_persister::list_tmp_files(os::board_path("/vq/datatracking/")).size(), 2U);

    auto& data = settings->data();
    // The record is changed in place; the notification is what makes the hub take notice and stop.
    data.usage_data_tracking_enabled = false;
    settings->notify_usage_data_tracking_changed();
    EXPECT_FALSE(manager.dataTrackingHub().active());
    manager.focusSwitcher().unregister_device_client(client);
}

}  // namespace
}  // namespace vq::odr::renderer
