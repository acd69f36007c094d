#include "app/application/renderer_application.hpp"

#include "app/standin/simulated_board.hpp"
#include "app/testing/board_files.hpp"
#include "app/testing/midi_handled.hpp"
#include "app/testing/midi_peer.hpp"
#include "app/testing/midi_stream.hpp"
#include "app/testing/waiting.hpp"
#include "vqcore/board_root.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "base/midi/midi_ci.hpp"
#include "base/midi/sysex7_assembler.hpp"
#include "base/midi/sysex7_conversion.hpp"
#include "board/info/midi_function_data_provider.hpp"
#include "board/versions/version_files.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::SizeIs;
using bytes = std::vector<std::byte>;
using testing::midi_stream;

constexpr const char* main_qml = "DisplayRenderer: loading qrc:///qt/qml/TarnCore/resources/qt/mainEmbedded.qml";
constexpr const char* update_qml = "DisplayRenderer: loading qrc:///qt/qml/TarnCore/resources/qt/mainCoproUpdate.qml";

std::uint32_t command_of(const bytes& frame)
{
    std::uint32_t command = 0;
    std::memcpy(&command, frame.data() + 4, sizeof command);
    return command;
}

class Application : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        standin::write_board_files();
        simulated = std::make_unique<standin::simulated_board>();
    }
    void TearDown() override
    {
        application.reset();
        simulated.reset();
    }

    void start(startup_future startup) { application.emplace(std::move(startup), argc, argv); }

    std::vector<std::string> lines_with(const std::vector<std::string>& texts)
    {
        std::vector<std::string> found;
        for (const auto& line : log.lines()) {
            for (const auto& text : texts) {
                if (line.find(text) != std::string::npos) {
                    found.push_back(text);
                }
            }
        }
        return found;
    }

    vq::testing::log_capture log;
    std::unique_ptr<standin::simulated_board> simulated;
    int argc = 1;
    char name[8] = "vq-tarn";
    char* argv[2] = {name, nullptr};
    std::optional<RendererApplication> application;
};

TEST_F(Application, TheNormalPathAppliesTheFactoryBlockBeforeTheConstructorReturns)
{
    start(chooseStartPath(vq::stm32mp1::check_firmware_versions()));

    EXPECT_EQ(application->displayRenderer().deviceDisplayModel().deviceInformation()->hardwareSerial(),
              "K61SI-MULAT-EDBOA-RD000-00001");
    EXPECT_EQ(testing::read_board_file("/sys/class/remoteproc/remoteproc0/state").substr(0, 6), std::string("start\0", 6));
    EXPECT_THAT(lines_with({update_qml, main_qml}), ElementsAre(main_qml));

    auto& coprocessor = simulated->coprocessor();
    ASSERT_TRUE(coprocessor.wait_for_control_frames(4, 10s));
    ASSERT_TRUE(coprocessor.wait_for_hid_output_reports(1, 10s));
    // The start-up job's four pedal ranges (command 2) may follow at once,
    // one frame after the other.
    const auto frames = coprocessor.control_frames();
    ASSERT_LE(frames.size(), 8U);
    for (std::size_t pedal = 4; pedal < frames.size(); ++pedal) {
        EXPECT_EQ(command_of(frames[pedal]), 2U) << pedal;
    }
    EXPECT_EQ(command_of(frames[0]), 4U);  // the USB version text: "1.30" for Lumeros 1.3.0
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(frames[0].data()) + 8, 4), "1.30");
    EXPECT_EQ(frames[1], (bytes{std::byte{9}, {}, {}, {}, std::byte{6}, {}, {}, {}, std::byte{0}}));  // USB MIDI 2.0 off
    EXPECT_EQ(command_of(frames[2]), 0U);  // the persistent data, with the serial at its place
    ASSERT_EQ(frames[2].size(), 520U);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(frames[2].data()) + 8 + 288, 25), standin::factory_serial);
    EXPECT_EQ(frames[3], (bytes{std::byte{8}, {}, {}, {}, std::byte{5}, {}, {}, {}}));  // the input-report request
    // Then the control-group configuration, among the template's reports
    // that the Event thread may send first.
    EXPECT_TRUE(testing::process_events_until([&] {
        return std::ranges::any_of(coprocessor.hid_output_reports(), [](const auto& report) { return report[0] == 0xA0; });
    }));

    EXPECT_TRUE(testing::process_events_until([] { return testing::thread_exists("MIDI"); }));
    EXPECT_THAT(lines_with({"factory data received", "coprocessor link started"}),
                ElementsAre("factory data received", "coprocessor link started"));
}

