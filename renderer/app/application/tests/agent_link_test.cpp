#include "app/testing/standin_agent.hpp"
#include "app/testing/midi_stream.hpp"
#include "app/testing/midi_peer.hpp"
#include "app/testing/screen_probes.hpp"
#include "app/testing/shown_screen.hpp"
#include "app/testing/waiting.hpp"
#include "clients/welcome/welcome_client.hpp"
#include "dawcontrol/generic_daw/daw_messages.hpp"
#include "viewmodels/erp/midi_erp_parameter_value.hpp"
#include "viewmodels/midi/standalone_midi_view_model.hpp"
#include "device/leds/ring_sets.hpp"
#include "device/focus/testing/recording_client.hpp"
#include "device/global_state/client_names.hpp"
#include "base/testing/log_capture.hpp"
#include "device/data_tracking/event_persister.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/written.hpp"
#include "protocol/host/testing/channel_host.hpp"
#include "vqcore/board_root.hpp"
#include "board/files/application_data_paths.hpp"

#include <QQmlEngine>
#include <QQmlIncubationController>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>
#include <vector>

// The renderer as the stand-in runs it, talking with an agent over the
// simulated host-data channel.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using namespace models::testing;
using ::testing::ElementsAre;
using ::testing::SizeIs;

bytes device_setting_by_id(std::uint16_t method, const odr::pmx::settings::settings_model_data& settings)
{
    return written([&](odr::codec::record_packer& packer) {
        packer.pack_array(3);
        packer.pack(2);
        packer.pack(method);
        packer.pack_array(1);
        odr::pmx::settings::pack_settings_model_data(packer, settings);
    });
}

// Calls `read` with the method and the first parameter of each notification
// the agent received that carries its method as text.
template <class Read>
void for_each_notification(const std::vector<bytes>& received, Read read)
{
    for (const auto& message : received) {
        const msgpack::object_handle handle =
            msgpack::unpack(reinterpret_cast<const char*>(message.data()), message.size());
        const msgpack::object& notification = handle.get();
        if (notification.via.array.size != 3 || notification.via.array.ptr[1].type != msgpack::type::STR) {
            continue;
        }
        const msgpack::object& parameters = notification.via.array.ptr[2];
        read(notification.via.array.ptr[1].as<std::string>(),
             parameters.via.array.size > 0 ? parameters.via.array.ptr[0] : msgpack::object());
    }
}

// Each "accessibility_event" the agent received, as its command and the
// values of its data: "trigger_speech 1 6".
std::vector<std::string> accessibility_lines(const std::vector<bytes>& received)
{
    std::vector<std::string> lines;
    for_each_notification(received, [&](const std::string& method, const msgpack::object& parameter) {
        if (method != "accessibility_event") {
            return;
        }
        const auto event = parameter.as<std::map<std::string, msgpack::object>>();
        std::string line = event.at("command").as<std::string>();
        const auto data = event.at("data").as<std::map<std::string, msgpack::object>>();
        const msgpack::object& fields = data.begin()->second;
        if (fields.type == msgpack::type::MAP) {
            for (const auto& field : fields.via.map) {
                line += " " + (field.val.type == msgpack::type::STR ? field.val.as<std::string>()
                                                                    : std::to_string(field.val.as<std::uint64_t>()));
            }
        }
        lines.push_back(line);
    });
    return lines;
}

bool is_usage_data(const bytes& message)
{
    bool usage_data = false;
    for_each_notification({message}, [&](const std::string& method, const msgpack::object&) {
        usage_data = method == "data_tracking_event" || method == "data_tracking_active";
    });
    return usage_data;
}

// The usage data the agent received: each event's name ("cached" added when
// it was stored on the device) and each flag as "active true" or "active false".
std::vector<std::string> usage_data_lines(const std::vector<bytes>& received)
{
    std::vector<std::string> lines;
    for_each_notification(received, [&](const std::string& method, const msgpack::object& parameter) {
        if (method == "data_tracking_active") {
            lines.push_back(parameter.as<bool>() ? "active true" : "active false");
        } else if (method == "data_tracking_event") {
            const auto event = parameter.as<std::map<std::string, msgpack::object>>();
            const auto extra = event.at("extra_values").as<std::map<std::string, msgpack::object>>();
            lines.push_back(event.at("name").as<std::string>() +
                            (extra.at("Was cached on device").as<std::int64_t>() == 1 ? " cached" : ""));
        }
    });
    return lines;
}

using testing::held_buttons_report;

constexpr unsigned play_button = 10;
constexpr unsigned loop_button = 11;
constexpr unsigned daw_button = 34;
// Screen button 4.
constexpr unsigned display_button_4 = 23;

class AgentLink : public testing::standin_agent_test {
protected:
    // What the agent received besides the usage data.
    std::vector<bytes> received() const
    {
        auto messages = agent->received();
        std::erase_if(messages, is_usage_data);
        return messages;
    }
    // Waits for `count` of those while the GUI thread's events run (the
    // usage data's files are written and closed there).
    bool waitForMessages(std::size_t count)
    {
        return testing::process_events_until([&] { return received().size() >= count; });
    }

    // Runs `read` on the Event thread and returns its result.
    template <class Read>
    auto onEventThread(Read read)
    {
        return testing::on_event_thread(*application, read);
    }

    // Asks `done` on the Event thread until it holds or 10 s have passed.
    template <class Done>
    bool waitOnEventThread(Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!onEventThread(done)) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // The coprocessor's first input reports carry the root key: once it is
    // known, the device's properties are complete.
    bool rootKeyKnown()
    {
        return waitOnEventThread(
            [this] { return application->deviceApplication().deviceProperties().contains(vq::symbol("root_key")); });
    }

    void handshake()
    {
        send(array({2, "handshake",
                    array({map({{"host_protocol_version", "2.4.0"},
                                {"symbol_registry", array({"handshake_reply"})},
                                {"agent_version", "agent 5"},
                                {"utc_clock", "2025-03-01T14:05:09+0000"},
                                {"disable_heartbeat_validation", true}})})}));
    }

    // The agent's screen reader.
    bool receivedAccessibilityEvents(std::size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (accessibility_lines(agent->received()).size() < count) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    std::vector<std::string> accessibilityEventsFrom(std::size_t first)
    {
        const auto lines = accessibility_lines(agent->received());
        return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(first, lines.size())), lines.end()};
    }

    vq::testing::log_capture log;
};

TEST_F(AgentLink, AnAgentHandshakesKeepsItsHeartbeatAndChangesASetting)
{
    // A heartbeat before any handshake asks for one.
    send(array({2, "heartbeat", array({})}));
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(received()[0], array({2, "agent_heartbeat_request_handshake", array({})}).encoded());

    ASSERT_TRUE(rootKeyKnown());
    send(array({2, "handshake",
                array({map({{"host_protocol_version", "2.4.0"},
                            {"symbol_registry", array({"handshake_reply", "device_setting", "heartbeat"})},
                            {"agent_version", "agent 5"},
                            {"utc_clock", "2025-03-01T14:05:09+0000"},
                            {"disable_heartbeat_validation", false}})})}));
    ASSERT_TRUE(waitForMessages(4));
    const std::string model = application->displayRenderer().deviceDisplayModel().deviceInformation()->hardwareModel().toStdString();
    EXPECT_EQ(received()[1], array({2, 0,
                                           array({map({{"device_protocol_version", "2.4.0"},
                                                       {"total_asset_space", 104857600u},
                                                       {"assets", array({})},
                                                       {"os_version", "1.3.0"},
                                                       {"firmware_version", "2.0.3"},
                                                       {"renderer_version", "v2.0.7"},
                                                       {"hw_model", std::string_view(model)}})})})
                                        .encoded());
    auto settings = odr::pmx::settings::make_default_settings_model_data();
    const auto properties = array({2, "device_properties", array({map({{"root_key", 0u}})})});
    EXPECT_EQ(received()[2], properties.encoded());
    EXPECT_EQ(received()[3], device_setting_by_id(1, settings));
    EXPECT_THAT(board().calls().calls("clock_settime"),
                ElementsAre(os::testing::recorded_call{"clock_settime", {std::to_string(CLOCK_REALTIME), "1740837909"}}));

    // A heartbeat by its id is expected now; a partial settings record
    // changes only what it holds.
    send(array({2, 2, array({})}));
    send(array({2, "settings_set", array({map({{"led_brightness", 0.25}})})}));
    send(array({2, "settings_get", array({})}));
    ASSERT_TRUE(waitForMessages(5));
    settings.led_brightness = 0.25F;
    EXPECT_THAT(received(), SizeIs(5));
    EXPECT_EQ(received()[4], device_setting_by_id(1, settings));
    EXPECT_FALSE(settings.midi_templates.empty());
}

