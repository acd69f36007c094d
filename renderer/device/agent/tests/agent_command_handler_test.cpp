#include "device/agent/agent_command_handler.hpp"

#include "app/parser/testing/null_parser_renderer_mediator.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "device/agent/testing/manual_deadline_timer.hpp"
#include "board/system/system_clock.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "protocol/testing/recording_message_sender.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using namespace models::testing;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Records what the command handler hands on; the clock is set as the
// application's mediator sets it, through the system-call seam.
class recording_mediator final : public testing::null_parser_renderer_mediator {
public:
    void handleHandshake(semver::version version, std::string_view agentVersion) override
    {
        calls.push_back("handleHandshake " + version.to_string() + " " + std::string(agentVersion));
    }
    void setSystemDate(std::string_view utcClock) override
    {
        calls.emplace_back("setSystemDate");
        vq::stm32mp1::set_system_date(utcClock);
    }
    void handleGoodbye() override { calls.emplace_back("handleGoodbye"); }
    void requestHandshake() override { calls.emplace_back("requestHandshake"); }
    void handleSettingsSet(odr::pmx::settings::settings_update update) override
    {
        calls.push_back("handleSettingsSet " + update.sent.to_string());
    }
    void handleSettingsGet() override { calls.emplace_back("handleSettingsGet"); }
    void sendDeviceSetting(odr::pmx::settings::settings_model_data) override { calls.emplace_back("sendDeviceSetting"); }

    std::vector<std::string> calls;
};

msgpack_literal handshake(const msgpack_literal& names, std::string_view clock, bool heartbeatValidationDisabled = false)
{
    return array({2, "handshake",
                  array({map({{"host_protocol_version", "2.4.1"},
                              {"symbol_registry", names},
                              {"agent_version", "agent 5"},
                              {"utc_clock", clock},
                              {"disable_heartbeat_validation", heartbeatValidationDisabled}})})});
}

class AgentCommands : public os::testing::board_test {
protected:
    AgentCommands()
    {
        handler.set_message_sender(sent.sender());
        handler.setDeviceInfo("3.1.0", "1.3.0", "2.0.3", "K61");
    }

    void deliver(const msgpack_literal& message)
    {
        handler.on_message(reinterpret_cast<const std::byte*>(message.encoded().data()), message.encoded().size());
    }
    std::size_t clockSettings() { return board().calls().calls("clock_settime").size(); }
    void heartbeat() { deliver(array({2, "heartbeat", array({})})); }
    // Virtual time passes on the IntercoreIO loop.
    void pass(std::chrono::steady_clock::duration time)
    {
        heartbeatTimer.advance(time);
        loop.restart();
        loop.poll();
    }

    static constexpr std::string_view clock = "2025-03-01T14:05:09+0000";
    inline static const std::string timedOut =
        "info: AgentHeartbeatMonitor: heartbeat reply timed out. Agent probably died";

    boost::asio::io_context loop;
    std::shared_ptr<recording_mediator> mediator = std::make_shared<recording_mediator>();
    std::unique_ptr<testing::manual_deadline_timer> ownedTimer = std::make_unique<testing::manual_deadline_timer>(loop);
    testing::manual_deadline_timer& heartbeatTimer = *ownedTimer;
    AgentCommandHandler handler{loop, mediator, std::move(ownedTimer)};
    protocol::testing::sent_frames sent;
    vq::testing::log_capture log;
};

TEST_F(AgentCommands, AHandshakeRegistersSetsTheClockAndRepliesWithTheDevicesTexts)
{
    deliver(handshake(array({"handshake_reply"}), clock));

    EXPECT_THAT(board().calls().calls("clock_settime"),
                ElementsAre(os::testing::recorded_call{"clock_settime", {std::to_string(CLOCK_REALTIME), "1740837909"}}));
    EXPECT_THAT(mediator->calls, ElementsAre("setSystemDate", "handleHandshake 2.4.1 agent 5"));
    EXPECT_THAT(sent.payloads(), ElementsAre(array({2, 0,
                                                    array({map({{"device_protocol_version", "2.4.0"},
                                                                {"total_asset_space", 104857600u},
                                                                {"assets", array({})},
                                                                {"os_version", "1.3.0"},
                                                                {"firmware_version", "2.0.3"},
                                                                {"renderer_version", "3.1.0"},
                                                                {"hw_model", "K61"}})})})
                                                 .encoded()));
}

TEST_F(AgentCommands, AClockTextOver512CharactersRefusesTheWholeHandshake)
{
    deliver(handshake(array({"heartbeat"}), clock));
    mediator->calls.clear();
    sent.clear();
    const std::string longest = std::string(clock) + std::string(512 - clock.size(), ' ');

    log.clear();
    deliver(handshake(array({"handshake_reply"}), longest + " "));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"warning: msgpack_rpc - exception caught: n > max_size()"});
    EXPECT_EQ(clockSettings(), 1U);
    EXPECT_THAT(mediator->calls, IsEmpty());
    EXPECT_THAT(sent.frames(), IsEmpty());
    deliver(array({2, 0, array({})}));  // the ids of the handshake before still hold
    EXPECT_THAT(mediator->calls, IsEmpty());

    deliver(handshake(array({"heartbeat"}), longest));
    EXPECT_EQ(clockSettings(), 2U);
    EXPECT_THAT(sent.frames(), SizeIs(1));
}