TEST_F(Application, TheUpdatePathShowsTheUpdateScreenThenStartsTheCoprocessorAndTheMainScreen)
{
    std::filesystem::remove(os::board_path("/vq/fip-version"));
    start(chooseStartPath(vq::stm32mp1::check_firmware_versions()));
    EXPECT_THAT(lines_with({update_qml, main_qml}), ElementsAre(update_qml));

    ASSERT_TRUE(testing::process_events_until([&] { return log.contains("coprocessor link started"); }));
    EXPECT_THAT(lines_with({update_qml, main_qml}), ElementsAre(update_qml, main_qml));
    EXPECT_THAT(board().fake_program_calls(), Contains("vq-update-fip"));
    EXPECT_EQ(testing::read_board_file("/vq/fip-version"), std::string(standin::lumeros_version) + "\n");
    EXPECT_EQ(testing::read_board_file("/sys/class/remoteproc/remoteproc0/state").substr(0, 5), "start");
    EXPECT_TRUE(simulated->coprocessor().wait_for_control_frames(4, 10s));
    EXPECT_FALSE(log.contains("firmware update failed"));
    EXPECT_NE(application->displayRenderer().deviceDisplayModel().activePage(), Pages::notification);
}

TEST_F(Application, AThrowingUpdateIsReportedAndStillEndsWithTheCoprocessorAndTheMainScreen)
{
    std::promise<void> update;
    update.set_exception(std::make_exception_ptr(std::runtime_error("openocd vanished")));
    start(update.get_future());

    ASSERT_TRUE(testing::process_events_until([&] { return log.contains("coprocessor link started"); }));
    EXPECT_TRUE(log.contains("critical: syncCoproUpdate: firmware update failed: openocd vanished"));
    EXPECT_THAT(lines_with({update_qml, main_qml}), ElementsAre(update_qml, main_qml));
    EXPECT_EQ(testing::read_board_file("/sys/class/remoteproc/remoteproc0/state").substr(0, 5), "start");
    // The main screen tells it on the notification page (the GUI thread
    // shows it after the link's start is logged).
    DeviceDisplayModel& model = application->displayRenderer().deviceDisplayModel();
    EXPECT_TRUE(testing::process_events_until([&] { return model.activePage() == Pages::notification; }))
        << model.activePage();
    Dialog* notice = model.globalViewState()->dialog();
    EXPECT_EQ(notice, model.notifications()->dialog());
    EXPECT_TRUE(notice->showing());
    EXPECT_EQ(notice->title(), "The firmware update failed.");
    EXPECT_EQ(notice->property("level").toInt(), 2);
}

TEST_F(Application, AnApplicationGoneBeforeTheUpdateEndsNeverStartsTheCoprocessor)
{
    std::promise<void> update;
    start(update.get_future());
    application.reset();
    EXPECT_EQ(testing::read_board_file("/sys/class/remoteproc/remoteproc0/state").substr(0, 4), "stop");

    update.set_value();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!log.contains("the application is gone") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(log.contains("the application is gone"));
    EXPECT_EQ(testing::read_board_file("/sys/class/remoteproc/remoteproc0/state").substr(0, 4), "stop");
}

