// The renderer program as the stand-in runs it, on this firmware built for
// the host in place of the coprocessor simulator: the keyboard's controls go
// in on the firmware's simulated chips and come out on the renderer's screen
// and the firmware's LEDs.
#include "app/application/renderer_application.hpp"
#include "app/standin/simulated_board.hpp"
#include "app/testing/waiting.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "board/bootenv/uboot_env_stand_in.hpp"
#include "board/files/application_data_paths.hpp"
#include "board/model/gpio_lines_stand_in.hpp"
#include "board/versions/version_files.hpp"
#include "base/transport/stream_parser.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "protocol/host/host.hpp"
#include "protocol/host/testing/manual_host_executor.hpp"
#include "settings/tests/settings_file_fixture.hpp"
#include "sim_peer/firmware_runner.hpp"
#include "vqcore/board_root.hpp"
#include "tests/cut_frame_filter.hpp"
#include "tests/leds_readback.hpp"
#include "tests/link_fixture.hpp"
#include "tests/usb_host.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

extern "C" {
#include "keybed/event_word.h"
#include "midi_embedded/midi_embedded_template.h"
#include "routing/routing.h"
#include "main/main_fsm.h"
#include "main/main_startup.h"
#include "odr/intercore_odr_sync_in_fsm.h"
#include "odr/intercore_odr_sync_in_guard.h"
#include "odr/intercore_odr_sync_out_fsm.h"
#include "odr/intercore_odr_streams.h"
#include "sim/sim.h"
#include "sim/sim_copro.h"
#include "sim/sim_buttons.h"
#include "sim/sim_keybed.h"
}

namespace m4_test {
namespace {

using vq::odr::renderer::RendererApplication;

constexpr unsigned shift_button = 12;
constexpr unsigned midi_button = 6;
constexpr int settings_page = 5;
constexpr std::uint8_t k61_first_key = 27;
// The LEDs of screen buttons 1 to 8, in the renderer's numbering.
constexpr std::uint32_t first_screen_button_led = 15;

namespace pmx = vq::odr::protocol::pmx;

// The computer's agent on the firmware's host-data interface: its frames go
// out on Sync OUT (0x03) in packets of 512 bytes, and Sync IN (0x83) is read
// without a pause, as the computer's USB host controller does: a transfer
// every millisecond of the firmware's clock, on the firmware's thread, so
// that a loaded machine cannot starve it. What arrived is cut into frames
// for the agent's host endpoint, which runs on the test's thread and clock.
// An agent that keeps its heartbeat asks the renderer to watch it, but beats
// only when the test moves its clock on (`beat`); any other asks the
// renderer not to watch it. A frame the firmware had to cut is followed by
// the cut mark in the same transfer: the agent drops it.
class UsbAgent final : private vq::odr::transport::stream_parser {
public:
    explicit UsbAgent(firmware_runner& firmware, bool keepsHeartbeat = false)
        : firmware_(firmware), endpoint_(executor_, answers_, options(keepsHeartbeat))
    {
        endpoint_.set_message_sender(std::make_unique<Sender>(*this));
        firmware_.every_millisecond([this] { read(); });
    }
    ~UsbAgent() override { firmware_.every_millisecond({}); }

    pmx::host& endpoint() { return endpoint_; }

    // Hands what arrived on Sync IN to the host and runs what it queues.
    void pump()
    {
        std::vector<std::uint8_t> arrived;
        {
            std::lock_guard lock(mutex_);
            arrived.swap(arrived_);
        }
        if (!arrived.empty()) {
            parse(reinterpret_cast<const std::byte*>(arrived.data()), arrived.size());
        }
        cutFrames_.deliver([this](const std::byte* data, std::size_t size) { deliver(data, size); });
        executor_.run_pending();
    }

    // The handshake once both host-data pipes run; true once the renderer
    // has answered it.
    bool handshake()
    {
        if (!vq::odr::renderer::testing::process_events_until([this] {
                return firmware_.run([] { return eStateODRSyncOutFSM == ODR_SYNC_OUT_STATE_RUNNING; });
            })) {
            return false;
        }
        endpoint_.send_handshake();
        return vq::odr::renderer::testing::process_events_until([this] {
            pump();
            return endpoint_.device().has_value();
        });
    }

    // One period of the heartbeat passes: the heartbeat goes out.
    void beat() { executor_.advance(pmx::heartbeat_timer::period); }

    // The agent stops reading Sync IN, with the cable in, and starts again.
    void stopReading() { paused_ = true; }
    void readAgain() { paused_ = false; }
    // The agent reads one transfer, then waits 300 to 900 ms of the
    // firmware's time before the next: never long enough for the firmware
    // to take it for one that does not read.
    void readSlowly() { slow_ = true; }

    // The renderer's handshake replies handled so far.
    int handshakesAnswered() const { return answers_->count; }
    // The renderer's requests for a new handshake received so far.
    int handshakeRequests() const { return handshakeRequests_; }
    // Every message received so far.
    int messagesReceived() const { return messagesReceived_; }
    // The frames dropped as cut so far.
    int cutFramesReceived() const { return cutFrames_.cut(); }
    // The logs of the renderer's system-command replies so far.
    const std::vector<std::string>& logs() const { return answers_->logs; }
    // The crash dumps sent so far.
    const std::vector<pmx::raw_record>& crashdumps() const { return answers_->crashdumps; }

    // A message the host endpoint has no call for, framed as it frames its own.
    bool send(const vq::odr::models::testing::msgpack_literal& message)
    {
        const auto& payload = message.encoded();
        const auto length = static_cast<std::uint32_t>(payload.size());
        std::vector<std::uint8_t> frame(4 + payload.size());
        std::memcpy(frame.data(), &length, 4);
        std::copy(payload.begin(), payload.end(), frame.begin() + 4);
        return write(frame.data(), frame.size());
    }

private:
    static pmx::host_options options(bool keepsHeartbeat)
    {
        pmx::host_options options;
        options.agent_version = "agent 7";
        options.flags.disable_heartbeat_validation = !keepsHeartbeat;
        return options;
    }

