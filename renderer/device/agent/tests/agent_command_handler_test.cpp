/*
 * Feeds encoded agent messages to a real command handler and checks what comes out: calls on a
 * recording mediator, frames sent back, recorded clock_settime calls and log lines. The handler's
 * heartbeat deadline runs on a manual timer, so a test moves virtual time and then polls the loop
 * instead of waiting. Instance commands reach the mediator as jobs, which it stores; a test runs
 * them later on an instance it has prepared. The first tests cover handshake, clock and
 * supervision, the later ones the table of host commands and the refusal of values that do not
 * fit.
 */
#include "device/agent/agent_command_handler.hpp"

#include "app/core/testing/null_parser_renderer_mediator.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "board/system/system_clock.hpp"
#include "device/agent/testing/manual_deadline_timer.hpp"
#include "device/client_manager/instance_client.hpp"
#include "device/client_manager/testing/instance_client_parts.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "protocol/testing/recording_message_sender.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <chrono>
#include <functional>
#include <optional>
#include <variant>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using namespace models::testing;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::Optional;

std::string name(client_odr_client_name client)
{
    return fmt::format("{}", client);
}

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
        // Recorded before the clock is touched, so the entry appears even when the date is then
        // refused.
        calls.emplace_back("setSystemDate");
        vq::stm32mp1::set_system_date(utcClock);
    }
    void handleGoodbye() override { calls.emplace_back("handleGoodbye"); }
    void requestHandshake() override { calls.emplace_back("requestHandshake"); }
    void handleSettingsSet(odr::pmx::settings::settings_update update) override
    {
        // Records which keys the message carried, not their values.
        calls.push_back("handleSettingsSet " + update.sent.to_string());
    }
    void handleSettingsGet() override { calls.emplace_back("handleSettingsGet"); }
    void sendDeviceSetting(odr::pmx::settings::settings_model_data) override { calls.emplace_back("sendDeviceSetting"); }

    // The host's instance commands, and where the mediator runs each
    // command: at once, on the Event thread or on the GUI thread.
    void updateInstanceClient(client_odr_client_name client, instance_client_job job) override
    {
        // The job is stored, not run. That lets a test overwrite the message's bytes first and run
        // the job afterwards, on an instance of its own. The prefix of each entry names the place
        // where the command would run.
        calls.push_back("Event: updateInstanceClient " + name(client));
        jobs.push_back(std::move(job));
    }
    void showGlobalNotification(models::global_notification notification) override
    {
        calls.push_back("Event: showGlobalNotification " + notification.notification.title);
    }
    void showClientNotification(client_odr_client_name client, models::client_notification notification) override
    {
        calls.push_back("Event: showClientNotification " + name(client) + " " +
                        notification.notification.title);
    }
    void addInstanceClient(client_odr_client_name client, instance_info info) override
    {
        calls.push_back("Event: addInstanceClient " + name(client) + " " + info.name);
    }
    void removeInstanceClient(client_odr_client_name client) override
    {
        calls.push_back("Event: removeInstanceClient " + name(client));
    }
    void focusClient(client_odr_client_name client) override
    {
        calls.push_back("Event: focusClient " + name(client));
    }
    void releaseClientFocus(client_odr_client_name client) override
    {
        calls.push_back("Event: releaseClientFocus " + name(client));
    }
    void setAccessibilityStatus(protocol::accessibility_status status) override
    {
        calls.push_back(std::string("Event: setAccessibilityStatus ") + (status.connected ? "on" : "off"));
    }
    void handleMidiTemplateTransferResponse(protocol::midi_template_transfer_event) override
    {
        calls.emplace_back("Event: handleMidiTemplateTransferResponse");
    }
    void handleSystemCommand(system::system_command command) override
    {
        calls.push_back("GUI: handleSystemCommand " + std::string(system::system_command_name(command)));
    }
    asset_cache_access* assetCache() override { return &cache; }

    // The asset cache is called at once.
    class recording_cache final : public asset_cache_access {
    public:
        explicit recording_cache(std::vector<std::string>& calls) : calls_(calls) {}
        std::vector<protocol::pmx::handshake_asset> assets() override { return {}; }
        void add(protocol::device_asset_id id, std::span<const std::byte, 32>, std::span<const std::byte> data) override
        {
            // Records the id and the size of the data; the checksum is left out, so these tests do
            // not show what was passed for it.
            calls_.push_back("now: add asset " + std::to_string(id.value()) + " " + std::to_string(data.size()));
        }
        void remove(protocol::device_asset_id id) override
        {
            calls_.push_back("now: remove asset " + std::to_string(id.value()));
        }
        void reset() override { calls_.emplace_back("now: reset assets"); }

    private:
        std::vector<std::string>& calls_;
    };

    std::vector<std::string> calls;
    std::vector<instance_client_job> jobs;
    // Shares the list above by reference, so asset calls and mediator calls stand in one sequence
    // in the order they were made.
    recording_cache cache{calls};
};