// The screen's timers and animations end with their application: one still
// running when the Qt application object ends stays registered with Qt's
// animation timer, and the next application object's first animation calls
// it. Each row ends an application while some run: the deferred pages'
// timers right after the start, the tempo page's fade, a screen reloaded as
// the coprocessor updates' end reloads it. The next application then makes
// its deferred pages, the tempo page last.
TEST_F(Application, AnApplicationEndingWhileItsScreenAnimatesLeavesNothingToTheNext)
{
    const auto made_tempo_page = [this] {
        return testing::process_events_until([this] {
            for (QObject* root : application->displayRenderer().engine().rootObjects()) {
                if (root->findChild<QObject*>(QStringLiteral("tempoConfig")) != nullptr) {
                    return true;
                }
            }
            return false;
        });
    };
    const struct {
        const char* name;
        std::function<void()> before_the_end;
    } rows[] = {
        {"at once", [] {}},
        {"during the tempo page's fade",
         [&] {
             application->displayRenderer().deviceDisplayModel().setActivePage(Pages::tempo_config);
             ASSERT_TRUE(made_tempo_page());
         }},
        {"right after a reload", [&] { application->displayRenderer().reloadQml(); }},
    };
    for (const auto& row : rows) {
        start(chooseStartPath({}));
        row.before_the_end();
        application.reset();
        start(chooseStartPath({}));
        EXPECT_TRUE(made_tempo_page()) << row.name;
        application.reset();
    }
}

TEST_F(Application, WithoutTheMarkerTheFirstHandshakeIsAFirstBootOnce)
{
    start(chooseStartPath({}));
    const auto marker = os::board_path("/vq/first_handshake_handled");

    EXPECT_TRUE(application->isFirstBoot());
    EXPECT_FALSE(std::filesystem::exists(marker));
    application->setFirstBootedFlag();
    EXPECT_EQ(testing::read_board_file("/vq/first_handshake_handled"), "\n");
    EXPECT_FALSE(application->isFirstBoot());

    std::filesystem::remove(marker);  // the answer is kept for the rest of the run
    EXPECT_FALSE(application->isFirstBoot());
}

TEST_F(Application, WithTheMarkerNoStartIsAFirstBoot)
{
    board().write_board_file("/vq/first_handshake_handled", "kept");
    start(chooseStartPath({}));

    EXPECT_FALSE(application->isFirstBoot());
    application->setFirstBootedFlag();
    EXPECT_EQ(testing::read_board_file("/vq/first_handshake_handled"), "kept");
}

TEST_F(Application, AMarkerThatCannotBeWrittenIsLogged)
{
    start(chooseStartPath({}));
    const auto marker = os::board_path("/vq/first_handshake_handled");
    std::filesystem::create_symlink(os::board_path("/missing/folder/marker"), marker);

    EXPECT_TRUE(application->isFirstBoot());
    application->setFirstBootedFlag();
    EXPECT_TRUE(log.contains("error: RendererApplication::setFirstBootedFlag: cannot write " + marker));
}

TEST_F(Application, TheDinMirrorFollowsItsSwitchAndEventJobsRunOnTheEventThread)
{
    start(chooseStartPath({}));
    // After the start-up job, which routes the output by the settings.
    ASSERT_TRUE(testing::event_thread_caught_up(*application));
    EXPECT_FALSE(application->midiOutputToDIN());
    application->setMIDIOutputToDIN(true);
    EXPECT_TRUE(application->midiOutputToDIN());
    application->setMIDIOutputToDIN(false);
    EXPECT_FALSE(application->midiOutputToDIN());

    std::promise<bool> onEventThread;
    application->dispatchOnEventThread([&] { onEventThread.set_value(this_thread_is_event); });
    auto answer = onEventThread.get_future();
    ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(answer.get());
}

// The start ends by handing the accessibility hub to the Event thread; the
// clients that set up its controls during the start do so before that, and
// nothing calls it from another thread.
TEST_F(Application, TheAccessibilityHubBelongsToTheEventThreadOnceStarted)
{
    start(chooseStartPath({}));
    const auto [owner, event_thread] = testing::on_event_thread(*application, [this] {
        return std::pair(application->sharedAccessibilityHub()->owning_thread(), std::this_thread::get_id());
    });
    EXPECT_EQ(owner, event_thread);
    EXPECT_NE(owner, std::this_thread::get_id());
    EXPECT_FALSE(log.contains("soft_assert_thread"));
}