    struct Answers final : pmx::abstract_host_listener {
        void device_connected(const pmx::device_info&) override { ++count; }
        void system_command_reply_with_log(vq::odr::system::system_command, const std::string& log) override
        {
            logs.push_back(log);
        }
        void crashdump(const pmx::raw_record& dump) override { crashdumps.push_back(dump); }
        int count = 0;
        std::vector<std::string> logs;
        std::vector<pmx::raw_record> crashdumps;
    };

    class Sender final : public vq::odr::transport::abstract_message_sender {
    public:
        explicit Sender(UsbAgent& agent) : agent_(agent) {}
        bool send_message(const std::byte* data, std::size_t size) override
        {
            return agent_.write(reinterpret_cast<const std::uint8_t*>(data), size);
        }

    private:
        UsbAgent& agent_;
    };

    // One bulk transfer: packets of 512 bytes, each sent again while the
    // device answers NAK (the renderer behind); false when it never takes one.
    bool write(const std::uint8_t* data, std::size_t size)
    {
        for (std::size_t offset = 0; offset < size; offset += 512) {
            const auto length = static_cast<std::uint32_t>(std::min<std::size_t>(512, size - offset));
            const bool taken = vq::odr::renderer::testing::process_events_until([&] {
                return firmware_.run([&] { return SimUsb_eOut(0x03, data + offset, length); }) == SIM_USB_ACK;
            });
            if (!taken) {
                return false;
            }
        }
        return true;
    }

    // On the firmware's thread, once a millisecond.
    void read()
    {
        static constexpr std::uint64_t pacesMs[] = {300, 900, 550, 720, 410, 860, 330, 640};
        if (paused_ || Sim_uGetNowUs() < nextReadUs_) {
            return;
        }
        const std::vector<std::uint8_t> chunk = usbIn(0x83);
        if (chunk.empty()) {
            return;
        }
        {
            std::lock_guard lock(mutex_);
            arrived_.insert(arrived_.end(), chunk.begin(), chunk.end());
        }
        if (slow_) {
            nextReadUs_ = Sim_uGetNowUs() + pacesMs[transfers_++ % std::size(pacesMs)] * 1000;
        }
    }

    void on_message(const std::byte* data, std::size_t size) override { cutFrames_.take(data, size); }

    void deliver(const std::byte* data, std::size_t size)
    {
        // The host names no methods by id: the request comes by its name.
        using vq::odr::models::testing::array;
        static const auto request = array({2, "agent_heartbeat_request_handshake", array({})}).encoded();
        ++messagesReceived_;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
        if (std::equal(bytes, bytes + size, request.begin(), request.end())) {
            ++handshakeRequests_;
        }
        endpoint_.on_message(data, size);
    }