// Builds [2, "handshake", [map]], where 2 marks a msgpack-rpc notification. The position of a name
// in `names` becomes the number by which later messages may call that method: after
// {"settings_get", "goodbye"}, the message [2, 1, []] is a goodbye. The host version 2.4.1 differs
// from the device's 2.4.0 in the patch alone.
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
        // Installed before a test delivers its first message, so every reply lands in `sent`.
        handler.set_message_sender(sent.sender());
        // The order is renderer, OS, firmware and hardware model, as the handshake reply below
        // shows: 3.1.0 comes back as renderer_version and 1.3.0 as os_version.
        handler.set_versions("3.1.0", "1.3.0", "2.0.3", "K61");
    }

    void deliver(const msgpack_literal& message)
    {
        // Calls the handler directly on the test's thread, so a message's immediate effects can be
        // checked as soon as this returns. What is posted to the loop needs pass().
        handler.on_message(reinterpret_cast<const std::byte*>(message.encoded().data()), message.encoded().size());
    }
    // Counts the calls since the start of the test; clearing the mediator's list or the sent
    // frames does not reset it.
    std::size_t clockSettings() { return board().calls().calls("clock_settime").size(); }
    void heartbeat() { deliver(array({2, "heartbeat", array({})})); }
    // Virtual time passes on the IntercoreIO loop.
    void pass(std::chrono::steady_clock::duration time)
    {
        // Advancing only queues a handler on the loop. The poll then runs it, and the restart is
        // needed because a poll that runs out of work leaves the io_context stopped, after which
        // the next poll would return at once. pass(0s) therefore just runs what is already queued.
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
    // Taken before ownedTimer is moved into the handler. The pointer is null afterwards, but the
    // timer object stays where it is, so this reference holds for as long as the handler keeps the
    // timer. The declaration order of loop, timer, reference and handler must stay as it is.
    testing::manual_deadline_timer& heartbeatTimer = *ownedTimer;
    AgentCommandHandler handler{loop, mediator, std::move(ownedTimer)};
    protocol::testing::sent_frames sent;
    vq::testing::log_capture log;
    // The instance clients that the commands' jobs run on.
    testing::instance_client_parts instances;
};

TEST_F(AgentCommands, AHandshakeRegistersSetsTheClockAndRepliesWithTheDevicesTexts)
{
    deliver(handshake(array({"handshake_reply"}), clock));

    // 14:05:09 UTC on 1 March 2025 is 1740787200 for the start of the day plus 50709 seconds,
    // which gives 1740837909.
    EXPECT_THAT(board().calls().calls("clock_settime"),
                ElementsAre(os::testing::recorded_call{"clock_settime", {std::to_string(CLOCK_REALTIME), "1740837909"}}));
    EXPECT_THAT(mediator->calls, ElementsAre("setSystemDate", "handleHandshake 2.4.1 agent 5"));
    // The reply is addressed by number: handshake_reply is entry 0 of the registry just sent. The
    // asset space is 100 * 1024 * 1024 = 104857600 bytes, and the asset list is empty because the
    // recording cache reports none.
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
    // A first, valid handshake sets the clock once, registers heartbeat as id 0 and starts
    // supervision. The checks below measure against this state.
    deliver(handshake(array({"heartbeat"}), clock));
    mediator->calls.clear();
    sent.clear();
    // The date has 24 characters, so 488 spaces fill it up to exactly 512. One more space makes
    // 513, which is refused; the 512 characters are accepted at the end of the test, trailing
    // spaces included.
    const std::string longest = std::string(clock) + std::string(512 - clock.size(), ' ');

    log.clear();
    deliver(handshake(array({"handshake_reply"}), longest + " "));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"warning: msgpack_rpc - exception caught: n > max_size()"});
    // Still the one call of the first handshake: the refused message is dropped before any part of
    // it takes effect.
    EXPECT_EQ(clockSettings(), 1U);
    EXPECT_THAT(mediator->calls, IsEmpty());
    EXPECT_THAT(sent.frames(), IsEmpty());
    // Id 0 is still heartbeat. Under supervision it just renews the deadline, so the mediator
    // hears nothing.
    deliver(array({2, 0, array({})}));  // the ids of the handshake before still hold
    EXPECT_THAT(mediator->calls, IsEmpty());

    deliver(handshake(array({"heartbeat"}), longest));
    EXPECT_EQ(clockSettings(), 2U);
    // The frames were cleared after the first handshake, so this one is the reply to the accepted
    // handshake. It is sent although the registry does not list handshake_reply.
    EXPECT_THAT(sent.frames(), SizeIs(1));
}