// The engines play by the USB host and the active template's MIDI output
// preference: with a host and a template that prefers both ports, what they
// play also leaves by the DIN port; a template that prefers the DIN port
// keeps them to the keyboard's own output.
TEST_F(Application, AHostAndTheTemplatesOutputPreferenceChooseWhetherTheEnginesAlsoPlayOnTheDinPort)
{
    start(chooseStartPath({}));
    auto& coprocessor = simulated->coprocessor();
    ASSERT_TRUE(testing::process_events_until([] { return testing::thread_exists("MIDI"); }));
    ASSERT_TRUE(testing::event_thread_caught_up(*application));
    const auto prefer = [this](midi_mappings::midi_output_preference preference) {
        application->dispatchOnEventThread([this, preference] {
            auto& settings = application->settingsModel();
            settings.data().get_active_midi_template().midi_output_preference = preference;
            settings.notify_active_midi_template_changed();
        });
    };
    const auto mirror_becomes = [this](bool on) {
        return testing::process_events_until([&] { return application->midiOutputToDIN() == on; });
    };
    // The scale engines on, in C major: once a probe key of the keybed's
    // group 4 comes back, the keybed plays through them.
    application->dispatchOnEventThread([this] {
        auto& model = application->fluxplayEngineModel();
        model.data().scale_model.scale = main_scale{1};
        model.data().scale_model.enabled = true;
        model.notify_scale_changed();
    });
    const std::vector<std::byte> key = midi_stream({{{0x24903C64, 0, 0, 0}}, {{0x24803C00, 0, 0, 0}}});
    ASSERT_TRUE(testing::process_events_until(
        [&] { return coprocessor.send_midi(key) && coprocessor.wait_for_midi_packets(1, 100ms); }));
    // Whether a key played now also comes back on the DIN port's group.
    const auto playedOnDin = [&coprocessor, &key] {
        const std::size_t from = coprocessor.midi_packets().size();
        EXPECT_TRUE(coprocessor.send_midi(key));
        const auto back = testing::midi_handled(coprocessor, from);
        EXPECT_TRUE(back);
        return back && std::ranges::any_of(*back, [](const midi::universal_packet& packet) {
                   return packet.group() == midi_thread_midi_sender::din_group && packet.status() == 0x90;
               });
    };

    prefer(midi_mappings::midi_output_preference::dual);
    ASSERT_TRUE(testing::event_thread_caught_up(*application));
    EXPECT_FALSE(playedOnDin());
    const std::array connected{std::byte{1}};
    ASSERT_TRUE(coprocessor.send_control_frame(0, connected));
    ASSERT_TRUE(mirror_becomes(true));
    EXPECT_TRUE(playedOnDin());

    prefer(midi_mappings::midi_output_preference::din_priority);
    ASSERT_TRUE(mirror_becomes(false));
    EXPECT_FALSE(playedOnDin());

    prefer(midi_mappings::midi_output_preference::dual);
    ASSERT_TRUE(mirror_becomes(true));
    const std::array disconnected{std::byte{0}};
    ASSERT_TRUE(coprocessor.send_control_frame(0, disconnected));
    ASSERT_TRUE(mirror_becomes(false));
    EXPECT_FALSE(playedOnDin());
}