    firmware_runner& firmware_;
    pmx::testing::manual_host_executor executor_;
    const std::shared_ptr<Answers> answers_ = std::make_shared<Answers>();
    int handshakeRequests_ = 0;
    int messagesReceived_ = 0;
    CutFrameFilter cutFrames_;
    pmx::host endpoint_;
    std::mutex mutex_;
    std::vector<std::uint8_t> arrived_;
    std::atomic<bool> paused_{false};
    std::atomic<bool> slow_{false};
    // The firmware's thread only.
    std::size_t transfers_ = 0;
    std::uint64_t nextReadUs_ = 0;
};

// A device property that is on: true, or a number other than 0.
template <typename Value>
bool isSet(const Value& value)
{
    if constexpr (std::is_same_v<Value, bool>) {
        return value;
    } else if constexpr (std::is_arithmetic_v<Value>) {
        return value != 0;
    } else {
        return false;
    }
}

// Whether the agent's device properties, with what arrived handed over,
// have the sustain pedal plugged in.
bool agentHearsOfTheSustainPedal(UsbAgent& agent)
{
    agent.pump();
    const auto& properties = agent.endpoint().device_properties_model().get_data();
    const auto found = properties.find(vq::symbol("pedal_sustain_connected"));
    return found != properties.end() &&
           std::visit([](const auto& value) { return isSet(value); }, found->second.value);
}

class WholeKeyboard : public vq::os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        vq::odr::renderer::standin::write_board_files();
        // The board has met an agent before: no welcome page.
        std::ofstream(vq::stm32mp1::first_handshake_flag_path()) << '\n';
        auto stored = vq::odr::pmx::settings::make_default_settings_model_data();
        if (storeSettings(stored)) {
            using namespace vq::odr::renderer::testing;
            write_registry_file("UserData.msgpack", map_of(settings_entries(stored)).encoded());
        }
        modelLines.script_chip("gpiochip5", {1, 0, 0});  // a K61
        firmware = std::make_unique<firmware_runner>();
        ASSERT_TRUE(firmware->booted()) << Sim_pcGetTrace();
        beforeTheRendererStarts();
        application.emplace(vq::odr::renderer::chooseStartPath(vq::stm32mp1::check_firmware_versions()), argc, argv);
        ASSERT_TRUE(vq::odr::renderer::testing::process_events_until(
            [this] { return firmware->run([] { return eStateMainFSM == MAIN_STATE_MAIN; }); }))
            << firmwareTrace();
        // The application is up once its MIDI thread runs; its start-up's
        // settings hold once the Event thread has caught up after that.
        ASSERT_TRUE(vq::odr::renderer::testing::process_events_until(
            [] { return vq::odr::renderer::testing::thread_exists("MIDI"); }));
        ASSERT_TRUE(vq::odr::renderer::testing::event_thread_caught_up(*application));
        ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([this] { return routingSettled(); }))
            << routingShown() << firmwareTrace();
    }
    void TearDown() override
    {
        // The firmware took every report the renderer sent.
        const std::string trace = firmwareTrace();
        EXPECT_EQ(trace.find("error processing report"), std::string::npos) << trace;
        application.reset();
        firmware.reset();
    }

    std::string firmwareTrace() { return firmware->run([] { return std::string(Sim_pcGetTrace()); }); }

    // Changes the settings the renderer finds stored when it starts; false
    // leaves none stored.
    virtual bool storeSettings(vq::odr::pmx::settings::settings_model_data&) { return false; }
    // What the firmware's chips hold when the renderer starts.
    virtual void beforeTheRendererStarts() {}

    // The buttons' shift registers with these buttons held and the others
    // let go; one bit a button, as the renderer's button report has them.
    void hold(std::initializer_list<unsigned> held)
    {
        firmware->run([held] {
            for (std::uint32_t byte = 0; byte < 3; ++byte) {
                std::uint8_t value = 0;
                for (const unsigned button : held) {
                    if (button / 8 == byte) {
                        value |= static_cast<std::uint8_t>(1U << (button % 8));
                    }
                }
                SimButtons_vSetByte(byte, value);
            }
        });
        // Past the debouncer.
        const auto now = firmware->run([] { return Sim_uGetNowUs(); });
        ASSERT_TRUE(vq::odr::renderer::testing::process_events_until(
            [&] { return firmware->run([] { return Sim_uGetNowUs(); }) > now + 50'000; }));
    }
    int page() { return application->displayRenderer().deviceDisplayModel().activePage(); }
    // Whether `done` held before the firmware's clock went `firmwareTime`
    // on: a loaded machine runs the firmware's virtual milliseconds, and its
    // timeouts with them, slower than the wall clock.
    template <class Done>
    bool inFirmwareTime(Done done, std::chrono::milliseconds firmwareTime)
    {
        const auto end = firmware->run([] { return Sim_uGetNowUs(); }) +
                         static_cast<std::uint64_t>(firmwareTime.count()) * 1000;
        bool held = false;
        vq::odr::renderer::testing::process_events_until(
            [&] { return (held = done()) || firmware->run([] { return Sim_uGetNowUs(); }) >= end; },
            std::chrono::minutes(2));
        return held;
    }

    // Whether the firmware routes each control group as the renderer's last
    // configuration says. Until the renderer's first one arrives, the
    // firmware's own start-up routing sends the keys to USB and every other
    // group to USB only.
    bool routingSettled()
    {
        const auto sent = application->firmwareController().controlGroupConfiguration();
        return firmware->run([&sent] {
            for (std::uint32_t group = 0; group < ROUTING_CONTROL_GROUPS; ++group) {
                if (ROUTING_CONTROLS_uGetDestination(group) != sent[group]) {
                    return false;
                }
            }
            return true;
        });
    }

    // The renderer's configuration and the firmware's destinations, for a
    // failure's message.
    std::string routingShown()
    {
        const auto sent = application->firmwareController().controlGroupConfiguration();
        std::ostringstream shown;
        shown << std::hex << "renderer";
        for (std::uint32_t group = 0; group < ROUTING_CONTROL_GROUPS; ++group) {
            shown << ' ' << int{sent[group]};
        }
        shown << ", firmware";
        for (std::uint32_t group = 0; group < ROUTING_CONTROL_GROUPS; ++group) {
            shown << ' ' << int{firmware->run([group] { return ROUTING_CONTROLS_uGetDestination(group); })};
        }
        shown << '\n';
        return shown.str();
    }

    // The computer configures the USB device; the renderer, told of the
    // host by the firmware, then has the keys sent to it.
    void connectTheComputer()
    {
        firmware->run([] { usbConfigure(); });
        ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([this] {
            const auto sent = application->firmwareController().controlGroupConfiguration();
            return (sent[ROUTING_GROUP_KEYS] & ROUTING_DEST_MIDI_USB) != 0 && routingSettled();
        })) << "keys routed to "
            << int{firmware->run([] { return ROUTING_CONTROLS_uGetDestination(ROUTING_GROUP_KEYS); })};
    }

    // Keys of the K61's keybed (0 is its lowest) going down or up.
    void keys(std::uint8_t type, std::initializer_list<std::uint8_t> indexes)
    {
        firmware->run([type, indexes] {
            for (const std::uint8_t index : indexes) {
                SimKeybed_vSendWord(KeybedEvent_uMake(type, static_cast<std::uint8_t>(k61_first_key + index),
                                                      type == KEYBED_EVENT_KEY_DOWN ? 1000 : 0));
            }
        });
    }

    // The USB MIDI event packets the computer has read so far.
    std::vector<std::uint32_t> usbMidi()
    {
        firmware->run([this] {
            for (std::vector<std::uint8_t> chunk = usbIn(0x81); !chunk.empty(); chunk = usbIn(0x81)) {
                for (std::size_t i = 0; i + 4 <= chunk.size(); i += 4) {
                    usbPackets.push_back(std::uint32_t{chunk[i]} << 24 | std::uint32_t{chunk[i + 1]} << 16 |
                                         std::uint32_t{chunk[i + 2]} << 8 | chunk[i + 3]);
                }
            }
        });
        return usbPackets;
    }
    // Note Ons less Note Offs the computer has read (cable 0, channel 1).
    int notesSounding()
    {
        int sounding = 0;
        for (const std::uint32_t packet : usbMidi()) {
            sounding += (packet & 0xFFF00000U) == 0x09900000U ? 1 : (packet & 0xFFF00000U) == 0x08800000U ? -1 : 0;
        }
        return sounding;
    }

    // Whether the renderer has taken the change and the firmware no longer
    // sends the keys out itself. The routing passes the Event and IntercoreIO
    // threads and the firmware's loop, which a machine loaded far past its
    // cores slows to seconds each.
    bool switchTheArpeggiatorOn()
    {
        using namespace std::chrono_literals;
        application->dispatchOnEventThread([this] {
            auto& model = application->fluxplayEngineModel();
            model.data().arpeggiator_model.enabled = true;
            model.notify_arpeggiator_changed();
        });
        return vq::odr::renderer::testing::event_thread_caught_up(*application, 30s) &&
               vq::odr::renderer::testing::process_events_until(
                   [this] {
                       return firmware->run([] {
                           return (ROUTING_CONTROLS_uGetDestination(ROUTING_GROUP_KEYS) &
                                   (ROUTING_DEST_MIDI_USB | ROUTING_DEST_MIDI_DIN)) == 0;
                       });
                   },
                   30s);
    }

    // The Note Ons of the note the computer has read (cable 0, channel 1).
    long notesOn(std::uint32_t note)
    {
        const auto packets = usbMidi();
        return std::count_if(packets.begin(), packets.end(), [note](std::uint32_t packet) {
            return (packet & 0xFFFFFF00U) == (0x09900000U | (note << 8));
        });
    }

    // Plays the lowest key once; the velocity of its Note On on USB.
    std::optional<std::uint32_t> velocityOfAKey()
    {
        keys(KEYBED_EVENT_KEY_DOWN, {0});
        std::optional<std::uint32_t> velocity;
        vq::odr::renderer::testing::process_events_until([&] {
            const auto packets = usbMidi();
            for (; velocitiesRead < packets.size() && !velocity; ++velocitiesRead) {
                if ((packets[velocitiesRead] & 0xFFFFFF00U) == 0x09902400U) {
                    velocity = packets[velocitiesRead] & 0x7FU;
                }
            }
            return velocity.has_value();
        });
        keys(KEYBED_EVENT_KEY_UP, {0});
        return velocity;
    }

    // The Note Ons the computer has read (cable 0, channel 1: code index 9
    // with a note on, 8 with a note off).
    std::vector<std::uint32_t> usbNotes()
    {
        std::vector<std::uint32_t> notes;
        for (const std::uint32_t packet : usbMidi()) {
            if ((packet & 0xFFF00000U) == 0x09900000U) {
                notes.push_back((packet >> 8) & 0x7FU);
            }
        }
        return notes;
    }
    // The Note Ons on channel 1 of the DIN port's bytes, running status read.
    std::vector<std::uint32_t> dinNotes()
    {
        const Bytes bytes = firmware->run([] { return dinBytes(); });
        std::vector<std::uint32_t> notes;
        std::uint8_t status = 0;
        std::vector<std::uint8_t> data;
        for (const std::uint8_t byte : bytes) {
            if (byte >= 0xF8) {
                continue;  // real time, between any two bytes
            }
            if (byte & 0x80U) {
                status = byte;
                data.clear();
                continue;
            }
            data.push_back(byte);
            if ((status & 0xE0U) == 0x80U && data.size() == 2) {
                if (status == 0x90 && data[1] != 0) {
                    notes.push_back(data[0]);
                }
                data.clear();
            }
        }
        return notes;
    }
    // Whether the arpeggio of C, E and G went round twice in these notes.
    static bool twoRoundsOfTheChord(const std::vector<std::uint32_t>& notes)
    {
        static const std::vector<std::uint32_t> twoRounds{36, 40, 43, 36, 40, 43};
        return std::search(notes.begin(), notes.end(), twoRounds.begin(), twoRounds.end()) != notes.end();
    }
    // The lights of E and G of the chord, and of D, not held, as the
    // firmware's LED drivers show them.
    std::vector<ShownLed> keyLights()
    {
        constexpr std::uint32_t first_key_led = 76;
        return firmware->run([] {
            return std::vector<ShownLed>{shownLed(first_key_led + 4), shownLed(first_key_led + 7),
                                         shownLed(first_key_led + 2)};
        });
    }
    // Holds C, E and G with the arpeggiator on until the arpeggio has gone
    // round twice on USB and on DIN and the held keys' lights glowed.
    ::testing::AssertionResult playTheChordTwoRounds()
    {
        bool eGlowed = false;
        bool gGlowed = false;
        keys(KEYBED_EVENT_KEY_DOWN, {0, 4, 7});  // C, E and G from the default root key
        // The arpeggio's steps come in real time: a loaded machine that holds
        // the keyboard's threads back for seconds holds them back too.
        const bool played = vq::odr::renderer::testing::process_events_until(
            [&] {
                const auto lights = keyLights();
                eGlowed = eGlowed || lights[0] != lights[2];
                gGlowed = gGlowed || lights[1] != lights[2];
                return twoRoundsOfTheChord(usbNotes()) && twoRoundsOfTheChord(dinNotes()) && eGlowed && gGlowed;
            },
            std::chrono::seconds(60));
        if (played) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << testing::PrintToString(usbNotes()) << "\nDIN "
                                             << testing::PrintToString(dinNotes()) << "\nE glowed " << eGlowed
                                             << ", G glowed " << gGlowed;
    }

    std::vector<std::uint32_t> usbPackets;
    std::size_t velocitiesRead = 0;

    vq::stm32mp1::testing::uboot_env_stand_in bootEnvironment;
    vq::stm32mp1::testing::gpio_lines_stand_in modelLines;
    std::unique_ptr<firmware_runner> firmware;
    int argc = 1;
    char name[8] = "vq-tarn";
    char* argv[2] = {name, nullptr};
    std::optional<RendererApplication> application;
};

// The page changes, and the LEDs the firmware drives follow the renderer's
// lights for it: the screen buttons show the settings page's tab.
TEST_F(WholeKeyboard, ShiftAndMidiOnTheFirmwaresButtonsOpenTheSettingsPageAndItsLights)
{
    const auto screenButtonLeds = [this] {
        return firmware->run([] {
            std::vector<ShownLed> leds;
            for (std::uint32_t led = first_screen_button_led; led < first_screen_button_led + 8; ++led) {
                leds.push_back(shownLed(led));
            }
            return leds;
        });
    };
    const auto before = screenButtonLeds();
    hold({shift_button});
    hold({shift_button, midi_button});
    hold({shift_button});
    hold({});
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return page() == settings_page; }))
        << page();
    // The general tab: screen button 7's choice lit bright, the buttons
    // without a choice dark.
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([&] {
        const auto leds = screenButtonLeds();
        return leds != before && leds[6].single > before[6].single && !leds[0].lit();
    })) << firmwareTrace();
}