TEST_F(AgentCommands, AHandshakeThatFailsLaterSetsNoClock)
{
    // The header of a msgpack array with a 16-bit length, high byte first: 0x0201 is 2 * 256 + 1 =
    // 513, the number of names that the loop appends. It is written by hand because the list is
    // built at run time.
    bytes names{0xDC, 0x02, 0x01};
    for (int i = 0; i < 513; ++i) {
        const bytes name = msgpack_literal(std::string_view("name " + std::to_string(i))).encoded();
        names.insert(names.end(), name.begin(), name.end());
    }
    deliver(handshake(msgpack_literal::raw(names), clock));

    // The clock text itself is valid, so a count of 0 shows that the clock is not set until the
    // whole handshake has been accepted.
    EXPECT_EQ(clockSettings(), 0U);
    EXPECT_THAT(mediator->calls, IsEmpty());
    EXPECT_THAT(sent.frames(), IsEmpty());
}

TEST_F(AgentCommands, AClockOutOfRangeIsRefusedAndTheHandshakeGoesOn)
{
    // Each date falls outside the accepted range: one second before the epoch, half an hour before
    // it once the +0100 offset is taken off (23:30 UTC on the day before), the year 0, and a year
    // of five digits.
    const std::string_view refused[] = {"1969-12-31T23:59:59+0000", "1970-01-01T00:30:00+0100",
                                        "0000-01-01T00:00:00+0000", "10000-01-01T00:00:00+0000"};
    for (const std::string_view date : refused) {
        SCOPED_TRACE(date);
        log.clear();
        sent.clear();
        deliver(handshake(array({}), date));

        EXPECT_EQ(clockSettings(), 0U);
        EXPECT_TRUE(log.contains("error: set_system_date fails: "));
        // One frame for each round, as the list is cleared at its start: a bad clock costs the
        // clock setting and not the reply.
        EXPECT_THAT(sent.frames(), SizeIs(1));
    }
    // The last second of the year 9999 is still accepted. The count goes to 1 because none of the
    // refused dates reached clock_settime.
    deliver(handshake(array({}), "9999-12-31T23:59:59+0000"));
    EXPECT_EQ(clockSettings(), 1U);
}

TEST_F(AgentCommands, SilencePastTheTimeoutIsAGoodbyeAndTheNextHeartbeatAsksForAHandshakeOnce)
{
    deliver(handshake(array({}), clock));
    mediator->calls.clear();

    // The deadline is 10 seconds: after 9 nothing happens, and the further second reaches it
    // exactly, which already counts as passed.
    pass(9s);
    EXPECT_THAT(mediator->calls, IsEmpty());
    pass(1s);
    EXPECT_TRUE(log.contains(timedOut));
    EXPECT_THAT(mediator->calls, ElementsAre("handleGoodbye"));
    // A timeout does not start another deadline; supervision rests until the agent is heard again.
    EXPECT_FALSE(heartbeatTimer.pending());

    log.clear();
    // The first heartbeat finds the monitor unarmed, asks for a handshake and arms it. The second
    // finds it armed and only renews the deadline, hence one request and one log line for two
    // heartbeats.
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
    // Four rounds make 32 seconds, far beyond one deadline, but each heartbeat comes 2 seconds
    // before the current one would pass.
    for (int i = 0; i < 4; ++i) {
        pass(8s);
        heartbeat();
    }
    deliver(array({2, "goodbye", array({})}));
    // The goodbye disarms the monitor, so an hour of silence adds no second handleGoodbye.
    pass(1h);

    EXPECT_THAT(mediator->calls, ElementsAre("setSystemDate", "handleHandshake 2.4.1 agent 5", "handleGoodbye"));
    EXPECT_FALSE(log.contains(timedOut));
}

