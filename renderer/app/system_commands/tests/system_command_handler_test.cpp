#include "app/system_commands/system_command_handler.hpp"

#include "app/parser/testing/application_harness.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "base/transport/transport_endpoints.hpp"
#include "board/model/gpio_lines_stand_in.hpp"
#include "vqcore/board_root.hpp"

#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <msgpack.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The system commands as the agent sends them, through the agent link, the
// parser mediator and the GUI thread's work queue.
namespace vq::odr::renderer {
namespace {

using namespace models::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

msgpack_literal command(std::string_view name)
{
    return array({2, "system_command", array({name})});
}

class SystemCommands : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        ::setenv("TMK3_OVERRIDE_USB_PID", "2110", 1);
    }
    void TearDown() override
    {
        ::unsetenv("TMK3_OVERRIDE_USB_PID");
        spdlog::set_level(spdlog::level::info);
    }

    // Where the agent was sent the reply to a command, waiting up to 10 s
    // while the threads' work runs; the size of what was sent when none came.
    std::size_t replyIndex()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            const auto methods = harness.sentMethods();
            const auto reply = std::ranges::find_if(
                methods, [](const std::string& method) { return method.starts_with("system_command_reply"); });
            if (reply != methods.end() || std::chrono::steady_clock::now() >= deadline) {
                return static_cast<std::size_t>(reply - methods.begin());
            }
            harness.settleUntilSent(methods.size() + 1, std::chrono::milliseconds(100));
        }
    }
    // The parameters of the n-th sent notification.
    msgpack::object_handle parameters(std::size_t index)
    {
        const auto payload = harness.sent().at(index);
        auto handle = msgpack::unpack(reinterpret_cast<const char*>(payload.data()), payload.size());
        return msgpack::clone(handle.get().via.array.ptr[2]);
    }

    std::filesystem::path boardPath(std::string_view path) { return os::board_path(std::string(path)); }

    vq::stm32mp1::testing::gpio_lines_stand_in gpio;
    vq::testing::log_capture log;
    testing::application_harness harness;
};

TEST_F(SystemCommands, TheLogLevelCommandsSetTheLevelAndTheMarkerFile)
{
    std::filesystem::create_directories(boardPath("/vq/registry"));
    harness.deliver(command("set_log_level_trace"));
    EXPECT_EQ(spdlog::get_level(), spdlog::level::trace);
    EXPECT_TRUE(std::filesystem::exists(boardPath("/vq/registry/log_level_trace")));

    harness.deliver(command("set_log_level_default"));
    EXPECT_EQ(spdlog::get_level(), spdlog::level::warn);
    EXPECT_FALSE(std::filesystem::exists(boardPath("/vq/registry/log_level_trace")));
}

TEST_F(SystemCommands, TheSystemLogIsOneReplyWithJournalctlsOutputSecretsMasked)
{
    board().script_output("journalctl", "boot ok\nwifi password=hunter2\n");
    harness.handshake();
    harness.deliver(command("request_system_log"));
    const std::size_t replied = replyIndex();
    ASSERT_LT(replied, harness.sent().size());

    EXPECT_THAT(board().fake_program_calls(), ElementsAre("journalctl -b0 --system"));
    EXPECT_EQ(harness.sentMethods().at(replied), "system_command_reply_with_log");
    const auto reply = parameters(replied);
    EXPECT_EQ(reply->via.array.ptr[0].as<std::string>(), "request_system_log");
    const auto log = reply->via.array.ptr[1].as<std::vector<char>>();
    EXPECT_EQ(std::string(log.begin(), log.end()), "boot ok\nwifi password=[redacted]\n");
}

TEST_F(SystemCommands, AJournalctlThatCannotRunIsAnsweredAsAnError)
{
    board().script_exit_codes("journalctl", {127});
    harness.handshake();
    harness.deliver(command("request_application_log"));
    const std::size_t replied = replyIndex();
    ASSERT_LT(replied, harness.sent().size());

    const auto reply = parameters(replied);
    EXPECT_EQ(reply->via.array.ptr[0].as<std::string>(), "request_application_log");
    const auto text = reply->via.array.ptr[1].as<std::string>();
    EXPECT_EQ(text, "error: journalctl cannot be run: not found or not executable");
    EXPECT_TRUE(log.contains("error: SystemCommandHandler: request_application_log failed: " + text.substr(7)));
}

