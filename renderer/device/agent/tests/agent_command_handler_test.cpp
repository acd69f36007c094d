#include "device/agent/agent_command_handler.hpp"

#include "base/os/testing/board_environment.hpp"
#include "base/testing/log_capture.hpp"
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
class recording_mediator final : public AbstractParserRendererMediator {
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

    static constexpr auto heartbeatTimeout = 50ms;
    static constexpr std::string_view clock = "2025-03-01T14:05:09+0000";

    boost::asio::io_context loop;
    std::shared_ptr<recording_mediator> mediator = std::make_shared<recording_mediator>();
    AgentCommandHandler handler{loop, mediator, heartbeatTimeout};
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

TEST_F(AgentCommands, AClockBefore1970IsRefusedAndTheHandshakeGoesOn)
{
    deliver(handshake(array({}), "1969-12-31T23:59:59+0000"));

    EXPECT_EQ(clockSettings(), 0U);
    EXPECT_TRUE(log.contains("error: set_system_date fails: invalid date 1969-12-31T23:59:59+0000 (date before 1970)"));
    EXPECT_THAT(sent.frames(), SizeIs(1));
}

TEST_F(AgentCommands, AHeartbeatWithoutSupervisionAsksForAHandshakeOnce)
{
    const std::string unexpected =
        "info: AgentHeartbeatMonitor::handleHeartbeatReply: unexpected heartbeat. Asking for handshake";
    deliver(array({2, "heartbeat", array({})}));
    deliver(array({2, "heartbeat", array({})}));
    EXPECT_THAT(mediator->calls, ElementsAre("requestHandshake"));
    EXPECT_TRUE(log.contains(unexpected));

    // Silence past the timeout: the agent counts as gone, and the next
    // heartbeat asks again.
    loop.run_for(4 * heartbeatTimeout);
    EXPECT_TRUE(log.contains("info: AgentHeartbeatMonitor: heartbeat reply timed out. Agent probably died"));
    deliver(array({2, "heartbeat", array({})}));
    EXPECT_THAT(mediator->calls, ElementsAre("requestHandshake", "handleGoodbye", "requestHandshake"));
}

TEST_F(AgentCommands, HeartbeatsKeepASupervisedConnection)
{
    deliver(handshake(array({}), clock));
    for (int i = 0; i < 4; ++i) {
        loop.run_for(heartbeatTimeout / 2);
        deliver(array({2, "heartbeat", array({})}));
    }
    deliver(array({2, "goodbye", array({})}));
    loop.run_for(2 * heartbeatTimeout);

    EXPECT_THAT(mediator->calls, ElementsAre("setSystemDate", "handleHandshake 2.4.1 agent 5", "handleGoodbye"));
}

TEST_F(AgentCommands, WithoutHeartbeatValidationHeartbeatsAreIgnoredAndNothingTimesOut)
{
    deliver(handshake(array({}), clock, true));
    deliver(array({2, "heartbeat", array({})}));
    loop.run_for(2 * heartbeatTimeout);

    EXPECT_THAT(mediator->calls, ElementsAre("setSystemDate", "handleHandshake 2.4.1 agent 5"));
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