TEST_F(AgentCommands, ADeadlineWhoseHandlerIsQueuedDoesNothingOnceReplaced)
{
    deliver(handshake(array({}), clock));
    // Advancing without running the loop creates the race on purpose: the timer has fired and its
    // handler waits in the queue, where a cancel can no longer remove it.
    heartbeatTimer.advance(10s);  // the expiry is queued, not yet run
    heartbeat();
    // Runs the stale handler. Its validity flag went false when the heartbeat armed the monitor
    // again, so it returns early and the new deadline stays pending.
    pass(0s);

    EXPECT_FALSE(log.contains(timedOut));
    EXPECT_TRUE(heartbeatTimer.pending());
    EXPECT_THAT(mediator->calls, ElementsAre("setSystemDate", "handleHandshake 2.4.1 agent 5"));
}

TEST_F(AgentCommands, WithoutHeartbeatValidationHeartbeatsAreIgnoredAndNothingTimesOut)
{
    // The last argument switches heartbeat validation off. The heartbeats before and after the
    // silent hour then neither start a deadline nor ask for a handshake.
    deliver(handshake(array({}), clock, true));
    heartbeat();
    pass(1h);
    heartbeat();

    EXPECT_THAT(mediator->calls, ElementsAre("setSystemDate", "handleHandshake 2.4.1 agent 5"));
    EXPECT_FALSE(heartbeatTimer.pending());
}

TEST_F(AgentCommands, AHeartbeatBeforeAnyHandshakeAsksForOneOnceAndSupervises)
{
    heartbeat();
    EXPECT_THAT(mediator->calls, ElementsAre("requestHandshake"));
    EXPECT_TRUE(heartbeatTimer.pending());
    // The handshake takes over the supervision that the early heartbeat began. The 18 seconds that
    // follow are split by a heartbeat at 9, which moves the deadline to 19, so nothing times out.
    deliver(handshake(array({}), clock));
    pass(9s);
    heartbeat();
    pass(9s);
    EXPECT_THAT(mediator->calls, ElementsAre("requestHandshake", "setSystemDate", "handleHandshake 2.4.1 agent 5"));
}

TEST_F(AgentCommands, AGoodbyeThenAHeartbeatAsksForAHandshake)
{
    deliver(handshake(array({}), clock));
    deliver(array({2, "goodbye", array({})}));
    // Runs whatever the loop still holds, so a leftover timeout would show up as a second
    // handleGoodbye in the list below.
    pass(0s);
    EXPECT_FALSE(heartbeatTimer.pending());
    heartbeat();
    EXPECT_THAT(mediator->calls,
                ElementsAre("setSystemDate", "handleHandshake 2.4.1 agent 5", "handleGoodbye", "requestHandshake"));
}

TEST_F(AgentCommands, ASecondHandshakeRestartsTheDeadline)
{
    deliver(handshake(array({}), clock));
    // The first deadline stands at 10 seconds. The second handshake at 6 moves it to 16, so 12 is
    // still quiet and 16 is the timeout.
    pass(6s);
    deliver(handshake(array({}), clock));
    pass(6s);
    EXPECT_FALSE(log.contains(timedOut));
    pass(4s);
    EXPECT_TRUE(log.contains(timedOut));
    // One goodbye for two handshakes: the replaced deadline did not fire as well.
    EXPECT_EQ(std::ranges::count(mediator->calls, std::string("handleGoodbye")), 1);
}

// A handshake that switches the supervision off leaves no earlier deadline
// behind that could still declare the agent gone.
TEST_F(AgentCommands, AHandshakeWithoutValidationAfterASupervisedOneLeavesNoStaleDeadline)
{
    deliver(handshake(array({}), clock));
    // Half of the first deadline is left when the second handshake arrives, so without the
    // disarming it would pass within the hour below.
    pass(5s);
    deliver(handshake(array({}), clock, true));
    pass(1h);
    EXPECT_FALSE(log.contains(timedOut));
    EXPECT_FALSE(heartbeatTimer.pending());
}

TEST_F(AgentCommands, ATimerErrorIsLoggedAndTheSupervisionKept)
{
    deliver(handshake(array({}), clock));
    // The failure empties the timer and queues the failure handler, which pass(0s) then runs. The
    // monitor itself stays armed, although no deadline is running any more.
    heartbeatTimer.fail("Bad file descriptor");
    pass(0s);
    EXPECT_TRUE(log.contains("error: AgentHeartbeatMonitor timer error: Bad file descriptor"));
    EXPECT_THAT(mediator->calls, ElementsAre("setSystemDate", "handleHandshake 2.4.1 agent 5"));
    // Still supervised: the next heartbeat re-arms without asking for a handshake.
    heartbeat();
    // The goodbye after 10 seconds shows that the heartbeat really started a new deadline after
    // the failed one.
    pass(10s);
    EXPECT_THAT(mediator->calls, ElementsAre("setSystemDate", "handleHandshake 2.4.1 agent 5", "handleGoodbye"));
}