TEST_F(SystemCommands, CommandsForAHandshakedAgentAreRefusedWithoutOne)
{
    for (const auto* name : {"request_system_log", "request_application_log", "enable_serial_console",
                             "reboot_for_dfu", "reboot", "restart_renderer"}) {
        harness.deliver(command(name));
        EXPECT_TRUE(log.contains(std::string("warning: SystemCommandHandler::handle: ") + name +
                                 " refused, no agent has handshaked"));
    }
    harness.settle();
    EXPECT_THAT(board().fake_program_calls(), IsEmpty());
    EXPECT_THAT(harness.sent(), IsEmpty());
}

// The fake programs' calls once there are `count` of them (or after 10 s).
std::vector<std::string> callsOnceThereAre(std::size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (os::testing::board_environment::instance().fake_program_calls().size() < count &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return os::testing::board_environment::instance().fake_program_calls();
}

TEST_F(SystemCommands, TheSerialConsoleStartsBothGettiesEvenWhenTheFirstFails)
{
    board().script_exit_codes("systemctl", {1});
    harness.handshake();
    harness.deliver(command("enable_serial_console"));
    EXPECT_THAT(callsOnceThereAre(2),
                ElementsAre("systemctl start serial-getty@ttySTM0", "systemctl start serial-getty@ttyRPMSG0"));
    harness.settle();
    EXPECT_TRUE(log.contains("error: cannot start serial-getty@ttySTM0: systemctl returns 1"));
}

TEST_F(SystemCommands, TheSerialConsoleStartsOffTheGuiThread)
{
    board().script_answers("systemctl", {"sleep 2"});
    harness.handshake();
    harness.deliver(command("enable_serial_console"));
    // Back on the GUI thread while the first start still runs.
    EXPECT_LE(board().fake_program_calls().size(), 1U);
    EXPECT_THAT(callsOnceThereAre(2),
                ElementsAre("systemctl start serial-getty@ttySTM0", "systemctl start serial-getty@ttyRPMSG0"));
}

TEST_F(SystemCommands, ShutdownDropsTheCapturesThatHaveNotStarted)
{
    board().script_answers("journalctl", {"sleep 1"});
    auto other = std::make_unique<testing::application_harness>();
    other->handshake();
    other->deliver(command("request_system_log"));
    other->deliver(command("request_application_log"));
    callsOnceThereAre(1);
    other.reset();
    EXPECT_THAT(board().fake_program_calls(), ElementsAre("journalctl -b0 --system"));
}

TEST_F(SystemCommands, RebootForDfuGoesThroughTheDfuReboot)
{
    harness.handshake();
    harness.deliver(command("reboot_for_dfu"));
    EXPECT_THAT(board().fake_program_calls(), ElementsAre("systemctl reboot"));
}

TEST_F(SystemCommands, SelfTestStartsTheSelfTester)
{
    harness.deliver(command("self_test"));
    EXPECT_EQ(harness.selfTests, 1);
}

TEST_F(SystemCommands, RebootRebootsTheBoard)
{
    harness.handshake();
    harness.deliver(command("reboot"));
    EXPECT_THAT(board().fake_program_calls(), ElementsAre("systemctl reboot"));
}

TEST_F(SystemCommands, RestartRendererEndsTheEventLoopWith0)
{
    harness.handshake();
    QTimer::singleShot(0, [this] { harness.deliver(command("restart_renderer")); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

class CrashdumpRequests : public SystemCommands {
protected:
    void SetUp() override
    {
        SystemCommands::SetUp();
        board().write_board_file("/.lumeros-version", "1.3.0\n");
        board().write_board_file("/vq/crashlogs/a.dmp", "MDMP a");
        board().write_board_file("/vq/crashlogs/old/b.dmp", "MDMP b");
        board().write_board_file("/vq/crashlogs/notes.txt", "keep");
    }

    std::vector<std::string> leftInFolder()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(boardPath("/vq/crashlogs"))) {
            if (entry.is_regular_file()) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }
};

TEST_F(CrashdumpRequests, EachDumpIsSentWithItsMetadataThenDeleted)
{
    harness.handshake();
    harness.deliver(command("request_crashdumps"));

    ASSERT_THAT(harness.sentMethods(), ElementsAre("handshake_reply", "set_focus", "data_tracking_active",
                                                   "device_properties", "device_setting", "crashdump", "crashdump"));
    std::map<std::string, std::string> sent;
    for (std::size_t index : {5U, 6U}) {
        const auto notification = parameters(index);
        const auto dump = notification->via.array.ptr[0].as<std::map<std::string, msgpack::object>>();
        const auto metadata = dump.at("metadata").as<std::map<std::string, std::string>>();
        EXPECT_EQ(metadata.size(), 5U);
        EXPECT_EQ(metadata.at("app_name"), "vq-tarn");
        EXPECT_EQ(metadata.at("renderer_version"), "v2.0.7");
        EXPECT_EQ(metadata.at("os_version"), "1.3.0");
        EXPECT_EQ(metadata.at("hw_model"), "Tamsor K61 MK3");
        EXPECT_TRUE(metadata.contains("firmware_version"));
        const auto minidump = dump.at("minidump").as<std::vector<char>>();
        sent[dump.at("filename").as<std::string>()] = std::string(minidump.begin(), minidump.end());
    }
    EXPECT_EQ(sent, (std::map<std::string, std::string>{{"a.dmp", "MDMP a"}, {"b.dmp", "MDMP b"}}));
    EXPECT_THAT(leftInFolder(), ElementsAre("notes.txt"));
    EXPECT_TRUE(log.contains("info: Sending off crashdump: " + boardPath("/vq/crashlogs/a.dmp").string()));
}

TEST_F(CrashdumpRequests, DumpsStayWithoutAnAgentATransportOrConsent)
{
    harness.deliver(command("request_crashdumps"));
    EXPECT_THAT(harness.sent(), IsEmpty());

    harness.handshake();
    harness.usageDataTracking = false;
    harness.deliver(command("request_crashdumps"));
    // The handshake's five frames only (the standalone MIDI client's focus
    // among them).
    EXPECT_EQ(harness.sent().size(), 5U);

    harness.usageDataTracking = true;
    harness.agentCommunicator().commandHandler().set_message_sender(nullptr);
    harness.deliver(command("request_crashdumps"));
    EXPECT_THAT(leftInFolder(), UnorderedElementsAre("a.dmp", "b.dmp", "notes.txt"));
}

TEST_F(CrashdumpRequests, ADumpWhoseSendFailsStaysForTheNextRequest)
{
    harness.handshake();
    harness.failNextSends(1);
    harness.deliver(command("request_crashdumps"));
    EXPECT_EQ(harness.sentMethods().size(), 5U);  // the link that failed is not given the second dump
    EXPECT_EQ(leftInFolder().size(), 3U);

    harness.deliver(command("request_crashdumps"));
    EXPECT_THAT(leftInFolder(), ElementsAre("notes.txt"));
}

TEST_F(CrashdumpRequests, DumpsStayWhenTheTransportHasNoEndpoint)
{
    harness.handshake();
    harness.agentCommunicator().commandHandler().set_message_sender(
        std::make_unique<transport::message_sender_delegate>(std::weak_ptr<transport::message_stream_processor>{}));
    harness.deliver(command("request_crashdumps"));
    EXPECT_THAT(leftInFolder(), UnorderedElementsAre("a.dmp", "b.dmp", "notes.txt"));
    EXPECT_TRUE(log.contains("error: uploadCrashdumps: " + boardPath("/vq/crashlogs/a.dmp").string() +
                             " not sent, kept: the link did not take it"));
}

}  // namespace
}  // namespace vq::odr::renderer