// The renderer's stored settings send its MIDI to the DIN port as well as
// to the computer.
class WholeKeyboardOnBothOutputs : public WholeKeyboard {
protected:
    bool storeSettings(vq::odr::pmx::settings::settings_model_data& settings) override
    {
        settings.midi_output_port = vq::odr::pmx::settings::midi_output_port::dual;
        return true;
    }
};

// The keys go up to the renderer, its arpeggiator plays them, and its notes
// go back down to the firmware and out on the USB MIDI function and the DIN
// port; the lights of the held keys glow while they are held.
TEST_F(WholeKeyboardOnBothOutputs, AChordHeldWithTheArpeggiatorOnComesBackFromTheRenderersEnginesOnUsbAndDin)
{
    connectTheComputer();
    ASSERT_TRUE(switchTheArpeggiatorOn());

    ASSERT_TRUE(playTheChordTwoRounds());

    // Let go, every note that sounded ends and the lights go back.
    keys(KEYBED_EVENT_KEY_UP, {0, 4, 7});
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until([this] { return notesSounding() == 0; }));
    for (const std::uint32_t packet : usbPackets) {
        const std::uint32_t note = (packet >> 8) & 0x7FU;
        EXPECT_TRUE(note == 36 || note == 40 || note == 43) << std::hex << packet;
    }
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until([&] {
        const auto lights = keyLights();
        return lights[0] == lights[2] && lights[1] == lights[2];
    })) << testing::PrintToString(keyLights());
}