TEST_F(Application, KeyboardNotesComeBackThroughTheScaleEnginesAndTooManyOnTheDinPortWarnOnce)
{
    start(chooseStartPath({}));
    auto& coprocessor = simulated->coprocessor();
    ASSERT_TRUE(testing::process_events_until([] { return testing::thread_exists("MIDI"); }));
    ASSERT_TRUE(testing::event_thread_caught_up(*application));

    // The scale engines on, in C major: once a probe key of the keybed's
    // group 4 comes back, the keybed plays through them, on group 0.
    application->dispatchOnEventThread([this] {
        auto& model = application->fluxplayEngineModel();
        model.data().scale_model.scale = main_scale{1};
        model.data().scale_model.enabled = true;
        model.notify_scale_changed();
    });
    ASSERT_TRUE(testing::process_events_until([&] {
        return coprocessor.send_midi(midi_stream({{{0x24903C64, 0, 0, 0}}, {{0x24803C00, 0, 0, 0}}})) &&
               coprocessor.wait_for_midi_packets(1, 100ms);
    }));
    // All the probes played has come back once the endpoint's answer that
    // follows them has.
    ASSERT_TRUE(testing::midi_handled(coprocessor, 0));
    const std::size_t probes = coprocessor.midi_packets().size();
    application->setMIDIOutputToDIN(true);

    // 2000 notes at once: with their DIN copies far above 1000 a second. The
    // monitor's first window of 1000 copies starts with the application and
    // takes in the start-up, which a loaded machine stretches past a second:
    // the second window holds the burst alone.
    std::vector<midi::universal_packet> notes;
    for (std::uint32_t i = 0; i < 2000; ++i) {
        notes.push_back({{0x24900064u | ((i % 128) << 8), 0, 0, 0}});
    }
    for (std::size_t first = 0; first < notes.size(); first += 100) {
        const std::vector part(notes.begin() + static_cast<std::ptrdiff_t>(first),
                               notes.begin() + static_cast<std::ptrdiff_t>(first + 100));
        ASSERT_TRUE(coprocessor.send_midi(midi_stream(part)));
    }
    // All the notes and their copies have left once the endpoint's answer
    // that follows them has.
    const auto played = testing::midi_handled(coprocessor, probes, 20s);
    ASSERT_TRUE(played);
    ASSERT_GE(played->size(), 4000U);
    EXPECT_EQ((*played)[0], (midi::universal_packet{{0x20900064u, 0, 0, 0}}));
    EXPECT_EQ((*played)[1], (midi::universal_packet{{0x23900064u, 0, 0, 0}}));  // its copy for the DIN port

    constexpr const char* warning = "showGlobalNotification: MIDI output overload warning: "
                                    "MIDI DIN output is limited to 1000 messages per second";
    ASSERT_TRUE(testing::process_events_until([&] { return log.contains(warning); }));
    std::this_thread::sleep_for(50ms);
    EXPECT_THAT(lines_with({warning}), ElementsAre(warning));
    // Every note played has its copy.
    const auto on_group = [&](std::uint8_t group) {
        return std::count_if(played->begin(), played->end(),
                             [group](const midi::universal_packet& packet) { return packet.group() == group; });
    };
    EXPECT_GE(on_group(3), 2000);
    EXPECT_EQ(on_group(3), on_group(0));
}

// With no engine on, the coprocessor sends the keys out itself: neither the
// notes nor the other messages come back. The endpoint's answer that follows
// them shows that they were handled.
TEST_F(Application, EnginesOffNothingPlayedComesBack)
{
    start(chooseStartPath({}));
    auto& coprocessor = simulated->coprocessor();
    ASSERT_TRUE(testing::process_events_until([] { return testing::thread_exists("MIDI"); }));

    ASSERT_TRUE(coprocessor.send_midi(midi_stream({
        {{0x24953C64, 0, 0, 0}},
        {{0x20B50740, 0, 0, 0}},
        {{0x20C50300, 0, 0, 0}},
        {{0x20E50040, 0, 0, 0}},
        {{0x24853C00, 0, 0, 0}},
        {{0xF0000101, 0x01, 0, 0}},
    })));
    ASSERT_TRUE(coprocessor.wait_for_midi_packets(1, 10s));
    std::this_thread::sleep_for(50ms);
    const auto sent = coprocessor.midi_packets();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].words[0], 0xF0010101u);
}