TEST_F(AgentCommands, AfterAGoodbyeMethodsStillArriveByTheLastHandshakesIds)
{
    // settings_get is id 0 and goodbye id 1. The goodbye is delivered first, and the later call by
    // id 0 still finds its method, so the registry outlives the goodbye. Validation is off to keep
    // the heartbeat deadline out of the test.
    deliver(handshake(array({"settings_get", "goodbye"}), clock, true));
    deliver(array({2, 1, array({})}));
    deliver(array({2, 0, array({})}));

    EXPECT_THAT(mediator->calls,
                ElementsAre("setSystemDate", "handleHandshake 2.4.1 agent 5", "handleGoodbye", "handleSettingsGet"));
}

TEST_F(AgentCommands, SettingsGoToTheMediatorWithTheKeysThatCame)
{
    // Called by name and without a handshake before it. Two keys are sent, and two digits are set
    // in the recorded text.
    deliver(array({2, "settings_set", array({map({{"led_brightness", 0.5}, {"keyglow_enabled", false}})})}));

    // The absent settings stay marked as not sent, so an update of a few keys can be told from one
    // that carries them all.
    EXPECT_THAT(mediator->calls, ElementsAre("handleSettingsSet 00000000000101"));
}

}  // namespace
}  // namespace vq::odr::renderer