// With no engine on, the firmware sends the keys to the computer itself and
// the renderer only follows them: each key reaches USB once.
TEST_F(WholeKeyboard, WithNoEngineOnAKeyReachesTheComputerOnce)
{
    connectTheComputer();
    keys(KEYBED_EVENT_KEY_DOWN, {0});
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return notesOn(36) > 0; }));
    // Time for a copy through the renderer to arrive.
    vq::odr::renderer::testing::process_events_until([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(notesOn(36), 1) << testing::PrintToString(usbMidi());
    keys(KEYBED_EVENT_KEY_UP, {0});
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return notesSounding() == 0; }));
    EXPECT_EQ(notesOn(36), 1);
}

// A sustain pedal plugged in when the renderer starts: the pedal
// coprocessor's detection bits, which the renderer reads from the input
// reports it asks for at start.
class WholeKeyboardWithAPedal : public WholeKeyboard {
protected:
    void beforeTheRendererStarts() override
    {
        firmware->run([] { SimCopro_puRegister(SIM_COPRO_SAMD20, 5)[25] = 0x01; });
    }
};

// The agent handshakes through the firmware's USB function and the renderer,
// hears of the pedal plugged in, and sets the velocity curve, which the
// firmware then plays the next key by.
TEST_F(WholeKeyboardWithAPedal, TheAgentHearsOfThePedalAndTheVelocityCurveItSetsShapesTheNextKeyOnUsbMidi)
{
    using vq::odr::models::testing::array;
    using vq::odr::models::testing::map;
    connectTheComputer();
    const auto linear = velocityOfAKey();
    ASSERT_TRUE(linear);

    UsbAgent agent(*firmware);
    ASSERT_TRUE(agent.handshake()) << firmwareTrace();
    EXPECT_EQ(agent.endpoint().device()->hw_model, "Tamsor K61 MK3");
    const auto sustainPlugged = [&] { return agentHearsOfTheSustainPedal(agent); };
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until(sustainPlugged));

    ASSERT_TRUE(agent.send(array({2, "settings_set", array({map({{"velocity_curve", "soft3"}})})})));
    // The curve reaches the firmware's key zones; the next key of the same
    // touch leaves USB with more velocity, as a soft curve gives.
    const auto firmwareCurve = [this] {
        return firmware->run([] { return MIDI_ZONE_CURVE(MIDI_Template_psGet()->arrKeyzones[0].uSettings); });
    };
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return firmwareCurve() == 0; }))
        << "curve " << firmwareCurve();
    const auto soft = velocityOfAKey();
    ASSERT_TRUE(soft);
    EXPECT_GT(*soft, *linear);
}

// A pedal plugged in while the keyboard runs: the renderer's routing sends
// the pedals as MIDI only, and the detection reaches it with the keyboard's
// other state; the agent hears of it among the device's properties.
TEST_F(WholeKeyboard, APedalPluggedInWhileTheKeyboardRunsReachesTheRendererAndTheAgent)
{
    connectTheComputer();
    UsbAgent agent(*firmware);
    ASSERT_TRUE(agent.handshake()) << firmwareTrace();
    const auto sustainPlugged = [&] { return agentHearsOfTheSustainPedal(agent); };
    ASSERT_FALSE(sustainPlugged());
    firmware->run([] { SimCopro_puRegister(SIM_COPRO_SAMD20, 5)[25] = 0x01; });
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until(sustainPlugged)) << firmwareTrace();
    firmware->run([] { SimCopro_puRegister(SIM_COPRO_SAMD20, 5)[25] = 0x00; });
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return !sustainPlugged(); }));
}