// The host's MIDI 2.0 discovery through the simulator's MIDI channel: the
// endpoint and the main MIDI-CI function answer with the board's identity
// and endpoint name.
TEST_F(Application, TheHostsDiscoveryIsAnsweredWithTheBoardsIdentityAndName)
{
    start(chooseStartPath({}));
    auto& coprocessor = simulated->coprocessor();
    ASSERT_TRUE(testing::process_events_until([] { return testing::thread_exists("MIDI"); }));
    const pmx_mk3::MIDIFunctionDataProvider board;
    const midi_device_identity identity = board.device_identity();

    // Device identity and endpoint name.
    ASSERT_TRUE(coprocessor.send_midi(midi_stream({{{0xF0000101, 0x06, 0, 0}}})));
    ASSERT_TRUE(coprocessor.wait_for_midi_packets(2, 10s));
    auto answer = coprocessor.midi_packets();
    ASSERT_GE(answer.size(), 2u);
    EXPECT_EQ(answer[0].words[0], 0xF0020000u);
    EXPECT_EQ(answer[0].words[1], identity.manufacturer_id);
    std::string name;
    for (const auto& packet : std::span(answer).subspan(1)) {
        EXPECT_EQ(packet.words[0] & 0xF3FF0000, 0xF0030000u);
        for (std::size_t place = 2; place < 16; ++place) {
            if (const auto byte = static_cast<char>(packet.words[place / 4] >> (8 * (3 - place % 4)))) {
                name += byte;
            }
        }
    }
    EXPECT_EQ(name, board.model());

    // A MIDI-CI Discovery (version 1) to all functions on group 0, in SysEx7 packets.
    const std::size_t before = answer.size();
    auto discovery = vq::midi_support::make_midi_ci_message(16, 0x70, 0x0123456, 0x0FFFFFFF, 0x7F);
    discovery.data[3] = 0x01;
    discovery.data.resize(28);
    std::vector<midi::universal_packet> request;
    vq::midi_support::for_each_sysex7_packet(0, discovery, [&](const midi::universal_packet& packet) { request.push_back(packet); });
    ASSERT_TRUE(coprocessor.send_midi(midi_stream(request)));
    std::vector<midi::sysex7> replies;
    vq::midi_support::sysex7_assembler assembler(0, [&](midi::sysex7 message) { replies.push_back(std::move(message)); });
    ASSERT_TRUE(testing::process_events_until([&] {
        const auto packets = coprocessor.midi_packets();
        replies.clear();
        assembler.reset();
        for (std::size_t i = before; i < packets.size(); ++i) {
            assembler.feed(packets[i]);
        }
        return !replies.empty();
    }));
    ASSERT_EQ(replies.size(), 1u);
    const auto& reply = replies[0].data;
    ASSERT_EQ(reply.size(), 12u + 11 + 5 + 2);
    EXPECT_EQ(reply[2], 0x71);
    EXPECT_EQ(reply[12], (identity.manufacturer_id >> 16) & 0x7F);
    EXPECT_EQ(reply[13], (identity.manufacturer_id >> 8) & 0x7F);
    EXPECT_EQ(reply[14], identity.manufacturer_id & 0x7F);
    EXPECT_EQ(reply[15], identity.family_id & 0x7F);
    EXPECT_EQ(reply.back(), 0);  // the main function's block

    // An identity request to any device, as a MIDI 1.0 program on the
    // computer sends it and reads the answer.
    testing::midi_peer computer(*simulated, 0);
    ASSERT_TRUE(computer.send(midi::sysex7{midi::universal_non_real_time, {0x7F, 0x06, 0x01}}));
    const auto identity_reply = [&]() -> std::optional<testing::midi1_message> {
        for (const auto& message : computer.received()) {
            if (message.size() > 5 && message[1] == 0x7E && message[3] == 0x06 && message[4] == 0x02) {
                return message;
            }
        }
        return std::nullopt;
    };
    ASSERT_TRUE(testing::process_events_until([&] { return identity_reply().has_value(); }));
    const testing::midi1_message manufacturer{0, static_cast<std::uint8_t>(identity.manufacturer_id >> 8 & 0x7F),
                                              static_cast<std::uint8_t>(identity.manufacturer_id & 0x7F)};
    EXPECT_TRUE(std::equal(manufacturer.begin(), manufacturer.end(), identity_reply()->begin() + 5));
    // Every message to the computer reads whole, the Discovery Reply with it.
    const auto received = computer.received();
    EXPECT_EQ(std::ranges::count_if(received, [](const auto& message) { return message.size() > 4 && message[4] == 0x71; }),
              1);
    for (const auto& message : received) {
        EXPECT_TRUE(testing::midi_peer::well_formed(message)) << ::testing::PrintToString(message);
    }
}