// The request for a handshake is sent on the thread that asks for it; it
// must not mix with the settings that the IntercoreIO thread sends meanwhile.
TEST_F(AgentLink, SendsFromAnotherThreadNeverMixWithTheIntercoreThreads)
{
    send(array({2, "handshake",
                array({map({{"host_protocol_version", "2.4.0"},
                            {"symbol_registry", array({"agent_heartbeat_request_handshake", "device_setting"})},
                            {"agent_version", "agent 5"},
                            {"utc_clock", "2025-03-01T14:05:09+0000"},
                            {"disable_heartbeat_validation", true}})})}));
    ASSERT_TRUE(waitForMessages(2));

    constexpr int rounds = 50;
    std::thread requester([this] {
        for (int i = 0; i < rounds; ++i) {
            application->agentCommunicator().requestHandshake();
        }
    });
    for (int i = 0; i < rounds; ++i) {
        send(array({2, "settings_get", array({})}));
    }
    requester.join();

    // Every frame arrives whole: each of them is one of the two messages.
    const auto request = array({2, 0, array({})}).encoded();
    const auto setting = device_setting_by_id(1, odr::pmx::settings::make_default_settings_model_data());
    const auto all_arrived = [&] {
        const auto received = agent->received();
        return std::count(received.begin(), received.end(), request) == rounds &&
               std::count(received.begin(), received.end(), setting) == rounds + 1;
    };
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!all_arrived() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(all_arrived());
}

// The device properties of every "device_properties" notification received.
std::vector<std::map<std::string, std::uint32_t>> device_properties_sent(const std::vector<bytes>& received)
{
    std::vector<std::map<std::string, std::uint32_t>> sent;
    for_each_notification(received, [&](const std::string& method, const msgpack::object& parameter) {
        if (method == "device_properties") {
            sent.push_back(parameter.as<std::map<std::string, std::uint32_t>>());
        }
    });
    return sent;
}

// Reports as the coprocessor sends them: 0x02 with the pedal-connection flags
// in payload byte 25, 0x03 with the root key in payload byte 11; everything
// else as at start (zeros).
std::vector<std::uint8_t> pedals_report(std::uint8_t flags)
{
    std::vector<std::uint8_t> report(29, 0);
    report[0] = 0x02;
    report[1 + 25] = flags;
    return report;
}

std::vector<std::uint8_t> root_key_report(std::uint8_t key)
{
    std::vector<std::uint8_t> report(14, 0);
    report[0] = 0x03;
    report[1 + 11] = key;
    return report;
}

TEST_F(AgentLink, InputReportsBecomeClientActionsInOrderAndDevicePropertiesForTheAgent)
{
    using testing::recording_client;
    namespace actions = client_actions;
    ASSERT_TRUE(rootKeyKnown());
    handshake();
    ASSERT_TRUE(waitForMessages(3));
    const auto client = std::make_shared<recording_client>("standalone_midi");
    onEventThread([&] {
        auto& switcher = application->clientManager().focusSwitcher();
        // The recording client takes the place of the renderer's own.
        switcher.unregister_device_client(client->name());
        switcher.register_device_client(client);
        switcher.focus_device_client(client, std::nullopt, true);
        return true;
    });

    auto& coprocessor = simulated->coprocessor();
    ASSERT_TRUE(coprocessor.send_hid_report(pedals_report(0x01)));  // sustain pedal plugged in
    ASSERT_TRUE(coprocessor.send_hid_report(root_key_report(60)));
    constexpr unsigned meaningless_button = 7;
    ASSERT_TRUE(coprocessor.send_hid_report(held_buttons_report({meaningless_button})));
    ASSERT_TRUE(coprocessor.send_hid_report(held_buttons_report({meaningless_button, shift_button})));
    ASSERT_TRUE(coprocessor.send_hid_report(held_buttons_report({meaningless_button, shift_button, play_button})));
    ASSERT_TRUE(coprocessor.send_hid_report(held_buttons_report({})));
    // What it gets as the focused client (registered late, it also counts as
    // the active instance, to which Shift goes unfocused as well).
    const auto focusedActions = [&] {
        auto actions = client->actions;
        std::erase_if(actions, [](const recording_client::received& r) { return !r.focused; });
        return actions;
    };
    ASSERT_TRUE(waitOnEventThread([&] { return focusedActions().size() >= 6; }));

    const auto received = onEventThread(focusedActions);
    const auto focused = [](client_action action) { return recording_client::received{action, true}; };
    const vq::symbol pedal("pedal_sustain_connected");
    const vq::symbol root("root_key");
    EXPECT_THAT(received, ElementsAre(focused(actions::unsigned_device_property_event{pedal, 1}),
                                      focused(actions::unsigned_device_property_event{root, 60}),
                                      focused(actions::button_shift{true}), focused(actions::button_restart{true}),
                                      focused(actions::button_restart{false}), focused(actions::button_shift{false})));
    const std::string failure = "error: PMX_MK3::handleDeviceEvent: cannot convert DeviceEvent (Button: ID 7, Value ";
    EXPECT_TRUE(log.contains(failure + "pressed)"));
    EXPECT_TRUE(log.contains(failure + "released)"));

    // The whole map with every change, and again after a new handshake.
    handshake();
    using properties = std::map<std::string, std::uint32_t>;
    const auto all_sent = [&] { return device_properties_sent(agent->received()).size() == 4; };
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!all_sent() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_THAT(device_properties_sent(agent->received()),
                ElementsAre(properties{{"root_key", 0}}, properties{{"pedal_sustain_connected", 1}, {"root_key", 0}},
                            properties{{"pedal_sustain_connected", 1}, {"root_key", 60}},
                            properties{{"pedal_sustain_connected", 1}, {"root_key", 60}}));
    onEventThread([&] {
        application->clientManager().focusSwitcher().unregister_device_client(client);
        return true;
    });
}

// With the MIDI output port "dual" and no template preference, the engines'
// MIDI goes to the DIN port while a USB host is connected.
TEST_F(AgentLink, AHostConnectionFrameSetsTheDinMirrorAsTheRoutingSays)
{
    auto& coprocessor = simulated->coprocessor();
    const auto mirror_becomes = [this](bool on) {
        return testing::process_events_until([&] { return application->midiOutputToDIN() == on; });
    };
    send(array({2, "settings_set", array({map({{"midi_output_port", "dual"}})})}));
    const std::array connected{std::byte{1}};
    ASSERT_TRUE(coprocessor.send_control_frame(0, connected));
    EXPECT_TRUE(mirror_becomes(true));

    send(array({2, "settings_set", array({map({{"midi_output_port", "usb_priority"}})})}));
    EXPECT_TRUE(mirror_becomes(false));
    send(array({2, "settings_set", array({map({{"midi_output_port", "dual"}})})}));
    EXPECT_TRUE(mirror_becomes(true));

    const std::array disconnected{std::byte{0}};
    ASSERT_TRUE(coprocessor.send_control_frame(0, disconnected));
    EXPECT_TRUE(mirror_becomes(false));
}

TEST_F(AgentLink, TheAgentsInstancesTakePartInFocusAndTheAgentHearsOfEveryChange)
{
    handshake();
    ASSERT_TRUE(waitForMessages(3));
    for (const char* instance : {"instance_00", "instance_01"}) {
        send(array({2, "client_instance_add", array({instance, map({{"name", "Synth"}, {"type", "vst3"}})})}));
    }
    send(array({2, "client_focus_acquire", array({"instance_01"})}));
    send(array({2, "client_focus_release", array({"instance_01"})}));

    // The release hands the focus to the other instance.
    const auto focusSent = [&] {
        std::vector<std::string> names;
        for_each_notification(agent->received(), [&](const std::string& method, const msgpack::object& parameter) {
            if (method == "set_focus" && parameter.type == msgpack::type::STR) {
                names.push_back(parameter.as<std::string>());
            }
        });
        return names;
    };
    // After the standalone MIDI client's, focused at start.
    ASSERT_TRUE(testing::process_events_until([&] {
        const auto sent = focusSent();
        return sent.size() >= 2 && sent.back() == "instance_00";
    }));
    const auto sent = focusSent();
    EXPECT_THAT(std::vector<std::string>(sent.end() - 2, sent.end()), ElementsAre("instance_01", "instance_00"));
    EXPECT_EQ(onEventThread([&] { return application->clientManager().focusedClient(); }),
              client_odr_client_name(vq::symbol("instance_00")));
}

// The renderer's own clients: the standalone MIDI page's first knob
// (controller 14 on channel 1 of the default template) follows group 4 and
// ignores group 3; group 1 reaches Mackie Control while no DAW speaks the
// generic DAW protocol, whose Play note lights the Play button (LED 6).
TEST_F(AgentLink, MidiFromTheCoprocessorReachesTheClientItsGroupNames)
{
    StandaloneMIDIViewModel& standalone = *application->displayRenderer().deviceDisplayModel().midiModel();
    const auto knob = [&] {
        const auto* value = qobject_cast<MidiERPParameterValue*>(standalone.parameters()->parameter(0)->value());
        return value ? value->midiValue() : -1;
    };
    const auto playLit = [&] {
        const auto reports = simulated->coprocessor().hid_output_reports();
        return std::ranges::any_of(reports, [](const std::vector<std::uint8_t>& report) {
            return report.size() == 43 && report[0] == 0x80 && report[1 + 6] == 126;
        });
    };
    ASSERT_TRUE(testing::process_events_until([&] { return knob() == 0; }));
    ASSERT_FALSE(playLit());
    ASSERT_TRUE(simulated->coprocessor().send_midi(testing::midi_stream({
        {{0x23B00E22, 0, 0, 0}},
        {{0x21905E7F, 0, 0, 0}},
        {{0x24B00E55, 0, 0, 0}},
    })));
    EXPECT_TRUE(testing::process_events_until([&] { return knob() == 0x55 && playLit(); }));
}