// The computer's agent stops reading Sync IN with the cable in while the
// renderer goes on answering it. The firmware drops what the agent does not
// take, so Linux keeps buffers for everything else: the keys' lights follow
// the keys, the arpeggio plays on USB and DIN and a setting the agent sends
// reaches the firmware's template. Reading again, the agent's next
// handshake is answered.
TEST_F(WholeKeyboardOnBothOutputs, AnAgentThatStopsReadingCannotFreezeTheKeyboard)
{
    using namespace std::chrono_literals;
    using vq::odr::models::testing::array;
    using vq::odr::models::testing::map;
    vq::testing::log_capture log;
    connectTheComputer();
    UsbAgent agent(*firmware);
    ASSERT_TRUE(agent.handshake()) << firmwareTrace();
    agent.stopReading();
    for (int i = 0; i < 24; ++i) {
        agent.endpoint().send_handshake();
    }
    // Long enough for the firmware to take the agent for one that does not
    // read (the firmware's clock runs slower than ours on a loaded machine).
    const auto sent = firmware->run([] { return Sim_uGetNowUs(); });
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until(
        [&] { return firmware->run([] { return Sim_uGetNowUs(); }) > sent + ODR_SYNC_IN_STALL_MS * 1500; }, 60s));

    ASSERT_TRUE(switchTheArpeggiatorOn());
    ASSERT_TRUE(playTheChordTwoRounds());
    keys(KEYBED_EVENT_KEY_UP, {0, 4, 7});
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until([this] { return notesSounding() == 0; }));
    ASSERT_TRUE(agent.send(array({2, "settings_set", array({map({{"velocity_curve", "soft3"}})})})));
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until([this] {
        return firmware->run([] { return MIDI_ZONE_CURVE(MIDI_Template_psGet()->arrKeyzones[0].uSettings); }) == 0;
    }));
    EXPECT_LE(firmware->run([] { return ODR_SyncIn_uGetPiecesHeld(); }), ODR_SYNC_IN_HELD_STALLED);
    EXPECT_GT(firmware->run([] { return ODR_SyncIn_uGetFramesDropped(); }), 0u);

    // What the renderer sends before the firmware has seen the agent read
    // again is dropped: the handshake follows.
    agent.readAgain();
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until(
        [&] { return firmwareTrace().find("ODR Sync In: computer reading again") != std::string::npos; }, 60s));
    agent.pump();  // what it read of the time before
    const int beforeReadingAgain = agent.handshakesAnswered();
    agent.endpoint().send_handshake();
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until(
        [&] {
            agent.pump();
            return agent.handshakesAnswered() > beforeReadingAgain;
        },
        60s))
        << "dropped " << firmware->run([] { return ODR_SyncIn_uGetFramesDropped(); }) << ", Sync IN state "
        << firmware->run([] { return eStateODRSyncInFSM; }) << ", held "
        << firmware->run([] { return ODR_SyncIn_uGetPiecesHeld(); }) << ", messages "
        << agent.messagesReceived() << "\n"
        << firmwareTrace();
    // A frame cut on its way reaches the agent filled up to its length, so
    // the agent's parser reads every frame in step.
    EXPECT_FALSE(log.contains("exceeds the limit"));
}

// The computer's agent reads Sync IN slowly, a transfer every 300 to 900 ms,
// and keeps asking for its handshake, so that the renderer always has more
// for it than it reads. Its first handshake is answered whole, and Linux
// keeps its buffers for the rest meanwhile: the arpeggiator's switch
// reaches the firmware's routing and the arpeggio plays on USB and DIN.
// Given up after ten silent seconds, the agent's heartbeat is answered
// with a request for a handshake, which is answered in turn.
TEST_F(WholeKeyboardOnBothOutputs, AnAgentThatReadsSlowlyIsAnsweredAndCannotHoldTheKeyboardBack)
{
    using namespace std::chrono_literals;
    connectTheComputer();
    UsbAgent agent(*firmware, true);
    agent.readSlowly();
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until(
        [&] { return firmware->run([] { return eStateODRSyncOutFSM == ODR_SYNC_OUT_STATE_RUNNING; }); }));
    const auto answeredAfter = [&](int answers) {
        return vq::odr::renderer::testing::process_events_until(
            [&] {
                agent.pump();
                return agent.handshakesAnswered() > answers;
            },
            20s);
    };
    int asked = 0;
    while (!answeredAfter(0) && ++asked < 10) {
        agent.endpoint().send_handshake();
    }
    ASSERT_GE(agent.handshakesAnswered(), 1) << "asked " << asked << " times, dropped "
                                              << firmware->run([] { return ODR_SyncIn_uGetFramesDropped(); }) << "\n"
                                              << firmwareTrace();

    for (int i = 0; i < 24; ++i) {
        agent.endpoint().send_handshake();
    }
    ASSERT_TRUE(switchTheArpeggiatorOn()) << firmwareTrace();
    ASSERT_TRUE(playTheChordTwoRounds());
    keys(KEYBED_EVENT_KEY_UP, {0, 4, 7});
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until([this] { return notesSounding() == 0; }));

    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until(
        [&] {
            agent.pump();
            return application->displayRenderer().deviceDisplayModel().deviceInformation()->agentVersion() == "";
        },
        60s));
    // The beat is answered with a request for a handshake; late answers to
    // the handshakes asked for before count for nothing: only an answer
    // after the request does.
    const int requestsBefore = agent.handshakeRequests();
    int answersAtTheRequest = 0;
    const auto requestedAfterTheBeat = [&] {
        return vq::odr::renderer::testing::process_events_until(
            [&] {
                agent.pump();
                answersAtTheRequest = agent.handshakesAnswered();
                return agent.handshakeRequests() > requestsBefore;
            },
            20s);
    };
    asked = 0;
    do {
        agent.beat();
    } while (!requestedAfterTheBeat() && ++asked < 10);
    ASSERT_GT(agent.handshakeRequests(), requestsBefore) << "no request for a handshake after " << asked
                                                         << " more beats\n"
                                                         << firmwareTrace();
    EXPECT_TRUE(answeredAfter(answersAtTheRequest))
        << "the handshake asked for is not answered; messages " << agent.messagesReceived() << ", dropped "
        << firmware->run([] { return ODR_SyncIn_uGetFramesDropped(); }) << "\n"
        << firmwareTrace();
}