// The resources that the keyboard knows but does not serve, asked for by
// the host with Get Property Data through the simulator's MIDI channel: each
// is answered with status 404.
TEST_F(Application, PropertyRequestsForTheResourcesTheKeyboardDoesNotServeAreAnsweredWithStatus404)
{
    start(chooseStartPath({}));
    auto& coprocessor = simulated->coprocessor();
    ASSERT_TRUE(testing::process_events_until([] { return testing::thread_exists("MIDI"); }));
    constexpr std::uint32_t host_muid = 0x0123456;
    const auto send_sysex = [&](const midi::sysex7& message) {
        std::vector<midi::universal_packet> request;
        vq::midi_support::for_each_sysex7_packet(0, message, [&](const midi::universal_packet& packet) { request.push_back(packet); });
        return coprocessor.send_midi(midi_stream(request));
    };
    // The first MIDI-CI message of sub-ID#2 `sub_id_2` that the keyboard sent
    // on group 0 from its `from`-th packet on.
    const auto reply_from = [&](std::size_t from, std::uint8_t sub_id_2) -> std::optional<midi::sysex7> {
        std::optional<midi::sysex7> found;
        vq::midi_support::sysex7_assembler assembler(0, [&](midi::sysex7 message) {
            if (!found && message.data.size() > 12 && message.data[1] == 0x0D && message.data[2] == sub_id_2) {
                found = std::move(message);
            }
        });
        const auto packets = coprocessor.midi_packets();
        for (std::size_t i = from; i < packets.size(); ++i) {
            assembler.feed(packets[i]);
        }
        return found;
    };

    // The main function's MUID, from its Discovery Reply.
    auto discovery = vq::midi_support::make_midi_ci_message(16, 0x70, host_muid, 0x0FFFFFFF, 0x7F);
    discovery.data[3] = 0x01;
    discovery.data.resize(28);
    std::size_t before = coprocessor.midi_packets().size();
    ASSERT_TRUE(send_sysex(discovery));
    std::optional<midi::sysex7> reply;
    ASSERT_TRUE(testing::process_events_until([&] { return (reply = reply_from(before, 0x71)).has_value(); }));
    const auto& data = reply->data;
    const std::uint32_t muid = data[4] | data[5] << 7 | data[6] << 14 | data[7] << 21;

    for (const std::string resource : {"ProgramList", "AllCtrlList", "JSONSchema"}) {
        const std::string header = R"({"resource":")" + resource + R"("})";
        before = coprocessor.midi_packets().size();
        ASSERT_TRUE(send_sysex(vq::midi_support::make_property_exchange_message(
            0x34, host_muid, muid, {reinterpret_cast<const std::uint8_t*>(header.data()), header.size()}, 1, 1, {}, 5,
            0x7F)));
        ASSERT_TRUE(testing::process_events_until([&] { return (reply = reply_from(before, 0x35)).has_value(); }))
            << resource;
        EXPECT_EQ(vq::midi_support::property_exchange_header(*reply), R"({"status":404})") << resource;
    }
}