TEST_F(AgentLink, TheAccessibilityButtonConnectsTheScreenReaderWhichHearsTheKeyboard)
{
    std::shared_ptr<abstract_global_state_device_specific_delegate> delegate;
    onEventThread([&] {
        delegate = application->deviceApplication().delegate_factory().create_global_state_delegate();
        return true;
    });
    // Shift and DAW: the accessibility-mode button asks the screen reader in.
    hold({shift_button});
    hold({shift_button, daw_button});
    hold({});
    ASSERT_TRUE(receivedAccessibilityEvents(1));
    EXPECT_THAT(accessibilityEventsFrom(0), ElementsAre("connect"));
    // The press asked; the release reaches the Event thread on the input
    // reports' road, the screen reader's answer on the agent's: the
    // description is of the normal layer only once Shift is let go there.
    ASSERT_TRUE(waitOnEventThread([&] { return !delegate->shift_held(); }));

    // The screen reader is there: the whole description, zones first.
    ASSERT_TRUE(agent->send(array({2, "accessibility_set_status", array({map({{"connected", true}})})}).encoded()));
    constexpr std::size_t description = 10 + 2 * 62 + 1;
    ASSERT_TRUE(receivedAccessibilityEvents(1 + description));
    const auto replay = accessibilityEventsFrom(1);
    EXPECT_EQ(std::count_if(replay.begin(), replay.end(),
                            [](const std::string& line) { return line.starts_with("create_zone"); }),
              10);
    EXPECT_EQ(replay[0].substr(0, 26), "create_zone 0 Control Zone");
    EXPECT_EQ(replay[10], "set_control_data 0 0 0 0 0 Shift");
    EXPECT_EQ(replay[11], "set_control_state 0 0 0 NO_STATE");
    EXPECT_EQ(replay.back(), "switch_layer 0");

    // Shift switches the layer; a second press within half a second would
    // toggle the training mode. The global buttons' lights follow Shift,
    // which gives Shift its state again.
    std::this_thread::sleep_for(600ms);
    hold({shift_button});
    hold({});
    ASSERT_TRUE(receivedAccessibilityEvents(1 + description + 5));
    EXPECT_THAT(accessibilityEventsFrom(1 + description),
                ElementsAre("switch_layer 1", "trigger_speech 0 0", "set_control_state 0 0 0 NO_STATE",
                            "switch_layer 0", "set_control_state 0 0 0 NO_STATE"));

    // Loop waits for its new state, which the Mackie Control client's
    // lights give it; Play is spoken at once.
    hold({loop_button});
    hold({});
    hold({play_button});
    hold({});
    const auto speeches = [&] {
        std::vector<std::string> spoken;
        for (const auto& line : accessibilityEventsFrom(1 + description + 5)) {
            if (line.starts_with("trigger_speech")) {
                spoken.push_back(line);
            }
        }
        return spoken;
    };
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (speeches().size() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_THAT(speeches(), ElementsAre("trigger_speech 1 3", "trigger_speech 1 6"));
}

}  // namespace
}  // namespace vq::odr::renderer

namespace vq::odr::renderer {
namespace {

class StandInLeds : public AgentLink {
protected:
    // Waits for a button report (0x80, LEDs 0 to 41 after its id) after the
    // first `seen` reports whose LED `led` has `value`.
    bool buttonReportWith(std::uint8_t led, std::uint8_t value, std::size_t seen)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            const auto reports = simulated->coprocessor().hid_output_reports();
            for (std::size_t i = seen; i < reports.size(); ++i) {
                if (reports[i].size() == 43 && reports[i][0] == 0x80 && reports[i][1 + led] == value) {
                    return true;
                }
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    // The same for ring segment 26.
    bool ringReportWith(std::uint8_t value, std::size_t seen) { return buttonReportWith(26, value, seen); }
};

TEST_F(StandInLeds, TheRingLightsInTheDefaultColourAndTheWelcomeClientTurnsItOff)
{
    ASSERT_TRUE(rootKeyKnown());
    // The start focuses the standalone MIDI client, which gives the joycoder
    // its owner, the Mackie Control client: it lights the ring then, and a
    // later focus change leaves the ring to the page.
    ASSERT_TRUE(waitOnEventThread([this] {
        return application->clientManager().focusSwitcher().is_focused(client_names().standalone_midi);
    }));

    std::size_t seen = simulated->coprocessor().hid_output_reports().size();
    onEventThread([&] {
        application->deviceApplication().delegate_factory().led_hardware_controller()->set_leds(
            ring_sets::ring_up);
        return true;
    });
    EXPECT_TRUE(ringReportWith(11 * 4 + 2, seen));  // Blue, bright

    seen = simulated->coprocessor().hid_output_reports().size();
    onEventThread([&] {
        // The default colour shows while the template has none of its own.
        auto midi_template = application->settingsModel().get_data().find_active_midi_template();
        midi_template.color = vq::symbol();
        application->firmwareController().setMIDITemplate(midi_template, nullptr);
        application->firmwareController().setDefaultLedColor(vq::symbol("Red"));
        return true;
    });
    EXPECT_TRUE(ringReportWith(1 * 4 + 2, seen));

    seen = simulated->coprocessor().hid_output_reports().size();
    std::shared_ptr<welcome_client> welcome;
    onEventThread([&] {
        // The application keeps its display controller for its whole life.
        const std::shared_ptr<AbstractDeviceDisplayController> display(std::shared_ptr<void>{},
                                                                       &application->displayController());
        welcome = std::make_shared<welcome_client>(display, application->deviceApplication().delegate_factory());
        auto& switcher = application->clientManager().focusSwitcher();
        switcher.register_device_client(welcome);
        switcher.focus_device_client(welcome, std::nullopt, true);
        return true;
    });
    EXPECT_TRUE(ringReportWith(0, seen));
    EXPECT_TRUE(testing::process_events_until([&] {
        return application->displayRenderer().deviceDisplayModel().activePage() == welcome_client::welcome_page;
    }));
    onEventThread([&] {
        application->clientManager().focusSwitcher().unregister_device_client(welcome);
        return true;
    });
}

TEST_F(StandInLeds, ADelegateFromTheFactoryLightsShiftWhileTheCoprocessorReportsItHeld)
{
    ASSERT_TRUE(rootKeyKnown());
    std::shared_ptr<abstract_global_state_device_specific_delegate> delegate;
    onEventThread([&] {
        delegate = application->deviceApplication().delegate_factory().create_global_state_delegate();
        return true;
    });

    // The global buttons light with Shift as well: a report that already
    // carries the lit Shift counts.
    std::size_t seen = simulated->coprocessor().hid_output_reports().size();
    hold({shift_button});
    ASSERT_TRUE(waitOnEventThread([&] { return delegate->shift_held(); }));
    onEventThread([&] {
        delegate->refresh_leds();
        return true;
    });
    EXPECT_TRUE(buttonReportWith(0, 126, seen));

    seen = simulated->coprocessor().hid_output_reports().size();
    hold({});
    ASSERT_TRUE(waitOnEventThread([&] { return !delegate->shift_held(); }));
    onEventThread([&] {
        delegate->refresh_leds();
        return true;
    });
    EXPECT_TRUE(buttonReportWith(0, 124, seen));
}

}  // namespace
}  // namespace vq::odr::renderer

namespace vq::odr::renderer {
namespace {

// Usage data while no agent listens go to files below /vq/datatracking/,
// written on the GUI thread (the test's thread, whose events the waits run).
class StandInUsageData : public AgentLink {
protected:
    // The names of the events in each stored file, oldest file first.
    static std::vector<std::vector<std::string>> storedFiles()
    {
        std::vector<std::vector<std::string>> files;
        for (const auto& file : detail::event_persister::list_tmp_files(os::board_path("/vq/datatracking/"))) {
            auto& names = files.emplace_back();
            for (const auto& event : detail::event_persister::read_events_from_file(file.path)) {
                names.push_back(event.name);
            }
        }
        return files;
    }
    using stored = std::vector<std::vector<std::string>>;

    bool usageDataReceived(const std::vector<std::string>& expected)
    {
        return testing::process_events_until([&] { return usage_data_lines(agent->received()) == expected; });
    }