// The keybed goes silent while a key plays the arpeggio: the firmware resets
// it and lets its keys go, the renderer's arpeggio ends with no note left
// sounding, and once the keybed is back its keys play through the renderer
// again.
TEST_F(WholeKeyboard, AKeybedThatFallsSilentIsResetAndTheArpeggioItPlayedEnds)
{
    connectTheComputer();
    ASSERT_TRUE(switchTheArpeggiatorOn());
    keys(KEYBED_EVENT_KEY_DOWN, {0});
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return notesOn(36) >= 2; }))
        << testing::PrintToString(usbMidi()) << firmwareTrace();

    firmware->run([] { SimKeybed_vSetHeartbeats(false); });
    ASSERT_TRUE(inFirmwareTime([&] { return firmware->run([] { return !Sim_bReadPin('I', 6); }); },
                               std::chrono::seconds(10)))
        << "the keybed controller is never reset";
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return notesSounding() == 0; }));
    // No step of the arpeggio follows.
    const auto ended = usbMidi().size();
    vq::odr::renderer::testing::process_events_until([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(usbMidi().size(), ended);

    firmware->run([] { SimKeybed_vSetHeartbeats(true); });
    const auto before = notesOn(40);
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([&] {
        keys(KEYBED_EVENT_KEY_DOWN, {4});
        const bool played = vq::odr::renderer::testing::process_events_until(
            [&] { return notesOn(40) >= before + 2; }, std::chrono::milliseconds(300));
        if (!played) {
            keys(KEYBED_EVENT_KEY_UP, {4});  // dropped while the controller recovered
        }
        return played;
    })) << testing::PrintToString(usbMidi());
    keys(KEYBED_EVENT_KEY_UP, {4});
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return notesSounding() == 0; }));
}

// The computer unplugged with its agent: the renderer plays on, and once the
// computer is back a new agent's handshake is answered.
TEST_F(WholeKeyboard, AfterTheComputerWasUnpluggedANewAgentIsAnswered)
{
    connectTheComputer();
    {
        UsbAgent agent(*firmware);
        ASSERT_TRUE(agent.handshake()) << firmwareTrace();
        firmware->run([] { SimUsb_vDetach(); });
    }
    // Told of the lost host, the renderer sends the keys to the DIN port.
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([this] {
        return firmware->run([] {
            return (ROUTING_CONTROLS_uGetDestination(ROUTING_GROUP_KEYS) & (ROUTING_DEST_MIDI_USB | ROUTING_DEST_MIDI_DIN)) ==
                   ROUTING_DEST_MIDI_DIN;
        });
    }));

    connectTheComputer();
    UsbAgent agent(*firmware);
    ASSERT_TRUE(agent.handshake()) << firmwareTrace();
    EXPECT_EQ(agent.endpoint().device()->hw_model, "Tamsor K61 MK3");
    // Keys reach the new computer.
    keys(KEYBED_EVENT_KEY_DOWN, {0});
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return notesOn(36) > 0; }));
    keys(KEYBED_EVENT_KEY_UP, {0});
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return notesSounding() == 0; }));
}

// The agent falls silent with the cable in: ten seconds on, the renderer
// gives it up, as after its goodbye. The agent's next heartbeat is answered
// with a request for a handshake; the new handshake is answered and the
// keys reach the computer as before.
TEST_F(WholeKeyboard, AnAgentSilentForTenSecondsIsGivenUpAndItsNextHeartbeatBringsANewHandshake)
{
    using namespace std::chrono_literals;
    vq::testing::log_capture log;
    connectTheComputer();
    UsbAgent agent(*firmware, true);
    ASSERT_TRUE(agent.handshake()) << firmwareTrace();
    const auto agentShown = [&](const char* version) {
        return vq::odr::renderer::testing::process_events_until(
            [&] {
                agent.pump();
                return application->displayRenderer().deviceDisplayModel().deviceInformation()->agentVersion() ==
                       version;
            },
            20s);
    };
    ASSERT_TRUE(agentShown("agent 7"));

    ASSERT_TRUE(agentShown(""));
    EXPECT_TRUE(log.contains("AgentHeartbeatMonitor: heartbeat reply timed out. Agent probably died"));
    EXPECT_FALSE(log.contains("unexpected heartbeat"));
    EXPECT_EQ(agent.handshakesAnswered(), 1);

    agent.beat();
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([&] {
        agent.pump();
        return agent.handshakesAnswered() == 2;
    })) << "requests " << agent.handshakeRequests() << ", messages " << agent.messagesReceived() << ", dropped "
        << firmware->run([] { return ODR_SyncIn_uGetFramesDropped(); }) << "\n"
        << firmwareTrace();
    EXPECT_EQ(agent.handshakeRequests(), 1);
    EXPECT_TRUE(
        log.contains("AgentHeartbeatMonitor::handleHeartbeatReply: unexpected heartbeat. Asking for handshake"));
    EXPECT_TRUE(agentShown("agent 7"));
    keys(KEYBED_EVENT_KEY_DOWN, {0});
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return notesOn(36) > 0; }));
    keys(KEYBED_EVENT_KEY_UP, {0});
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return notesSounding() == 0; }));
}

// The renderer's stored settings allow crash dumps to be sent.
class WholeKeyboardSendingCrashdumps : public WholeKeyboard {
protected:
    bool storeSettings(vq::odr::pmx::settings::settings_model_data& settings) override
    {
        settings.usage_data_tracking_enabled = true;
        return true;
    }
};