// The key lights leave in HID report 0x82, one byte a key (colour code × 4 +
// intensity); byte 9 of the control-group report 0xA0 says the renderer
// drives them.
TEST_F(Application, WithTheScaleEngineOnTheRendererLightsTheKeysAndAPlayedNoteBrightensItsKey)
{
    start(chooseStartPath({}));
    auto& coprocessor = simulated->coprocessor();
    ASSERT_TRUE(testing::process_events_until([] { return testing::thread_exists("MIDI"); }));
    const auto last_report = [&](std::uint8_t id) {
        std::vector<std::uint8_t> last;
        for (const auto& report : coprocessor.hid_output_reports()) {
            if (!report.empty() && report[0] == id) {
                last = report;
            }
        }
        return last;
    };
    const auto intensities = [](const std::vector<std::uint8_t>& keys) {
        std::vector<int> result;
        for (std::size_t i = 1; i < keys.size(); ++i) {
            result.push_back(keys[i] & 3);
        }
        return result;
    };

    application->dispatchOnEventThread([this] {
        auto& engine = application->fluxplayEngineModel();
        engine.data().scale_model.enabled = true;
        engine.notify_scale_changed();
    });
    ASSERT_TRUE(testing::process_events_until([&] {
        const auto configuration = last_report(0xA0);
        return configuration.size() > 9 && configuration[9] == 1;
    }));
    // C major: roots bright, the other scale keys dim, the rest dark.
    std::vector<std::uint8_t> before;
    ASSERT_TRUE(testing::process_events_until([&] {
        before = last_report(0x82);
        return before.size() > 1 && std::ranges::count(intensities(before), 2) > 0;
    }));

    // D3, a scale key on every keyboard, on the keybed's group (5) and
    // channel 1.
    ASSERT_TRUE(coprocessor.send_midi(midi_stream({{{0x24903264, 0, 0, 0}}})));
    std::vector<std::uint8_t> after;
    ASSERT_TRUE(testing::process_events_until([&] {
        after = last_report(0x82);
        return after != before;
    }));
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::size_t> changed;
    for (std::size_t i = 1; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            changed.push_back(i);
        }
    }
    ASSERT_THAT(changed, SizeIs(1));
    EXPECT_EQ(before[changed[0]], after[changed[0]] - 2);  // dim, then bright
    EXPECT_NE(before[changed[0]], 0);

    ASSERT_TRUE(coprocessor.send_midi(midi_stream({{{0x24803200, 0, 0, 0}}})));
    EXPECT_TRUE(testing::process_events_until([&] { return last_report(0x82) == before; }));
}

TEST_F(Application, AnAgentOfAnotherMajorVersionGetsAnUpdateNoticeThroughTheEventThread)
{
    start(chooseStartPath({}));
    const auto globalNotices = [this] {
        std::promise<std::vector<std::string>> titles;
        application->dispatchOnEventThread([&] {
            std::vector<std::string> shown;
            for (const auto& notice : application->clientManager().globalNotifications()) {
                shown.push_back(notice.notification.title);
            }
            titles.set_value(shown);
        });
        return titles.get_future().get();
    };

    application->handleHostProtocolVersion({2, 4, 9, semver::prerelease::none, 0});
    application->handleHostProtocolVersion({3, 0, 0, semver::prerelease::none, 0});
    EXPECT_THAT(globalNotices(), ElementsAre("Major update required; device functionality is limited"));
}

TEST_F(Application, ControlFramesReachTheirHandlers)
{
    start(chooseStartPath({}));
    auto& coprocessor = simulated->coprocessor();
    const std::array connected{std::byte{1}};
    ASSERT_TRUE(coprocessor.send_control_frame(0, connected));
    ASSERT_TRUE(coprocessor.send_control_frame(7, {}));
    const std::array red{std::byte{255}, std::byte{0}, std::byte{0}};
    ASSERT_TRUE(coprocessor.send_control_frame(300, red));

    EXPECT_TRUE(testing::process_events_until([&] { return log.contains("showFactoryTestColor: 255 0 0"); }));
    FactoryTestModel& factoryTest = *application->displayRenderer().deviceDisplayModel().factorytest();
    EXPECT_EQ(factoryTest.color(), QColor(255, 0, 0));
    // The board's self-test program passes: green.
    ASSERT_TRUE(coprocessor.send_control_frame(301, {}));
    EXPECT_TRUE(testing::process_events_until([&] { return factoryTest.color() == QColor(0, 255, 0); }));
    std::promise<bool> hostConnected;
    application->dispatchOnEventThread(
        [&] { hostConnected.set_value(application->clientManager().hostConnected()); });
    EXPECT_TRUE(hostConnected.get_future().get());
    EXPECT_TRUE(log.contains("warning: dispatchIntercoreCommand: unhandled command (7)"));
}

}  // namespace
}  // namespace vq::odr::renderer