    // Runs `job` on the Event thread while the GUI thread's events run.
    template <class Job>
    void runOnEventThread(Job job)
    {
        std::atomic<bool> done = false;
        application->dispatchOnEventThread([&] {
            job();
            done = true;
        });
        ASSERT_TRUE(testing::process_events_until([&] { return done.load(); }));
    }
};

TEST_F(StandInUsageData, AStartIsStoredUntilAnAgentTakesItAndTheAgentHearsOfTheOptOut)
{
    ASSERT_TRUE(testing::process_events_until([] { return storedFiles() == stored{{"Device Booted", "Focus Changed"}}; }));

    handshake();
    EXPECT_TRUE(usageDataReceived({"Device connected", "active true", "Device Booted cached", "Focus Changed cached"}));
    EXPECT_TRUE(testing::process_events_until([] { return storedFiles().empty(); }));

    send(array({2, "settings_set", array({map({{"usage_data_tracking_enabled", false}})})}));
    EXPECT_TRUE(usageDataReceived(
        {"Device connected", "active true", "Device Booted cached", "Focus Changed cached", "Opt out", "active false"}));
    EXPECT_TRUE(storedFiles().empty());
}

TEST_F(StandInUsageData, SwitchedOffWithoutAnAgentOneFileKeepsTheOptOut)
{
    ASSERT_TRUE(testing::process_events_until([] { return storedFiles() == stored{{"Device Booted", "Focus Changed"}}; }));
    runOnEventThread([&] {
        auto& settings = application->settingsModel();
        settings.data().usage_data_tracking_enabled = false;
        settings.notify_usage_data_tracking_changed();
    });
    EXPECT_TRUE(testing::process_events_until([] { return storedFiles() == stored{{"Opt out"}}; }));
    EXPECT_FALSE(log.contains("Force closing"));
}

}  // namespace
}  // namespace vq::odr::renderer

namespace vq::odr::renderer {
namespace {

const client_odr_client_name synth{vq::symbol("Synth")};

// What the host application heard: the clients whose device-owned state
// arrived, those states and the plug-in actions, printed. Called on the
// host's executor, the test's thread.
class device_owned_states final : public protocol::pmx::abstract_host_listener {
public:
    void device_owned_instance_client_state(client_odr_client_name client,
                                            const protocol::pmx::raw_record& state) override
    {
        clients.push_back(client);
        states.push_back(printed(state));
    }
    void plugin_action(client_odr_client_name client, const protocol::pmx::raw_record& action) override
    {
        actions.push_back(fmt::format("{} {}", client, printed(action)));
    }

    static std::string printed(const protocol::pmx::raw_record& record)
    {
        std::ostringstream text;
        text << record->get();
        return text.str();
    }