namespace vq::odr::renderer {
namespace {

// One host method, the parameters it comes with, where the command takes
// effect and, for the instance commands, what the job does to the instance.
struct command_case {
    std::string method;
    std::vector<msgpack_literal> parameters;
    // The complete list of expected entries, in order. An empty list means that the command must
    // reach neither the mediator nor the asset cache.
    std::vector<std::string> calls;
    // Null when there is no instance to look at, or when the arrival of the job is all that is
    // checked; the job is then not run. A case with a check must produce exactly one job.
    std::function<void(const pmx::instance_client&)> check;
};

// [2, method, parameters] as the agent sends it.
std::vector<std::uint8_t> notification(const std::string& method, const std::vector<msgpack_literal>& parameters)
{
    // Encoding the two fixed elements gives an array whose first byte says two elements. That byte
    // is changed to 0x93, three elements, and the parameters follow as the third: 0x90 with the
    // count in the low four bits, then each encoded value. This form holds up to 15 parameters;
    // the longest case has 4.
    std::vector<std::uint8_t> message = array({2, std::string_view(method)}).encoded();
    message.front() = 0x93;
    message.push_back(static_cast<std::uint8_t>(0x90 | parameters.size()));
    for (const msgpack_literal& parameter : parameters) {
        message.insert(message.end(), parameter.encoded().begin(), parameter.encoded().end());
    }
    return message;
}

// An instance with two tracks, three sounds and a toggle parameter 300.
void prepare(pmx::instance_client& instance)
{
    // The cases rely on these sizes: the meters need tracks 0 and 1, the sound selection and the
    // sound item use index 2, and the parameter update looks up id 300. Shrinking any of them
    // breaks those cases.
    models::mixer_model_track_data tracks;
    tracks.track_infos.resize(2);
    instance.set_mixer_data(tracks);
    models::device_sound_results sounds;
    sounds.items.resize(3);
    instance.set_sounds(sounds);
    models::parameter_page_plugin_data<protocol::device_asset_id> plugin;
    plugin.parameters.emplace(parameter_id(300), models::toggle_parameter{});
    instance.set_plugin_data(plugin);
}

// One entry for each method, in the order of the struct: name, parameters, expected calls, check.
// Some checks compare with what prepare() set up: the cases that send an empty map expect the
// parameter or sound list to be empty afterwards, which shows that the model was replaced and not
// merged.
std::vector<command_case> command_cases()
{
    using I = const pmx::instance_client&;
    const std::string job = "Event: updateInstanceClient Synth";
    // The SHA-256 of "data".
    const std::uint8_t digest[32] = {0x3a, 0x6e, 0xb0, 0x79, 0x0f, 0x39, 0xac, 0x87, 0xc9, 0x4f, 0x38,
                                     0x56, 0xb2, 0xdd, 0x2c, 0x5d, 0x11, 0x0e, 0x68, 0x11, 0x60, 0x22,
                                     0x61, 0xa9, 0xa9, 0x23, 0xd3, 0xbb, 0x23, 0xad, 0xc8, 0xb7};
    // The length is given because the digest is raw bytes without a terminating zero.
    const std::string checksum(reinterpret_cast<const char*>(digest), sizeof digest);
    return {
        {"global_notification", {map({{"notification", map({{"title", "Update"}})}})},
         {"Event: showGlobalNotification Update"}, nullptr},
        {"client_notification", {"Synth", map({{"notification", map({{"title", "Hi"}})}})},
         {"Event: showClientNotification Synth Hi"}, nullptr},
        {"client_instance_add", {"Synth", map({{"name", "Synth"}, {"version", "1.0"}, {"type", "vst3"}})},
         {"Event: addInstanceClient Synth Synth"}, nullptr},
        {"client_instance_remove", {"Synth"}, {"Event: removeInstanceClient Synth"}, nullptr},
        {"client_focus_acquire", {"Synth"}, {"Event: focusClient Synth"}, nullptr},
        {"client_focus_release", {"Synth"}, {"Event: releaseClientFocus Synth"}, nullptr},
        {"assets_add", {7u, bin(checksum), bin("data")}, {"now: add asset 7 4"}, nullptr},
        {"assets_remove", {7u}, {"now: remove asset 7"}, nullptr},
        {"assets_reset", {}, {"now: reset assets"}, nullptr},
        {"client_page_set", {"Synth", "mixer"}, {job},
         [](I i) { EXPECT_EQ(i.page(), odr::pmx::instance::instance_page::mixer); }},
        {"client_instance_set_host_owned_instance_client_state", {"Synth", map({{"tempo", 120.0}})}, {job},
         [](I i) { EXPECT_THAT(i.models().state->get_host_owned_state().tempo, Optional(120.0F)); }},
        {"client_instance_mixer_set_track_data", {"Synth", map({{"focused_track", 3}})}, {job},
         [](I i) { EXPECT_EQ(i.models().mixer->get_data().focused_track, 3); }},
        {"client_instance_mixer_update_property", {"Synth", "focused_track", 2}, {}, nullptr},
        {"client_instance_mixer_update_track_property", {"Synth", 1, "volume", 1}, {}, nullptr},
        {"client_instance_mixer_set_meters", {"Synth", array({array({0.5, 1}), array({0.25, 0})})}, {job},
         [](I i) {
             // The pairs are matched to tracks by position: the first pair goes to track 0, the
             // second to track 1.
             EXPECT_EQ(i.models().mixer->get_data().track_infos[0].meter, (models::track_meter{0.5F, 1.0F}));
             EXPECT_EQ(i.models().mixer->get_data().track_infos[1].meter, (models::track_meter{0.25F, 0.0F}));
         }},
        {"client_instance_parameter_page_model_set", {"Synth", map({})}, {job},
         [](I i) { EXPECT_TRUE(i.models().parameters->get_data().plugin_data.parameters.empty()); }},
        {"client_instance_parameter_page_model_set_plugin_data", {"Synth", map({{"name", "Reverb"}})}, {job},
         [](I i) { EXPECT_EQ(i.models().parameters->get_data().plugin_data.name, "Reverb"); }},
        {"client_instance_parameter_page_model_set_device_owned_viewstate",
         {"Synth", map({{"view_address", map({{"vts1_view_address", 2}})}, {"force_host_viewstate", true}})}, {job},
         [](I i) { EXPECT_TRUE(i.models().parameters->get_data().device_owned_viewstate.force_host_viewstate); }},
        {"client_instance_parameter_page_model_set_host_owned_viewstate", {"Synth", map({})}, {job}, nullptr},
        {"client_instance_parameter_page_model_update_property", {"Synth", "name", "Delay"}, {}, nullptr},
        {"client_instance_parameter_page_model_update_parameter_value",
         {"Synth", 300u, map({{"toggle_parameter", map({{"value", true}})}})}, {job},
         [](I i) {
             // Both lookups are strict: at() throws if the parameter was dropped, and std::get
             // throws if the update changed its kind.
             const auto& parameter = i.models().parameters->get_data().plugin_data.parameters.at(parameter_id(300));
             EXPECT_TRUE(std::get<models::toggle_parameter>(parameter).parameter_value.value);
         }},
        {"client_instance_browser_set_data_model", {"Synth", map({})}, {job},
         [](I i) { EXPECT_TRUE(i.models().browser->get_data().sounds.items.empty()); }},
        {"client_instance_browser_set_sounds", {"Synth", map({{"selected_index", 4}})}, {job},
         [](I i) { EXPECT_THAT(i.models().browser->get_data().sounds.selected_index, Optional(4)); }},
        {"client_instance_browser_set_filters", {"Synth", map({{"user_saved", true}})}, {job},
         [](I i) { EXPECT_TRUE(i.models().browser->get_data().filters.user_saved); }},
        {"client_instance_browser_set_filter", {"Synth", "favorites", true}, {job},
         [](I i) { EXPECT_TRUE(i.models().browser->get_data().filters.favorites); }},
        {"client_instance_browser_set_filter_selection", {"Synth", "favorites", false}, {job},
         [](I i) { EXPECT_FALSE(i.models().browser->get_data().filters.favorites); }},
        {"client_instance_browser_set_settings", {"Synth", map({{"prehear_enabled", true}})}, {job},
         [](I i) { EXPECT_TRUE(i.models().browser->get_settings().prehear_enabled); }},
        {"client_instance_browser_set_sound_selection", {"Synth", 2}, {job},
         [](I i) { EXPECT_THAT(i.models().browser->get_data().sounds.selected_index, Optional(2)); }},
        {"client_instance_browser_set_sound_item", {"Synth", 2, map({{"name", "Piano"}})}, {job},
         [](I i) { EXPECT_EQ(i.models().browser->get_data().sounds.items[2].name, "Piano"); }},
        {"client_instance_plugin_chain_model_set", {"Synth", map({{"current_plugin_index", 1}})}, {job},
         [](I i) { EXPECT_EQ(i.models().plugin_chain->get_data().current_plugin_index, 1); }},
        {"client_instance_plugin_chain_model_set_current_index", {"Synth", 2}, {job},
         [](I i) { EXPECT_EQ(i.models().plugin_chain->get_data().current_plugin_index, 2); }},
        {"client_instance_fluxplay_set_data", {"Synth", map({})}, {job}, nullptr},
        {"client_instance_fluxplay_set_device_owned_viewstate", {"Synth", map({{"focus", "scale"}, {"page", 1}})},
         {job},
         [](I i) {
             EXPECT_EQ(i.models().fluxplay->get_device_owned_viewstate(),
                       (models::fluxplay_device_owned_viewstate{models::fluxplay_focus_engine::scale, 1}));
         }},
        // The list is taken whole; the key-glow engine skips the pair below key 0.
        {"client_instance_keyglow_set",
         {"Synth", map({{"client_midi_addressing", array({array({60, 0}), array({-1, 44})})}})},
         {job},
         [](I i) {
             // The model keeps both pairs, including the one with key -1; sorting out unusable
             // keys is not its task.
             const auto& lights = std::get<odr::pmx::keyglow::key_lights>(i.models().keyglow->get_data());
             ASSERT_EQ(lights.size(), 2U);
             EXPECT_EQ(lights[0].first.value(), 60);
             EXPECT_EQ(lights[1].first.value(), -1);
         }},
        {"settings_get", {}, {"handleSettingsGet"}, nullptr},
        {"system_command", {"reboot_for_dfu"}, {"GUI: handleSystemCommand reboot_for_dfu"}, nullptr},
        {"accessibility_set_status", {map({{"connected", true}})}, {"Event: setAccessibilityStatus on"}, nullptr},
        {"midi_template_transfer_response", {map({{"command", "abort"}, {"data", array({})}})},
         {"Event: handleMidiTemplateTransferResponse"}, nullptr},
    };
}

// Each command reaches its place; an instance command's job owns its
// argument: it runs after the message's bytes have been overwritten.
TEST_F(AgentCommands, EveryCommandTakesEffectWhereItBelongsAndInstanceJobsOwnTheirArguments)
{
    for (const command_case& command : command_cases()) {
        SCOPED_TRACE(command.method);
        // One handler and one mediator serve all the cases, so what the case before recorded has
        // to go first.
        mediator->calls.clear();
        mediator->jobs.clear();
        std::vector<std::uint8_t> buffer = notification(command.method, command.parameters);
        handler.on_message(reinterpret_cast<const std::byte*>(buffer.data()), buffer.size());
        // 0xc1 is the one byte that msgpack never uses. A job that had kept a view into the
        // message would now read it instead of its argument, and its check would fail.
        std::ranges::fill(buffer, std::uint8_t{0xc1});

        EXPECT_EQ(mediator->calls, command.calls);
        if (command.check) {
            // Each case gets a fresh instance, so that no result can come from an earlier command.
            const auto made = instances.make("Synth");
            pmx::instance_client& instance = *made;
            prepare(instance);
            // An assertion, since front() on an empty list is undefined. Its failure ends the
            // whole test, so the remaining cases are then not run.
            ASSERT_THAT(mediator->jobs, SizeIs(1));
            mediator->jobs.front()(instance);
            command.check(instance);
        }
    }
}

// The three property updates are accepted and leave nothing but a log line. The remove names a
// client that was never added, and it is still logged and passed on to the mediator.
TEST_F(AgentCommands, UpdatePropertyCommandsOnlyLogAndARemoveAlwaysLogs)
{
    deliver(array({2, "client_instance_mixer_update_property", array({"Synth", "focused_track", 2})}));
    deliver(array({2, "client_instance_mixer_update_track_property", array({"Synth", 1, "volume", 1})}));
    deliver(array({2, "client_instance_parameter_page_model_update_property", array({"Synth", "name", "Delay"})}));
    deliver(array({2, "client_instance_remove", array({"Nobody"})}));

    EXPECT_TRUE(log.contains("info: Synth: mixer_model_update_property focused_track"));
    EXPECT_TRUE(log.contains("info: mixer_model_update_track_property not implemented"));
    EXPECT_TRUE(log.contains("info: Synth: parameter_page_model_update_property name"));
    EXPECT_TRUE(log.contains("info: remove instance Nobody"));
    EXPECT_THAT(mediator->calls, ElementsAre("Event: removeInstanceClient Nobody"));
}

TEST_F(AgentCommands, MetersWithoutPairsArriveAsAnEmptyList)
{
    deliver(array({2, "client_instance_mixer_set_meters", array({"Synth", array({})})}));
    const auto made = instances.make("Synth");
    pmx::instance_client& instance = *made;
    prepare(instance);
    models::mixer_model_track_data tracks;
    tracks.track_infos.resize(1);
    // Starts from a level other than zero, so that a job which reset the meters for an empty list
    // would be noticed.
    tracks.track_infos[0].meter = {0.5F, 0.5F};
    instance.set_mixer_data(tracks);
    ASSERT_THAT(mediator->jobs, SizeIs(1));
    mediator->jobs.front()(instance);
    EXPECT_EQ(instance.models().mixer->get_data().track_infos[0].meter, (models::track_meter{0.5F, 0.5F}));
}

// Values that do not fit the instance are logged and change nothing.
TEST_F(AgentCommands, InstanceValuesThatDoNotFitAreRefusedWhole)
{
    // The prepared list has three sounds, so valid indices are 0 to 2: the first message is one
    // past the end and the second lies below the start.
    deliver(array({2, "client_instance_browser_set_sound_item", array({"Synth", 3, map({{"name", "Piano"}})})}));
    deliver(array({2, "client_instance_browser_set_sound_item", array({"Synth", -1, map({{"name", "Piano"}})})}));
    deliver(array({2, "client_page_set", array({"Synth", "settings"})}));
    const auto made = instances.make("Synth");
    pmx::instance_client& instance = *made;
    prepare(instance);
    // A copy taken before the jobs run, so the comparison afterwards covers the whole list and not
    // just the item that was addressed.
    const auto sounds = instance.models().browser->get_data().sounds;
    // The messages themselves are not turned away: all three arrive as jobs, and the unchanged
    // state is checked once they have run.
    ASSERT_THAT(mediator->jobs, SizeIs(3));
    for (const auto& job : mediator->jobs) {
        job(instance);
    }

    EXPECT_EQ(instance.models().browser->get_data().sounds, sounds);
    // The instance keeps the page it had; the unknown page name does not move it to some default.
    EXPECT_EQ(instance.page(), odr::pmx::instance::instance_page::parameter);
    // Exactly two warnings, one for each bad index; the unknown page is logged separately, as an
    // error.
    EXPECT_EQ(std::ranges::count_if(log.lines(),
                                    [](const std::string& line) {
                                        return line.find("warning: sound_item index out of range") != std::string::npos;
                                    }),
              2);
    EXPECT_TRUE(log.contains("error: instance client: unknown page settings"));
}

TEST_F(AgentCommands, AnAssetLargerThanTheAnnouncedSpaceIsRefusedBeforeTheCacheSeesIt)
{
    const std::array<std::byte, 32> checksum{};
    // One byte more than the announced 104857600, so this is the smallest asset that must be
    // refused.
    const std::vector<std::byte> asset(AgentCommandHandler::total_asset_space + 1);
    // Called directly and not as a message, so the size check is tested without encoding some 100
    // MiB. The empty call list then shows that the cache was not asked at all.
    handler.assets_add(protocol::device_asset_id(7), checksum, asset);
    EXPECT_THAT(mediator->calls, IsEmpty());
    EXPECT_TRUE(log.contains("error: assets_add 7: 104857601 bytes do not fit the asset space; refused"));
}

}  // namespace
}  // namespace vq::odr::renderer