// An agent that reads Sync IN without a pause gets the renderer's long
// replies byte for byte, far longer than what the firmware keeps of them:
// Linux waits for the agent rather than the firmware cutting them. A crash
// dump arrives whole too, and its file is gone once it has.
TEST_F(WholeKeyboardSendingCrashdumps, AnAgentThatReadsGetsLongRepliesAndCrashDumpsWhole)
{
    using namespace std::chrono_literals;
    using vq::odr::models::testing::array;
    connectTheComputer();
    UsbAgent agent(*firmware);
    ASSERT_TRUE(agent.handshake()) << firmwareTrace();
    for (const std::size_t size : {40'000U, 200'000U, 1'000'000U}) {
        std::string journal;
        for (int line = 0; journal.size() < size; ++line) {
            journal += "Dec 30 12:00:00 tamsor vq-tarn[812]: line " + std::to_string(line) + "\n";
        }
        journal.resize(size);
        board().script_output("journalctl", journal);
        const std::size_t before = agent.logs().size();
        ASSERT_TRUE(agent.send(array({2, "system_command", array({"request_application_log"})})));
        ASSERT_TRUE(vq::odr::renderer::testing::process_events_until(
            [&] {
                agent.pump();
                return agent.logs().size() > before;
            },
            120s))
            << size << " bytes: cut " << agent.cutFramesReceived() << ", dropped "
            << firmware->run([] { return ODR_SyncIn_uGetFramesDropped(); }) << "\n"
            << firmwareTrace();
        EXPECT_TRUE(agent.logs().back() == journal) << size << " bytes, got " << agent.logs().back().size();
    }

    std::string dump(100'000, '\0');
    for (std::size_t i = 0; i < dump.size(); ++i) {
        dump[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);  // the filler's byte among them
    }
    const auto path = board().write_board_file("/vq/crashlogs/a.dmp", dump);
    ASSERT_TRUE(agent.send(array({2, "system_command", array({"request_crashdumps"})})));
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until(
        [&] {
            agent.pump();
            return !agent.crashdumps().empty() && !std::filesystem::exists(path);
        },
        120s))
        << "dumps " << agent.crashdumps().size() << ", cut " << agent.cutFramesReceived() << "\n"
        << firmwareTrace();
    const msgpack::object& record = agent.crashdumps().front()->get();
    ASSERT_EQ(record.type, msgpack::type::MAP);
    std::string minidump;
    for (std::uint32_t i = 0; i < record.via.map.size; ++i) {
        if (record.via.map.ptr[i].key.as<std::string>() == "minidump") {
            const auto& bin = record.via.map.ptr[i].val.via.bin;
            minidump.assign(bin.ptr, bin.size);
        }
    }
    EXPECT_TRUE(minidump == dump) << "got " << minidump.size() << " bytes";
    EXPECT_EQ(agent.cutFramesReceived(), 0);
    EXPECT_EQ(firmware->run([] { return ODR_SyncIn_uGetFramesDropped(); }), 0U);
    EXPECT_EQ(firmwareTrace().find("computer reading slowly"), std::string::npos);
}

// The renderer ends, joining its threads and stopping the coprocessor
// through remoteproc. Until Linux's shutdown request arrives the firmware
// sends the keys to the computer itself; the request stops its USB device
// and is acknowledged.
TEST_F(WholeKeyboard, WhenTheRendererEndsTheKeysReachTheComputerUntilLinuxShutsTheFirmwareDown)
{
    connectTheComputer();
    application.reset();
    for (const char* thread : {"Event", "MIDI", "IntercoreIO"}) {
        EXPECT_FALSE(vq::odr::renderer::testing::thread_exists(thread)) << thread;
    }
    std::string command;
    std::getline(std::ifstream(vq::os::board_path("/sys/class/remoteproc/remoteproc0/state")), command, '\0');
    EXPECT_EQ(command, "stop");

    keys(KEYBED_EVENT_KEY_DOWN, {0});
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return notesOn(36) > 0; }));
    keys(KEYBED_EVENT_KEY_UP, {0});
    EXPECT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return notesSounding() == 0; }));

    firmware->run([] { Sim_vScheduleIpcc(Sim_uGetNowUs() + 100, MAIN_IPCC_CHANNEL_SHUTDOWN); });
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([&] {
        return firmware->run([] {
            return eStateMainFSM == MAIN_STATE_SHUT_DOWN && Sim_bIpccAcknowledged(MAIN_IPCC_CHANNEL_SHUTDOWN);
        });
    })) << firmwareTrace();
    EXPECT_FALSE(firmware->run([] { return SimUsb_bDeviceConnected(); }));
}

// The renderer's stored settings switch USB MIDI 2.0 on.
class WholeKeyboardOnUsbMidi2 : public WholeKeyboard {
protected:
    bool storeSettings(vq::odr::pmx::settings::settings_model_data& settings) override
    {
        settings.usb_midi_2_enabled = true;
        return true;
    }
};

// The computer chooses MIDI 2.0 (alternate setting 1): a key leaves as its
// UMP, each word least significant byte first.
TEST_F(WholeKeyboardOnUsbMidi2, AKeyLeavesAsItsUmp)
{
    connectTheComputer();
    ASSERT_EQ(firmware->run([] { return usbRequest(0x01, 11, 1, 1); }), SIM_USB_ACK);
    const auto umps = [this] {
        std::vector<std::uint32_t> words;
        for (const std::uint32_t packet : usbMidi()) {
            words.push_back(__builtin_bswap32(packet));
        }
        return words;
    };
    keys(KEYBED_EVENT_KEY_DOWN, {0});
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return !umps().empty(); }));
    keys(KEYBED_EVENT_KEY_UP, {0});
    ASSERT_TRUE(vq::odr::renderer::testing::process_events_until([&] { return umps().size() >= 2; }));
    // A MIDI 1.0 channel voice message in group 0, channel 1: the Note On
    // with the touch's velocity, the Note Off with that of the quickest
    // release.
    const auto words = umps();
    ASSERT_EQ(words.size(), 2U);
    EXPECT_EQ(words[0] & 0xFFFFFF00U, 0x20902400U) << std::hex << words[0];
    EXPECT_GT(words[0] & 0x7FU, 0U);
    EXPECT_EQ(words[1], 0x2080247FU) << std::hex << words[1];
}

}  // namespace
}  // namespace m4_test