    std::vector<client_odr_client_name> clients;
    std::vector<std::string> states;
    std::vector<std::string> actions;
};

// The agent link end to end, with the host library as the agent: first
// boot, the instance's commands, the version check and the heartbeat watch.
class StandInAgent : public AgentLink {
protected:
    // Joins a host to the renderer's host-data channel. A host that keeps
    // the heartbeat asks the renderer to watch it, but beats only when the
    // test moves its clock on.
    void connectHost(bool keepsHeartbeat = false)
    {
        link.emplace(*agent,
                     protocol::pmx::host_options{.agent_version = "agent 5",
                                                 .registry = nullptr,
                                                 .flags = {.disable_heartbeat_validation = !keepsHeartbeat}},
                     heard);
    }
    protocol::pmx::host& host() { return link->endpoint(); }
    // Pumps the host while the GUI thread's events run.
    bool pumpUntil(const std::function<bool()>& done)
    {
        return link->pump_until(done, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
    }
    // Pumps as a host that keeps its heartbeat: its clock moves a whole
    // period on for each second of real time, so the renderer's deadline,
    // which runs on the real clock, does not pass while the test waits. The
    // wait may then outlast that deadline on a busy machine.
    bool pumpBeatingUntil(const std::function<bool()>& done)
    {
        auto lastBeat = std::chrono::steady_clock::now();
        return link->pump_until(
            done,
            [&] {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                if (std::chrono::steady_clock::now() - lastBeat >= 1s) {
                    link->executor().advance(protocol::pmx::heartbeat_timer::period);
                    lastBeat = std::chrono::steady_clock::now();
                }
            },
            30s);
    }
    void handshake()
    {
        host().send_handshake();
        ASSERT_TRUE(pumpUntil([&] { return host().device().has_value(); }));
    }

    bool agentConnected(bool connected)
    {
        return waitOnEventThread([&] { return application->clientManager().agentConnected() == connected; });
    }
    // Asks `done` on the Event thread while the GUI thread's events run.
    template <class Done>
    bool eventuallyOnEventThread(Done done)
    {
        return testing::process_events_until([&] { return onEventThread(done); });
    }
    bool welcomeRegistered()
    {
        return onEventThread(
            [&] { return application->clientManager().focusSwitcher().find_client(welcome_client::client_name()) != nullptr; });
    }
    bool welcomePageShown()
    {
        return testing::process_events_until([&] {
            return application->displayRenderer().deviceDisplayModel().activePage() == welcome_client::welcome_page;
        });
    }
    static std::optional<std::string> marker()
    {
        std::ifstream file(vq::stm32mp1::first_handshake_flag_path(), std::ios::binary);
        if (!file) {
            return std::nullopt;
        }
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // The same board starts the renderer again; the host goes with the channel.
    void restart()
    {
        link.reset();
        agent.reset();
        stopApplication();
        simulated.reset();
        simulated = std::make_unique<standin::simulated_board>();
        startApplication();
        agent.emplace(simulated->bus(), simulated->coprocessor().raw());
        ASSERT_TRUE(agent->wait_for_link(10s));
    }
    void TearDown() override
    {
        link.reset();
        AgentLink::TearDown();
    }

    std::shared_ptr<device_owned_states> heard = std::make_shared<device_owned_states>();
    std::optional<protocol::pmx::testing::channel_host> link;
};

class StandInFirstBoot : public StandInAgent {
protected:
    // A board that has met no agent yet.
    void prepareBoard() override {}
};

TEST_F(StandInFirstBoot, AFreshBoardShowsTheWelcomePageUntilTheFirstHandshakeAndAfterwardsNeverAgain)
{
    EXPECT_TRUE(welcomePageShown());
    EXPECT_TRUE(waitOnEventThread([&] {
        return application->clientManager().focusedClient() == std::optional(welcome_client::client_name());
    }));
    EXPECT_EQ(marker(), std::nullopt);

    connectHost();
    handshake();
    EXPECT_TRUE(eventuallyOnEventThread([&] {
        return application->clientManager().focusSwitcher().find_client(welcome_client::client_name()) == nullptr;
    }));
    EXPECT_TRUE(testing::process_events_until([] { return marker() == std::optional<std::string>("\n"); }));
    EXPECT_TRUE(std::filesystem::exists(vq::os::board_path("/vq/first_handshake_handled")));

    // An ordinary start focuses the standalone MIDI client; handshakes
    // change no focus.
    restart();
    EXPECT_TRUE(waitOnEventThread([&] {
        return application->clientManager().focusedClient() == std::optional(client_odr_client_name{vq::symbol("standalone_midi")});
    }));
    EXPECT_FALSE(welcomeRegistered());
    const auto focused = onEventThread([&] { return application->clientManager().focusedClient(); });
    connectHost();
    host().send_handshake();
    // The application's share of the handshake has run once the agent's
    // version shows.
    ASSERT_TRUE(pumpUntil([&] { return application->deviceInfo().agentVersion() == "agent 5"; }));
    EXPECT_EQ(onEventThread([&] { return application->clientManager().focusedClient(); }), focused);
    EXPECT_FALSE(welcomeRegistered());
}

// A marker that cannot be written (its path leads into a folder that does
// not exist) is logged; the welcome client still goes.
TEST_F(StandInFirstBoot, AMarkerThatCannotBeWrittenIsLoggedAndTheWelcomeStillGoes)
{
    std::filesystem::create_symlink(vq::os::board_path("/nowhere/first_handshake_handled"),
                                    vq::stm32mp1::first_handshake_flag_path());
    restart();
    EXPECT_TRUE(welcomePageShown());
    connectHost();
    handshake();
    EXPECT_TRUE(testing::process_events_until(
        [&] { return log.contains("RendererApplication::setFirstBootedFlag: cannot write"); }));
    EXPECT_TRUE(eventuallyOnEventThread([&] {
        return application->clientManager().focusSwitcher().find_client(welcome_client::client_name()) == nullptr;
    }));
}

using protocol::host_model_observers::instance_models;

// A host instance's models: two tracks, three sounds, one parameter.
instance_models synth_models()
{
    instance_models made;
    auto& tracks = made.mixer->data().track_infos;
    tracks.resize(2);
    tracks[0].name = "Bass";
    tracks[1].name = "Drums";
    made.browser->data().sounds.items.resize(3);
    auto& plugin = made.parameter_page->data().plugin_data;
    plugin.name = "Reverb";
    plugin.parameters.emplace(parameter_id(7), models::continuous_parameter{{.value = 0.25F, .display_value = "25"}, {}});
    return made;
}

TEST_F(StandInAgent, TheHostsBrowserParameterAndMeterCommandsReachItsInstanceClient)
{
    connectHost();
    handshake();
    // Focused, the host sends the instance's models whole; each change
    // after that goes as its own command.
    const instance_models hosted = synth_models();
    host().add_instance(synth, {.name = "Synth", .version = "1", .type = instance_type::vst3}, hosted);
    host().focus(synth);
    hosted.mixer->data().track_infos[0].meter = {0.5F, 1.0F};
    hosted.mixer->data().track_infos[1].meter = {0.25F, 0.0F};
    hosted.mixer->notify_meters_changed();
    hosted.browser->data().filters.user_saved = true;
    hosted.browser->notify_filters_changed();
    hosted.browser->data().sounds.selected_index = 2;
    hosted.browser->notify_sound_selection_changed();
    auto& parameter = std::get<models::continuous_parameter>(
        hosted.parameter_page->data().plugin_data.parameters.at(parameter_id(7)));
    parameter.parameter_value.value = 0.75F;
    hosted.parameter_page->notify_parameter_value_changed(parameter_id(7));
    // The host library has no page command: the page goes as the agent's
    // own message, after all of the above.
    send(array({2, "client_page_set", array({"Synth", "mixer"})}));

    ASSERT_TRUE(waitOnEventThread([&] {
        const auto& instances = application->clientManager().instanceClients();
        return instances.contains(synth) && instances.at(synth)->page() == odr::pmx::instance::instance_page::mixer;
    }));
    onEventThread([&] {
        const auto& shown = application->clientManager().instanceClients().at(synth)->models();
        const auto& tracks = shown.mixer->get_data().track_infos;
        EXPECT_THAT(tracks, SizeIs(2));
        if (tracks.size() == 2) {
            EXPECT_EQ(tracks[0].name, "Bass");
            EXPECT_EQ(tracks[0].meter, (models::track_meter{0.5F, 1.0F}));
            EXPECT_EQ(tracks[1].meter, (models::track_meter{0.25F, 0.0F}));
        }
        EXPECT_TRUE(shown.browser->get_data().filters.user_saved);
        EXPECT_THAT(shown.browser->get_data().sounds.items, SizeIs(3));
        EXPECT_EQ(shown.browser->get_data().sounds.selected_index, std::optional<std::int32_t>(2));
        const auto& plugin = shown.parameters->get_data().plugin_data;
        EXPECT_EQ(plugin.name, "Reverb");
        const auto* value = plugin.parameters.contains(parameter_id(7))
                                ? std::get_if<models::continuous_parameter>(&plugin.parameters.at(parameter_id(7)))
                                : nullptr;
        EXPECT_TRUE(value != nullptr && value->parameter_value.value == 0.75F);
        return true;
    });
    EXPECT_TRUE(log.contains("add instance Synth"));
    // The instance's device-owned state reaches the host application.
    EXPECT_TRUE(pumpUntil([&] { return std::ranges::find(heard->clients, synth) != heard->clients.end(); }));
}

// The coprocessor's controls on a focused instance: the transport and edit
// buttons become the agent's plug-in actions (the transport also while an
// on-device page holds the focus), the mode buttons switch the page, which
// the agent hears, and an encoder on the parameter page changes the
// parameter under it.
TEST_F(StandInAgent, TheControlsOfAFocusedInstanceReachTheAgentAsPluginActionsAndPages)
{
    constexpr unsigned stop_button = 8;
    constexpr unsigned undo_button = 13;
    constexpr unsigned browser_button = 32;
    constexpr unsigned plugin_button = 33;
    constexpr unsigned midi_page_button = 6;
    connectHost();
    handshake();
    instance_models hosted;
    auto& plugin = hosted.parameter_page->data().plugin_data;
    plugin.name = "Reverb";
    plugin.parameters.emplace(parameter_id(7), models::continuous_parameter{{.value = 0.25F, .display_value = "25"}, {}});
    hosted.parameter_page->data().host_owned_viewstate.vts1_layout =
        models::vts1_layout{{models::layout_section{"Main", {models::layout_parameter{7, "Size"}}}}};
    host().add_instance(synth, {.name = "Synth", .version = "1", .type = instance_type::vst3}, hosted);
    send(array({2, "client_instance_set_host_owned_instance_client_state",
                array({"Synth", map({{"browser_enabled", true},
                                     {"transport_section_state", map({{"transport", "stopped"}, {"recording", "off"}})},
                                     {"undo_state", map({{"can_undo", true}, {"can_redo", false}})}})})}));
    host().focus(synth);
    ASSERT_TRUE(waitOnEventThread([&] {
        const auto& instances = application->clientManager().instanceClients();
        return instances.contains(synth) && instances.at(synth)->focused() &&
               instances.at(synth)->parameter_page().slot(0).parameter == parameter_id(7) &&
               instances.at(synth)->models().state->get_host_owned_state().undo_state.has_value();
    }));
    const auto press = [&](unsigned button) {
        hold({button});
        hold({});
    };
    press(stop_button);
    press(undo_button);
    press(browser_button);
    EXPECT_TRUE(pumpUntil([&] { return heard->actions.size() == 2 && heard->states.size() >= 1; }));
    EXPECT_TRUE(waitOnEventThread(
        [&] { return application->clientManager().instanceClients().at(synth)->page() == odr::pmx::instance::instance_page::browser; }));
    // On the browser page encoder 3, turned by a tenth from where the
    // coprocessor's first report put it, steps through the banks.
    std::vector<std::uint8_t> report(28, 0);
    report[0] = 0x02;
    report[6] = 100;
    ASSERT_TRUE(simulated->coprocessor().send_hid_report(report));
    EXPECT_TRUE(pumpUntil([&] { return heard->actions.size() == 3; }));
    press(plugin_button);
    // On the parameter page encoder 1 turned by a tenth.
    report[2] = 100;
    ASSERT_TRUE(simulated->coprocessor().send_hid_report(report));
    EXPECT_TRUE(pumpUntil([&] { return heard->actions.size() == 4; }));
    // The settings page takes the focus; Stop still reaches the instance.
    hold({shift_button});
    hold({shift_button, midi_page_button});
    hold({shift_button});
    hold({});
    EXPECT_TRUE(waitOnEventThread([&] { return !application->clientManager().instanceClients().at(synth)->focused(); }));
    press(stop_button);
    EXPECT_TRUE(pumpUntil([&] { return heard->actions.size() == 5; }));
    EXPECT_THAT(heard->actions, ElementsAre(R"(Synth {"daw_stop":null})", R"(Synth {"daw_undo":null})",
                                            R"(Synth {"browser_navigate_bank":2})",
                                            R"(Synth {"plugin_parameter_value_change":[7,0.1]})",
                                            R"(Synth {"daw_stop":null})"));
    EXPECT_THAT(heard->states, ::testing::IsSupersetOf({R"({"page":"browser","has_keyglow_focus":true})",
                                                        R"({"page":"parameter","has_keyglow_focus":true})"}));
}

// The agent's parameter page and plug-in chain for a focused instance: the
// screen shows the page's parameter, the encoder above it moves the discrete
// parameter by one of its five steps, and a screen button moves on in the
// chain; both reach the agent as plug-in actions. The agent's answer to the
// step shows on the page.
TEST_F(StandInAgent, AnAgentsParameterPageIsShownItsEncoderAndChainButtonsReachTheAgentAndItsValueUpdateShows)
{
    constexpr unsigned display_button_2 = 21;
    connectHost();
    handshake();
    instance_models hosted;
    auto& plugin = hosted.parameter_page->data().plugin_data;
    plugin.name = "Filter Bank";
    plugin.parameters.emplace(parameter_id(9), models::discrete_parameter{{.index = 0, .display_value = "Low"},
                                                                          models::value_parameter_style{},
                                                                          {.num_values = 5}});
    hosted.parameter_page->data().host_owned_viewstate.vts1_layout =
        models::vts1_layout{{models::layout_section{"Bands", {models::layout_parameter{9, "Mode"}}}}};
    for (const char* name : {"Filter Bank", "Delay", "Empty"}) {
        hosted.plugin_chain->data().plugins.emplace_back().name = name;
    }
    host().add_instance(synth, {.name = "Synth", .version = "1", .type = instance_type::vst3}, hosted);
    host().focus(synth);
    ASSERT_TRUE(waitOnEventThread([&] {
        const auto& instances = application->clientManager().instanceClients();
        if (!instances.contains(synth) || !instances.at(synth)->focused()) {
            return false;
        }
        const auto& slot = instances.at(synth)->parameter_page().slot(0);
        return slot.parameter == parameter_id(9) && slot.parameter_step == 0.25F &&
               instances.at(synth)->models().plugin_chain->get_data().plugins.size() == 3;
    }));
    ASSERT_TRUE(pumpUntil([&] {
        QQuickWindow* window = testing::shown_window();
        return window != nullptr && std::ranges::count(testing::visible_texts(*window), std::string("Mode")) == 1;
    }));
    EXPECT_EQ(application->displayRenderer().deviceDisplayModel().parameterPageModel()->name(), "Filter Bank");

    // Encoder 1 turned by a tenth from where the coprocessor's first report
    // put it: one step.
    std::vector<std::uint8_t> report(28, 0);
    report[0] = 0x02;
    report[2] = 100;
    ASSERT_TRUE(simulated->coprocessor().send_hid_report(report));
    hold({display_button_2});
    hold({});
    EXPECT_TRUE(pumpUntil([&] { return heard->actions.size() == 2; }));
    EXPECT_THAT(heard->actions, ElementsAre(R"(Synth {"plugin_parameter_value_change":[9,0.25]})",
                                            R"(Synth {"plugin_chain_navigate":1})"));

    // The host takes the step and answers with the parameter's new value,
    // which the knob's name line on the screen holds for a touch.
    std::get<models::discrete_parameter>(plugin.parameters.at(parameter_id(9))).parameter_value = {
        .index = 1, .display_value = "Mid"};
    hosted.parameter_page->notify_parameter_value_changed(parameter_id(9));
    EXPECT_TRUE(pumpUntil([&] {
        QQuickWindow* window = testing::shown_window();
        QQuickItem* page = window != nullptr ? testing::item_named(window->contentItem(), QStringLiteral("vtsPage"))
                                             : nullptr;
        QQuickItem* nameLine =
            testing::item_named(testing::item_named(page, QStringLiteral("parameter0")), QStringLiteral("nameLine"));
        return nameLine != nullptr && nameLine->property("hiddenText").toString() == "Mid";
    }));
}

// An agent's plug-in with twelve edit pages: screen button 8 opens the edit
// mode, whose group buttons show five pages behind the "Tabs" pager, and
// screen button 2 pages the list on the screen.
TEST_F(StandInAgent, TheEditPagesOfAnAgentsPluginArePagedOnTheScreenByFive)
{
    constexpr unsigned display_button_8 = 19;
    constexpr unsigned display_button_2 = 21;
    connectHost();
    handshake();
    instance_models hosted;
    auto& page = hosted.parameter_page->data();
    page.plugin_data.name = "Console";
    page.plugin_data.parameters.emplace(parameter_id(1), models::continuous_parameter{{.value = 0.5F, .display_value = "50"}, {}});
    const models::layout_section section{"Main", {models::layout_parameter{1, "Gain"}}};
    page.host_owned_viewstate.vts2_layout.emplace().performance_mode.push_back(section);
    for (int group = 0; group < 12; ++group) {
        page.host_owned_viewstate.vts2_layout->groups.push_back({"Page " + std::to_string(group), {section}});
    }
    page.device_owned_viewstate.view_address = models::vts2_view_address{};
    host().add_instance(synth, {.name = "Synth", .version = "1", .type = instance_type::vst3}, hosted);
    host().focus(synth);
    ASSERT_TRUE(waitOnEventThread([&] {
        const auto& instances = application->clientManager().instanceClients();
        return instances.contains(synth) && instances.at(synth)->focused() &&
               instances.at(synth)->parameter_page().slot(0).parameter == parameter_id(1);
    }));
    const auto shown = [](const std::vector<std::string>& texts) {
        QQuickWindow* window = testing::shown_window();
        if (window == nullptr) {
            return false;
        }
        const auto visible = testing::visible_texts(*window);
        return std::ranges::all_of(texts, [&](const std::string& text) { return std::ranges::count(visible, text) > 0; });
    };
    ASSERT_TRUE(pumpUntil([&] { return shown({"Gain"}); }));
    hold({display_button_8});
    hold({});
    EXPECT_TRUE(pumpUntil([&] { return shown({"Tabs 1/3", "Page 0", "Page 4"}); }));
    hold({display_button_2});
    hold({});
    EXPECT_TRUE(pumpUntil([&] { return shown({"Tabs 2/3", "Page 5", "Page 9"}); }));
    const auto& groups = application->displayRenderer().deviceDisplayModel().parameterPageModel()->groups();
    EXPECT_EQ(groups.visibleGroupIndex(), 5);
    EXPECT_EQ(groups.selectedGroupIndex(), 0);
}

// A DAW of the generic DAW protocol with the agent's instance of the plug-in
// the DAW has in focus: once the DAW names that plug-in, the instance's
// parameter page lists the DAW's chain, and a screen button selects a plug-in
// of it in the DAW and opens that plug-in's DAW parameters on the mixer page.
TEST_F(StandInAgent, TheInstanceOfTheDawsFocusedPluginSelectsInTheDawsChainWithTheScreenButtons)
{
    using generic_daw::make_daw_sysex;
    constexpr unsigned display_button_2 = 21;
    const auto text = [](std::string_view bytes) { return std::vector<std::uint8_t>(bytes.begin(), bytes.end()); };
    testing::midi_peer daw(*simulated, 1);
    connectHost();
    handshake();
    instance_models hosted;
    for (const char* name : {"Synth", "Delay", "Empty"}) {
        hosted.plugin_chain->data().plugins.emplace_back().name = name;
    }
    host().add_instance(synth, {.name = "Synth", .version = "1", .type = instance_type::vst3}, hosted);
    send(array({2, "client_instance_set_host_owned_instance_client_state",
                array({"Synth", map({{"dawcontrol_plugin_identifier", "synth-1"}})})}));
    ASSERT_TRUE(daw.control_change(1, 4));
    ASSERT_TRUE(daw.receives({0xBF, 1, 4}));
    ASSERT_TRUE(daw.send(make_daw_sysex(7, 5, 0, text("Bitwig"))));
    ASSERT_TRUE(daw.send(make_daw_sysex(0x71, 0, 0, text(std::string_view("Synth\0Delay\0Reverb", 18)))));
    // The DAW, so named, takes the focus at once; then the agent focuses its instance.
    ASSERT_TRUE(waitOnEventThread([&] {
        auto& manager = application->clientManager();
        return manager.instanceClients().contains(synth) && manager.globalStateModel().plugin_button_available() &&
               manager.focusedClient() == std::optional(client_odr_client_name{vq::symbol("genericdaw")});
    }));
    host().focus(synth);
    const auto instance = [&] { return application->clientManager().instanceClients().at(synth); };
    ASSERT_TRUE(waitOnEventThread([&] { return instance()->focused(); }));
    EXPECT_FALSE(onEventThread([&] { return instance()->chain_linked(); }));

    ASSERT_TRUE(daw.send(make_daw_sysex(0x41, 0, 0, text("synth-1"))));
    ASSERT_TRUE(waitOnEventThread([&] { return instance()->chain_linked(); }));
    hold({display_button_2});
    hold({});
    EXPECT_TRUE(daw.receives(testing::midi_peer::wire(make_daw_sysex(0x70, 0, 1, {}))));
    EXPECT_TRUE(testing::process_events_until([&] { return page() == Pages::Mixer; }));
    EXPECT_EQ(onEventThread([&] { return application->clientManager().focusedClient(); }),
              std::optional(client_odr_client_name{vq::symbol("genericdaw")}));
    for (const auto& message : daw.received()) {
        EXPECT_TRUE(testing::midi_peer::well_formed(message)) << ::testing::PrintToString(message);
    }
}

// With the DAW control client on its parameters page, the focus follows the
// plug-in the DAW focuses to the agent's instance of it; on the mixer's
// volume page it stays.
TEST_F(StandInAgent, OnTheDawsParametersPageTheFocusFollowsThePluginTheDawFocuses)
{
    using generic_daw::make_daw_sysex;
    constexpr unsigned plugin_button = 33;
    const auto text = [](std::string_view bytes) { return std::vector<std::uint8_t>(bytes.begin(), bytes.end()); };
    const client_odr_client_name genericdaw{vq::symbol("genericdaw")};
    testing::midi_peer daw(*simulated, 1);
    connectHost();
    handshake();
    instance_models hosted;
    host().add_instance(synth, {.name = "Synth", .version = "1", .type = instance_type::vst3}, hosted);
    send(array({2, "client_instance_set_host_owned_instance_client_state",
                array({"Synth", map({{"dawcontrol_plugin_identifier", "synth-1"}})})}));
    ASSERT_TRUE(daw.control_change(1, 4));
    ASSERT_TRUE(daw.send(make_daw_sysex(7, 5, 0, text("Bitwig"))));
    ASSERT_TRUE(daw.send(make_daw_sysex(0x71, 0, 0, text(std::string_view("Synth\0Delay", 11)))));
    auto& manager = application->clientManager();
    ASSERT_TRUE(waitOnEventThread([&] {
        return manager.globalStateModel().mapped_client("synth-1") == std::optional(synth) &&
               manager.globalStateModel().plugin_button_available() && manager.focusedClient() == std::optional(genericdaw);
    }));
    const auto daw_focuses = [&](std::string_view identifier) {
        ASSERT_TRUE(daw.send(make_daw_sysex(0x41, 0, 0, text(identifier))));
        ASSERT_TRUE(waitOnEventThread(
            [&] { return manager.globalStateModel().daw_focused_plugin() == std::optional(std::string(identifier)); }));
    };

    daw_focuses("synth-1");
    EXPECT_EQ(onEventThread([&] { return manager.focusedClient(); }), std::optional(genericdaw));

    // A plug-in of no instance; then the Plug-in button opens the DAW's
    // parameters page.
    daw_focuses("delay-1");
    press(plugin_button);
    ASSERT_TRUE(waitOnEventThread([&] { return manager.globalStateModel().follow_daw_plugin(); }));
    daw_focuses("synth-1");
    EXPECT_TRUE(waitOnEventThread([&] { return manager.focusedClient() == std::optional(synth); }));
}

// The device pretends to speak 2.3.0 (the developer's override file): the
// host's 2.4.0 is a minor version ahead, and the firmware needs an update.
// The focused instance's browser on the screen: the host's sounds, filters
// and settings reach the browser page of the running program, drawn by the
// software renderer and probed.
TEST_F(StandInAgent, TheFocusedInstancesBrowserIsDrawnOnTheBrowserPage)
{
    using namespace models::testing;
    const testing::qt_warning_record qt;
    connectHost();
    handshake();
    instance_models hosted;
    auto& data = hosted.browser->data();
    for (const char* name : {"Grand", "Upright", "Felt"}) {
        data.sounds.items.emplace_back().name = name;
    }
    data.sounds.selected_index = 1;
    data.filters.brands = {{{"Acme"}}, 0};
    data.filters.products = {{{"Keys Collection", std::nullopt, std::nullopt}}, 0};
    host().add_instance(synth, {.name = "Synth", .version = "1", .type = instance_type::vst3}, hosted);
    send(array({2, "client_instance_set_host_owned_instance_client_state",
                array({"Synth", map({{"browser_enabled", true}, {"current_track_name", "Keys"}})})}));
    host().focus(synth);
    send(array({2, "client_page_set", array({"Synth", "browser"})}));

    DisplayRenderer& display = application->displayRenderer();
    BrowserModel& browser = *display.deviceDisplayModel().browserModel();
    const auto browserPage = [&]() -> QQuickItem* {
        for (QQuickWindow* window : testing::quick_windows()) {
            for (QQuickItem* item : testing::visible_items(window->contentItem(), "QQuickItem")) {
                if (item->objectName() == "browser") {
                    return item;
                }
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(pumpUntil([&] {
        return display.deviceDisplayModel().activePage() == Pages::Browser && browser.sounds()->numberOfSounds() == 3 &&
               browser.products()->selectedIndex() == 0 && browserPage() != nullptr;
    }));
    // Set while the page shows: the filters are shown as pills.
    hosted.browser->settings().reset_filters_enabled = true;
    hosted.browser->notify_settings_changed();
    ASSERT_TRUE(pumpUntil([&] { return browser.resetFiltersEnabled(); }));
    // The menu settles, loads and fades in. The page's asynchronous parts
    // are made a piece each frame, the filter bar's labels among them, which
    // a loaded machine spreads over more frames.
    const auto until = std::chrono::steady_clock::now() + 600ms;
    pumpUntil([&] { return std::chrono::steady_clock::now() >= until; });
    ASSERT_TRUE(pumpUntil([&] {
        QQuickItem* const menu = testing::item_named(browserPage(), "filterMenu");
        const QQmlIncubationController* const incubation = qmlEngine(browserPage())->incubationController();
        return menu != nullptr && menu->opacity() == 1.0 &&
               (incubation == nullptr || incubation->incubatingObjectCount() == 0);
    }));
    QQuickWindow& window = *browserPage()->window();
    const auto texts = testing::visible_texts(window);
    EXPECT_THAT(texts, ::testing::IsSupersetOf({"Load", "Keys", "Acme", "Keys Collection", "Grand", "Upright", "Felt",
                                                "3 Results"}));
    const QImage image = testing::grab(window);
    ASSERT_EQ(image.size(), QSize(1280, 480));
    const QColor bright(0xed, 0xed, 0xed);
    // Below the 54-pixel header: the info bar with the track name at the left
    // and the two pills at the right, before the prehear mark.
    EXPECT_TRUE(testing::holds(image, QRect(12, 54, 200, 56), bright, 24));
    EXPECT_TRUE(testing::near(testing::colour_at(image, 1212 - 6, 54 + 28), bright));
    // The product's tile, framed, with the folder picture (it has none).
    EXPECT_TRUE(testing::near(testing::colour_at(image, 32, 110 + 40), bright));
    EXPECT_TRUE(testing::holds(image, QRect(36, 114, 176, 88), QColor(124, 124, 124), 4));
    // The second sound highlighted, the counter bright at the eighth encoder.
    EXPECT_TRUE(testing::near(testing::colour_at(image, 845, 110 + 60), QColor(0x2f, 0x2f, 0x2f), 2));
    EXPECT_FALSE(testing::near(testing::colour_at(image, 845, 110 + 20), QColor(0x2f, 0x2f, 0x2f), 2));
    EXPECT_TRUE(testing::holds(image, QRect(1120, 424, 159, 56), bright, 24));
    for (const std::string& warning : qt.warnings()) {
        EXPECT_EQ(warning.find(".qml"), std::string::npos) << warning;
    }
}

// The screen reader on the focused instance's browser page: a turn of the
// joycoder moves to another preset, whose name the reader speaks while Speak
// Preset is on (the default); Shift and screen button 4 switch it off, and
// the next preset goes unspoken.
TEST_F(StandInAgent, TheScreenReaderSpeaksTheFocusedPresetUntilSpeakPresetIsSwitchedOff)
{
    connectHost();
    handshake();
    instance_models hosted;
    auto& data = hosted.browser->data();
    for (const char* name : {"Grand", "Upright", "Felt"}) {
        data.sounds.items.emplace_back().name = name;
    }
    data.sounds.selected_index = 1;
    host().add_instance(synth, {.name = "Synth", .version = "1", .type = instance_type::vst3}, hosted);
    send(array({2, "client_instance_set_host_owned_instance_client_state",
                array({"Synth", map({{"browser_enabled", true}})})}));
    host().focus(synth);
    send(array({2, "client_page_set", array({"Synth", "browser"})}));
    BrowserModel& browser = *application->displayRenderer().deviceDisplayModel().browserModel();
    ASSERT_TRUE(pumpUntil([&] {
        return application->displayRenderer().deviceDisplayModel().activePage() == Pages::Browser &&
               browser.sounds()->numberOfSounds() == 3;
    }));

    // Report 0x01 keeps the joycoder's position, which the buttons' reports
    // would otherwise turn back.
    std::uint8_t joycoder = 0;
    const auto controls = [&](std::initializer_list<unsigned> held) {
        auto report = held_buttons_report(held);
        report[6] = joycoder;
        ASSERT_TRUE(simulated->coprocessor().send_hid_report(report));
    };
    controls({shift_button});
    controls({shift_button, daw_button});
    controls({});
    ASSERT_TRUE(pumpUntil([&] { return !accessibilityEventsFrom(0).empty(); }));
    ASSERT_TRUE(agent->send(array({2, "accessibility_set_status", array({map({{"connected", true}})})}).encoded()));
    constexpr std::size_t description = 1 + 10 + 2 * 62 + 1;
    ASSERT_TRUE(pumpUntil([&] { return accessibilityEventsFrom(0).size() >= description; }));

    // A turn of the joycoder, which the instance client hands the host as a
    // plugin action; the host moves to `preset`. Returns the first event
    // after the turn.
    const auto turnTo = [&](std::int32_t preset) {
        const std::size_t seen = accessibilityEventsFrom(0).size();
        const std::size_t asked = heard->actions.size();
        ++joycoder;
        controls({});
        EXPECT_TRUE(pumpUntil([&] { return heard->actions.size() > asked; }));
        hosted.browser->data().sounds.selected_index = preset;
        hosted.browser->notify_sound_selection_changed();
        return seen;
    };
    const auto spokenAfter = [&](std::size_t seen, const std::string& preset) {
        const auto lines = accessibilityEventsFrom(seen);
        const auto named = std::ranges::find(lines, "set_control_data 8 51 0 0 0 " + preset);
        return std::find(named, lines.end(), "trigger_speech 8 51") != lines.end();
    };
    // Pumps a while: a control spoken less than 100 ms ago is spoken again
    // when its data are brought up to date, whatever its type.
    const auto settle = [&] {
        const auto until = std::chrono::steady_clock::now() + 200ms;
        pumpUntil([&] { return std::chrono::steady_clock::now() >= until; });
    };
    // The host's new preset is spoken when it comes within that while of the
    // turn's own speech: a loaded machine may take longer, and the next turn
    // (to the preset before, then back) tries again.
    bool feltSpoken = false;
    for (int turn = 0; turn < 6 && !feltSpoken; ++turn) {
        const bool toFelt = turn % 2 == 0;
        const std::size_t seen = turnTo(toFelt ? 2 : 1);
        const bool spoken = link->pump_until([&] { return spokenAfter(seen, toFelt ? "Felt" : "Upright"); },
                                             [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }, 2s);
        feltSpoken = toFelt && spoken;
        settle();
    }
    EXPECT_TRUE(feltSpoken);

    // Shift again within half a second of the last would toggle the
    // training mode.
    const auto calm = std::chrono::steady_clock::now() + 600ms;
    pumpUntil([&] { return std::chrono::steady_clock::now() >= calm; });
    controls({shift_button});
    controls({shift_button, display_button_4});
    controls({shift_button});
    controls({});
    ASSERT_TRUE(eventuallyOnEventThread(
        [&] { return !application->deviceSettings().settings_model()->get_data().speak_browser_preset; }));
    // The joycoder, linked to the preset's name, is silent from now on.
    constexpr std::uint32_t joycoder_encoder_control = 51;
    ASSERT_TRUE(eventuallyOnEventThread([&] {
        return application->accessibilityHub().control_type(joycoder_encoder_control) ==
               accessibility_control_type::silent;
    }));
    settle();
    const std::size_t grand = turnTo(0);
    ASSERT_TRUE(pumpUntil([&] {
        return ::testing::Value(accessibilityEventsFrom(grand), ::testing::Contains("set_control_data 8 51 0 0 0 Grand"));
    }));
    settle();
    EXPECT_THAT(accessibilityEventsFrom(grand), ::testing::Not(::testing::Contains("trigger_speech 8 51")));
}

TEST_F(StandInAgent, AHostOfAnotherMinorVersionGetsTheUpdateNotice)
{
    board().write_board_file("/vq/.protocol-version", "2.3.0\n");
    connectHost();
    handshake();
    EXPECT_TRUE(eventuallyOnEventThread([&] {
        const auto& notices = application->clientManager().globalNotifications();
        return std::ranges::any_of(notices, [](const models::global_notification& notice) {
            return notice.notification.title == "Get the latest update";
        });
    }));
    EXPECT_TRUE(log.contains("info: Overriding protocol_version (2.4.0) with: 2.3.0. Current host_protocol_version is "
                             "2.4.0"));
}

// The deadline runs on the real clock here: ten seconds in which the host's
// clock stands still and it sends no heartbeat.
TEST_F(StandInAgent, SilencePastTheDeadlineEndsTheAgentsConnectionAndTheNextHeartbeatAsksForAHandshake)
{
    connectHost(true);
    handshake();
    ASSERT_TRUE(host().heartbeat_running());
    ASSERT_TRUE(agentConnected(true));
    std::this_thread::sleep_for(AgentHeartbeatMonitor::timeout / 2);
    ASSERT_TRUE(agentConnected(false));
    EXPECT_TRUE(log.contains("AgentHeartbeatMonitor: heartbeat reply timed out. Agent probably died"));

    // The host's next heartbeat is answered with a request for a handshake;
    // the host handshakes again and the agent is connected once more. The
    // host beats on from then: with its clock standing still the renderer's
    // new deadline would end the connection again ten seconds after that
    // heartbeat, on a busy machine before the waits see it. Its later beats
    // are expected ones: no second request.
    const auto request = array({2, "agent_heartbeat_request_handshake", array({})}).encoded();
    link->executor().advance(protocol::pmx::heartbeat_timer::period);
    EXPECT_TRUE(pumpBeatingUntil([&] { return std::ranges::count(agent->received(), request) == 1; }));
    EXPECT_TRUE(pumpBeatingUntil(
        [&] { return onEventThread([&] { return application->clientManager().agentConnected(); }); }));
    EXPECT_EQ(std::ranges::count(agent->received(), request), 1);
}

}  // namespace
}  // namespace vq::odr::renderer

namespace vq::odr::renderer {
namespace {

constexpr unsigned midi_button = 6;
constexpr std::uint8_t midi_led = 10;

// The focus in the running program: page buttons from the coprocessor
// simulator, the agent's instances and the USB host's coming and going.
class StandInFocus : public StandInLeds {
protected:
    // Recording stand-ins for on-device clients that have not joined yet,
    // registered as the client manager registers its own: before the focus
    // observer counts instances.
    void addOnDeviceClients(std::initializer_list<std::string_view> names)
    {
        onEventThread([&] {
            auto& manager = application->clientManager();
            for (const auto name : names) {
                const auto client = std::make_shared<testing::recording_client>(name);
                // In place of the renderer's own client of that name.
                manager.focusSwitcher().unregister_device_client(client->name());
                manager.focusSwitcher().register_device_client(client);
                manager.globalStateModel().remove_instance_name(client->name());
                onDevice.push_back(client);
            }
            return true;
        });
    }
    void removeOnDeviceClients()
    {
        onEventThread([&] {
            for (const auto& client : onDevice) {
                application->clientManager().focusSwitcher().unregister_device_client(client);
            }
            return true;
        });
    }
    std::optional<client_odr_client_name> focused()
    {
        return onEventThread([&] { return application->clientManager().focusedClient(); });
    }
    bool focusBecomes(std::string_view name)
    {
        return waitOnEventThread([&] {
            const auto client = application->clientManager().focusedClient();
            return client && *client == name;
        });
    }
    // The names of the agent's notifications of `method`, in order.
    std::vector<std::string> namesSent(std::string_view method)
    {
        std::vector<std::string> names;
        for_each_notification(agent->received(), [&](const std::string& sent, const msgpack::object& parameter) {
            if (sent == method) {
                names.push_back(parameter.type == msgpack::type::STR ? parameter.as<std::string>() : "none");
            }
        });
        return names;
    }
    bool keyLightsWith(std::string_view instance)
    {
        return waitOnEventThread([&] {
            const auto& instances = application->clientManager().instanceClients();
            const auto found = instances.find(client_odr_client_name(vq::symbol(instance)));
            return found != instances.end() && found->second->keyglow_owner;
        });
    }

    std::vector<std::shared_ptr<testing::recording_client>> onDevice;
};

TEST_F(StandInFocus, PageButtonsMoveTheFocusAndLightTheirButtonAndAnInstanceTakesTheKeyLights)
{
    ASSERT_TRUE(rootKeyKnown());
    handshake();
    ASSERT_TRUE(waitForMessages(3));
    addOnDeviceClients({"settings"});

    // The standalone MIDI client holds the focus from the start with MIDI
    // lit; Shift and MIDI open Settings.
    std::size_t seen = 0;
    EXPECT_TRUE(focusBecomes("standalone_midi"));
    EXPECT_TRUE(buttonReportWith(midi_led, 126, seen));
    hold({shift_button});
    hold({shift_button, midi_button});
    hold({shift_button});
    hold({});
    EXPECT_TRUE(focusBecomes("settings"));

    // The agent focuses its instance: the instance takes the key lights and
    // the agent hears it is active; MIDI takes them back.
    send(array({2, "client_instance_add", array({"instance_00", map({{"name", "Synth"}, {"type", "vst3"}})})}));
    send(array({2, "client_focus_acquire", array({"instance_00"})}));
    EXPECT_TRUE(keyLightsWith("instance_00"));
    seen = simulated->coprocessor().hid_output_reports().size();
    hold({midi_button});
    hold({});
    EXPECT_TRUE(focusBecomes("standalone_midi"));
    EXPECT_TRUE(buttonReportWith(midi_led, 126, seen));
    EXPECT_FALSE(onEventThread([&] {
        return application->clientManager().instanceClients().begin()->second->keyglow_owner;
    }));
    // The standalone MIDI client held the focus from the start: MIDI kept it.
    ASSERT_TRUE(testing::process_events_until([&] { return namesSent("set_focus").size() >= 3; }));
    EXPECT_THAT(namesSent("set_focus"), ElementsAre("settings", "instance_00", "standalone_midi"));
    // The instance stays active behind the MIDI page.
    EXPECT_EQ(namesSent("set_active_instance_client").back(), "instance_00");
    removeOnDeviceClients();
}

// The instance takes a host key list whole; the key-glow engine skips the
// pair below key 0 with one warning and lights the rest above the keys.
TEST_F(StandInFocus, AHostKeyListLightsItsKeysAndOnlyAPairBelowKeyZeroIsSkipped)
{
    ASSERT_TRUE(rootKeyKnown());
    handshake();
    ASSERT_TRUE(waitForMessages(3));
    send(array({2, "client_instance_add", array({"instance_00", map({{"name", "Synth"}, {"type", "vst3"}})})}));
    send(array({2, "client_focus_acquire", array({"instance_00"})}));
    ASSERT_TRUE(keyLightsWith("instance_00"));
    const auto root = onEventThread([&] {
        const auto& properties = application->deviceApplication().deviceProperties();
        return std::get<std::uint32_t>(properties.at(vq::symbol("root_key")).value);
    });

    const std::size_t seen = simulated->coprocessor().hid_output_reports().size();
    constexpr std::uint8_t blue = 46;   // Blue, bright
    constexpr std::uint8_t green = 28;  // Green, dim
    send(array({2, "client_instance_keyglow_set",
                array({"instance_00",
                       map({{"client_midi_addressing",
                             array({array({-1, blue}), array({root + 10, blue}), array({root + 12, green})})}})})}));
    // The key report: 0x82, then one byte per key from the root key up.
    const auto lit = [&] {
        const auto reports = simulated->coprocessor().hid_output_reports();
        return std::any_of(reports.begin() + static_cast<std::ptrdiff_t>(seen), reports.end(), [](const auto& report) {
            return report.size() > 13 && report[0] == 0x82 && report[1 + 10] == blue && report[1 + 11] == 0 &&
                   report[1 + 12] == green;
        });
    };
    EXPECT_TRUE(testing::process_events_until(lit));
    EXPECT_EQ(std::ranges::count(log.lines(),
                                 "warning: keyglow_engine: 1 host key light(s) with a note outside 0 to 127 skipped"),
              1);
}

TEST_F(StandInFocus, ALostHostRemovesTheInstancesAndTheStandaloneClientTakesTheFocus)
{
    ASSERT_TRUE(rootKeyKnown());
    auto& coprocessor = simulated->coprocessor();
    const std::array connected{std::byte{1}};
    ASSERT_TRUE(coprocessor.send_control_frame(0, connected));
    handshake();
    ASSERT_TRUE(waitForMessages(3));
    addOnDeviceClients({"standalone_midi"});
    for (const char* instance : {"instance_00", "instance_01"}) {
        send(array({2, "client_instance_add", array({instance, map({{"name", "Synth"}, {"type", "vst3"}})})}));
    }
    send(array({2, "client_focus_acquire", array({"instance_01"})}));
    ASSERT_TRUE(focusBecomes("instance_01"));
    EXPECT_TRUE(keyLightsWith("instance_01"));

    const std::array disconnected{std::byte{0}};
    ASSERT_TRUE(coprocessor.send_control_frame(0, disconnected));
    EXPECT_TRUE(focusBecomes("standalone_midi"));
    EXPECT_TRUE(waitOnEventThread([&] {
        auto& manager = application->clientManager();
        return manager.instanceClients().empty() && !manager.agentConnected() && !manager.hostConnected() &&
               manager.globalStateModel().instance_names().empty() && !manager.keyglowHandler().owner();
    }));
    removeOnDeviceClients();
}

}  // namespace
}  // namespace vq::odr::renderer