TEST_F(AgentCommands, AHandshakeThatFailsLaterSetsNoClock)
{
    bytes names{0xDC, 0x02, 0x01};
    for (int i = 0; i < 513; ++i) {
        const bytes name = msgpack_literal(std::string_view("name " + std::to_string(i))).encoded();
        names.insert(names.end(), name.begin(), name.end());
    }
    deliver(handshake(msgpack_literal::raw(names), clock));

    EXPECT_EQ(clockSettings(), 0U);
    EXPECT_THAT(mediator->calls, IsEmpty());
    EXPECT_THAT(sent.frames(), IsEmpty());
}

TEST_F(AgentCommands, AClockOutOfRangeIsRefusedAndTheHandshakeGoesOn)
{
    const std::string_view refused[] = {"1969-12-31T23:59:59+0000", "1970-01-01T00:30:00+0100",
                                        "0000-01-01T00:00:00+0000", "10000-01-01T00:00:00+0000"};
    for (const std::string_view date : refused) {
        SCOPED_TRACE(date);
        log.clear();
        sent.clear();
        deliver(handshake(array({}), date));

        EXPECT_EQ(clockSettings(), 0U);
        EXPECT_TRUE(log.contains("error: set_system_date fails: "));
        EXPECT_THAT(sent.frames(), SizeIs(1));
    }
    deliver(handshake(array({}), "9999-12-31T23:59:59+0000"));
    EXPECT_EQ(clockSettings(), 1U);
}

TEST_F(AgentCommands, SilencePastTheTimeoutIsAGoodbyeAndTheNextHeartbeatAsksForAHandshakeOnce)
{
    deliver(handshake(array({}), clock));
    mediator->calls.clear();

    pass(9s);
    EXPECT_THAT(mediator->calls, IsEmpty());
    pass(1s);
    EXPECT_TRUE(log.contains(timedOut));
    EXPECT_THAT(mediator->calls, ElementsAre("handleGoodbye"));
    EXPECT_FALSE(heartbeatTimer.pending());

    log.clear();
    heartbeat();
    heartbeat();
    EXPECT_THAT(mediator->calls, ElementsAre("handleGoodbye", "requestHandshake"));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"info: AgentHeartbeatMonitor::handleHeartbeatReply: unexpected "
                                                    "heartbeat. Asking for handshake"});
    // The heartbeat started supervision by itself.
    pass(10s);
    EXPECT_THAT(mediator->calls, ElementsAre("handleGoodbye", "requestHandshake", "handleGoodbye"));
}

TEST_F(AgentCommands, HeartbeatsEvery8SecondsKeepASupervisedConnection)
{
    deliver(handshake(array({}), clock));
    for (int i = 0; i < 4; ++i) {
        pass(8s);
        heartbeat();
    }
    deliver(array({2, "goodbye", array({})}));
    pass(1h);

    EXPECT_THAT(mediator->calls, ElementsAre("setSystemDate", "handleHandshake 2.4.1 agent 5", "handleGoodbye"));
    EXPECT_FALSE(log.contains(timedOut));
}

TEST_F(AgentCommands, ADeadlineWhoseHandlerIsQueuedDoesNothingOnceReplaced)
{
    deliver(handshake(array({}), clock));
    heartbeatTimer.advance(10s);  // the expiry is queued, not yet run
    heartbeat();
    pass(0s);

    EXPECT_FALSE(log.contains(timedOut));
    EXPECT_TRUE(heartbeatTimer.pending());
    EXPECT_THAT(mediator->calls, ElementsAre("setSystemDate", "handleHandshake 2.4.1 agent 5"));
}

TEST_F(AgentCommands, WithoutHeartbeatValidationHeartbeatsAreIgnoredAndNothingTimesOut)
{
    deliver(handshake(array({}), clock, true));
    heartbeat();
    pass(1h);
    heartbeat();

    EXPECT_THAT(mediator->calls, ElementsAre("setSystemDate", "handleHandshake 2.4.1 agent 5"));
    EXPECT_FALSE(heartbeatTimer.pending());
}

TEST_F(AgentCommands, AfterAGoodbyeMethodsStillArriveByTheLastHandshakesIds)
{
    deliver(handshake(array({"settings_get", "goodbye"}), clock, true));
    deliver(array({2, 1, array({})}));
    deliver(array({2, 0, array({})}));

    EXPECT_THAT(mediator->calls,
                ElementsAre("setSystemDate", "handleHandshake 2.4.1 agent 5", "handleGoodbye", "handleSettingsGet"));
}

TEST_F(AgentCommands, SettingsGoToTheMediatorWithTheKeysThatCame)
{
    deliver(array({2, "settings_set", array({map({{"led_brightness", 0.5}, {"keyglow_enabled", false}})})}));

    EXPECT_THAT(mediator->calls, ElementsAre("handleSettingsSet 00000000000101"));
}

}  // namespace
}  // namespace vq::odr::renderer
