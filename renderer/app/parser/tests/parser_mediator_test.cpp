/*
 * Feeds messages to a real parser mediator as an agent would send them, and checks what comes out:
 * the frames sent back, the application's recorded calls, the client manager's state and the log.
 * Messages go in through the harness, which then runs the loops and the work queue on the test's
 * thread, so the expectations that follow see finished work. Much of it turns on the handshake:
 * the sends that need an agent are dropped until one has arrived and again after a goodbye or a
 * lost host, while incoming commands are carried out either way.
 */
#include "app/parser/testing/application_harness.hpp"

#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The parser mediator between a loopback agent link and an application whose
// threads run on the test's thread.
namespace vq::odr::renderer {
namespace {

using namespace models::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Records what reaches the display's asset cache.
class recording_asset_cache final : public asset_cache_access {
public:
    std::vector<protocol::pmx::handshake_asset> assets() override { return held; }
    void add(protocol::device_asset_id id, std::span<const std::byte, 32>, std::span<const std::byte> data) override
    {
        // The checksum is left out of the record, so an expectation on the calls covers only the
        // id and the number of data bytes: "add 5 0" is asset 5 with no data.
        calls.push_back("add " + std::to_string(id.value()) + " " + std::to_string(data.size()));
    }
    void remove(protocol::device_asset_id id) override { calls.push_back("remove " + std::to_string(id.value())); }
    void reset() override { calls.emplace_back("reset"); }

    // What the handshake reply will list; fill it before the handshake, as the reply is made then.
    std::vector<protocol::pmx::handshake_asset> held;
    std::vector<std::string> calls;
};

// The SHA-256 digest of no bytes: the checksum of an empty asset.
msgpack_literal emptyAssetChecksum()
{
    // The msgpack header of a binary value: 0xC4 announces one with a one-byte length, and 0x20 is
    // that length, 32. The digest's 32 bytes must follow exactly, or the rest of the message would
    // be read out of step.
    bytes encoded{0xC4, 0x20};
    for (const unsigned byte : {0xe3, 0xb0, 0xc4, 0x42, 0x98, 0xfc, 0x1c, 0x14, 0x9a, 0xfb, 0xf4,
                                0xc8, 0x99, 0x6f, 0xb9, 0x24, 0x27, 0xae, 0x41, 0xe4, 0x64, 0x9b,
                                0x93, 0x4c, 0xa4, 0x95, 0x99, 0x1b, 0x78, 0x52, 0xb8, 0x55}) {
        encoded.push_back(static_cast<std::uint8_t>(byte));
    }
    return msgpack_literal::raw(encoded);
}

class ParserMediator : public os::testing::board_test {
protected:
    // Every operation that needs an agent, each sending one notification.
    void sendEverythingThatNeedsAnAgent()
    {
        // Nine operations, one frame each. The test of repeated handshakes adds this nine to its
        // own count, so an operation added here changes the number expected there.
        auto& mediator = harness.parserMediator();
        const client_odr_client_name client{vq::symbol("instance 1")};
        mediator.setActiveInstanceClient(client);
        mediator.setFocus(client);
        mediator.sendDeviceProperties({});
        mediator.sendDeviceSetting(harness.settings.get_data());
        mediator.sendSystemCommandReplyWithLog(system::system_command::request_system_log, {});
        mediator.sendDataTrackingEvent({});
        mediator.setDataTrackingActive(true);
        mediator.sendPluginAction(client, {});
        mediator.setDeviceOwnedInstanceClientState(client, {});
        // The operations may leave work on the loops or the queue; without this, a caller that
        // expects no frames would pass before anything had the chance to be sent.
        harness.settle();
    }

    QString agentVersion() { return harness.deviceInfo().agentVersion(); }
    // The first frame sent, unpacked.
    msgpack::object_handle handshakeReply()
    {
        // Throws when nothing was sent, so call it after a handshake. The frame is a local copy,
        // which is enough: unpack by default copies strings and binaries into the zone that the
        // returned handle owns.
        const auto frame = harness.sent().at(0);
        return msgpack::unpack(reinterpret_cast<const char*>(frame.data()), frame.size());
    }

    // Declared before the harness, so that it is built first and destroyed last and the capture
    // spans the harness's whole life.
    vq::testing::log_capture log;
    testing::application_harness harness;
};

TEST_F(ParserMediator, BeforeAHandshakeOnlyTheUngatedSendsLeave)
{
    sendEverythingThatNeedsAnAgent();
    EXPECT_THAT(harness.sent(), IsEmpty());

    harness.parserMediator().sendAccessibilityEvent({});
    harness.parserMediator().sendMidiTemplateTransferEvent({});
    harness.settle();
    // Sent on the caller's thread.
    harness.parserMediator().requestHandshake();
    // No settle comes between the request and this check, so the last entry also shows that the
    // request had left by the time the call returned.
    EXPECT_THAT(harness.sentMethods(), ElementsAre("accessibility_event", "midi_template_transfer_event",
                                                   "agent_heartbeat_request_handshake"));
}

TEST_F(ParserMediator, EachHandshakeSendsTheDevicePropertiesAndTheSettings)
{
    harness.handshake();
    // The standalone MIDI client takes the focus; the usage-data hub tells
    // the agent whether it tracks.
    EXPECT_THAT(harness.sentMethods(), ElementsAre("handshake_reply", "set_focus", "data_tracking_active",
                                                   "device_properties", "device_setting"));
    EXPECT_EQ(agentVersion(), "agent 5");
    EXPECT_THAT(harness.calls, ElementsAre("handleHandshake", "handleHostProtocolVersion 2.4.0"));
    EXPECT_TRUE(harness.clientManager().agentConnected());
    // Nobody reported a host here. The handshake implies one, so the mediator marks it connected
    // itself and logs the warning expected below.
    EXPECT_TRUE(harness.clientManager().hostConnected());
    EXPECT_TRUE(log.contains(
        "warning: handshake received, but host not connected. calling handleHostConnectionChanged manually"));

    harness.handshake();
    // The second handshake adds four frames, not five: the standalone MIDI client already has the
    // focus, so no second set_focus is sent.
    EXPECT_THAT(harness.sentMethods(),
                ElementsAre("handshake_reply", "set_focus", "data_tracking_active", "device_properties",
                            "device_setting", "handshake_reply", "data_tracking_active", "device_properties",
                            "device_setting"));

    sendEverythingThatNeedsAnAgent();
    // Nine frames from the two handshakes (5 + 4) and nine from the operations, which now all pass
    // the gate.
    EXPECT_EQ(harness.sent().size(), 9U + 9U);
}

TEST_F(ParserMediator, AGoodbyeStopsTheGatedSendsAtOnce)
{
    harness.handshake();
    const std::size_t afterHandshake = harness.sent().size();

    // Called directly instead of delivered, because deliver would also run the pending work. The
    // setFocus below thus comes before any loop has run, and must already be refused.
    harness.agentCommunicator().commandHandler().goodbye();
    harness.parserMediator().setFocus(client_odr_client_name{vq::symbol("instance 1")});
    harness.settle();
    sendEverythingThatNeedsAnAgent();

    // Covers both the setFocus made right after the goodbye and the nine operations made once it
    // had settled.
    EXPECT_EQ(harness.sent().size(), afterHandshake);
    EXPECT_THAT(harness.calls, ElementsAre("handleHandshake", "handleHostProtocolVersion 2.4.0", "handleGoodbye"));
    EXPECT_EQ(agentVersion(), "");
    EXPECT_FALSE(harness.clientManager().agentConnected());
}

TEST_F(ParserMediator, ALostHostIsTheAgentsGoodbyeAndReachesTheFirmwareController)
{
    harness.handshake();
    harness.parserMediator().handleHostConnectionChanged(false);
    harness.settle();

    EXPECT_FALSE(harness.parserMediator().agentPresent());
    EXPECT_THAT(harness.calls, ElementsAre("handleHandshake", "handleHostProtocolVersion 2.4.0", "handleGoodbye"));
    // Only the loss is listed: the handshake marked the host connected for the client manager
    // without telling the firmware controller.
    EXPECT_THAT(harness.firmware.hostConnected, ElementsAre(false));
    EXPECT_FALSE(harness.clientManager().hostConnected());
    EXPECT_FALSE(harness.clientManager().agentConnected());

    // A host alone is no agent.
    const std::size_t sent = harness.sent().size();
    // The host's return does not bring the agent back; the gated sends stay closed until another
    // handshake.
    harness.parserMediator().handleHostConnectionChanged(true);
    harness.settle();
    sendEverythingThatNeedsAnAgent();
    EXPECT_EQ(harness.sent().size(), sent);
    EXPECT_THAT(harness.firmware.hostConnected, ElementsAre(false, true));
    EXPECT_TRUE(harness.clientManager().hostConnected());
}

TEST_F(ParserMediator, SettingsAreTakenWithoutAnAgentButOnlySentToOne)
{
    // A msgpack-rpc notification: type 2, the method's name, then the array of parameters. 0.25
    // has an exact binary form, so the float can be compared for equality below.
    harness.deliver(array({2, "settings_set", array({map({{"led_brightness", 0.25}})})}));
    harness.deliver(array({2, "settings_get", array({})}));
    EXPECT_EQ(harness.settings.get_data().led_brightness, 0.25F);
    EXPECT_THAT(harness.sent(), IsEmpty());

    harness.handshake();
    // The same request that went unanswered above; its answer is the last device_setting in the
    // list, the earlier one belonging to the handshake.
    harness.deliver(array({2, "settings_get", array({})}));
    // The settings switched usage-data tracking on: the hub hands the agent
    // "Device connected" and its flag, then the standalone MIDI client's
    // focus.
    EXPECT_THAT(harness.sentMethods(),
                ElementsAre("handshake_reply", "set_focus", "data_tracking_event", "data_tracking_active",
                            "device_properties", "device_setting", "data_tracking_event", "device_setting"));
}

// The device's parts rely on the active template: a record without it is
// refused whole, and nobody hears of it.
TEST_F(ParserMediator, SettingsNamingNoTemplateAreRefusedWhole)
{
    class counting_observer final : public odr::pmx::settings::settings_model::observer {
    public:
        void model_changed(const odr::pmx::settings::settings_model_data&) override { ++changes; }
        int changes = 0;
    };
    auto observer = std::make_shared<counting_observer>();
    harness.settings.add_observer(observer);
    // A copy, since auto drops any reference; comparing the live data with itself would prove
    // nothing.
    const auto before = harness.settings.get_data();

    // The brightness alone would be valid. It is sent along to show that the bad template name
    // keeps it from being applied too.
    harness.deliver(array({2, "settings_set",
                           array({map({{"led_brightness", 0.25}, {"active_midi_template", "missing"}})})}));
    EXPECT_EQ(harness.settings.get_data(), before);
    EXPECT_EQ(observer->changes, 0);
    EXPECT_TRUE(log.contains("error: settings_set: invalid settings (active MIDI template \"missing\" missing or a "
                             "template without pages); the settings are kept"));

    // The same brightness without the template name goes through and is counted once, which shows
    // that the observer was listening when it counted zero above.
    harness.deliver(array({2, "settings_set", array({map({{"led_brightness", 0.25}})})}));
    EXPECT_EQ(observer->changes, 1);
}

TEST_F(ParserMediator, HostCommandsForClientsReachTheClientManagerAndTheHubOnTheEventThread)
{
    const client_odr_client_name synth{vq::symbol("synth")};
    harness.deliver(array({2, "client_instance_add",
                           array({"synth", map({{"name", "Synth"}, {"version", "1.2"}, {"type", "vst3"}})})}));
    // The client has to be registered and focused before its notification is sent: one for a
    // client without the focus is ignored.
    harness.deliver(array({2, "client_focus_acquire", array({"synth"})}));
    harness.deliver(array({2, "client_notification",
                           array({"synth", map({{"notification", map({{"level", "info"}, {"title", "Saved"}})}})})}));
    harness.deliver(array({2, "global_notification",
                           array({map({{"blocking_state", "requires_restart"},
                                       {"notification", map({{"level", "error"}, {"title", "Restart"}})}})})}));
    harness.deliver(array({2, "accessibility_set_status", array({map({{"connected", true}})})}));
    harness.deliver(
        array({2, "midi_template_transfer_response", array({map({{"command", "abort"}, {"data", array({})}})})}));

    const auto& manager = harness.clientManager();
    ASSERT_THAT(manager.instanceClients(), SizeIs(1));
    const auto& client = *manager.instanceClients().at(synth);
    EXPECT_EQ(client.info, (instance_info{"Synth", "1.2", instance_type::vst3}));
    // The client's notification took the notification page from it.
    const client_odr_client_name notification{vq::symbol("notification")};
    EXPECT_EQ(manager.focusedClient(), notification);
    // The client's notification is kept in the same list as the global one, in order of arrival.
    // The assertion stops the test before the indexing below could run past the end.
    ASSERT_THAT(manager.globalNotifications(), SizeIs(2));
    EXPECT_EQ(manager.globalNotifications()[0].notification.title, "Saved");
    EXPECT_EQ(manager.globalNotifications()[1].notification.title, "Restart");
    EXPECT_TRUE(harness.accessibilityHub().status().connected);

    // Only the focused client gives the focus back; the page that asks for
    // a restart keeps it also when the instance goes.
    harness.deliver(array({2, "client_focus_release", array({"synth"})}));
    // The notification page holds the focus by now, so the release by synth changes nothing.
    EXPECT_EQ(manager.focusedClient(), notification);
    harness.deliver(array({2, "client_instance_remove", array({"synth"})}));
    EXPECT_EQ(manager.focusedClient(), notification);
    EXPECT_THAT(manager.instanceClients(), IsEmpty());
    EXPECT_THAT(harness.sent(), IsEmpty());
}

TEST_F(ParserMediator, AnInstanceClientsJobRunsOnItOrTheUnknownNameIsLogged)
{
    harness.deliver(array({2, "client_instance_add", array({"synth", map({{"name", "Synth"}})})}));
    std::vector<std::string> ran;
    const auto job = [&ran](pmx::instance_client& client) { ran.push_back(client.info.name); };
    harness.parserMediator().updateInstanceClient(client_odr_client_name{vq::symbol("synth")}, job);
    // No client has this name, so the job must not run. Neither update settles by itself; the
    // deliver below runs whatever they left pending before the results are checked.
    harness.parserMediator().updateInstanceClient(client_odr_client_name{vq::symbol("drums")}, job);
    harness.deliver(array({2, "client_notification", array({"drums", map({{"notification", map({})}})})}));
    harness.deliver(array({2, "client_instance_remove", array({"drums"})}));

    EXPECT_THAT(ran, ElementsAre("Synth"));
    EXPECT_TRUE(log.contains("error: updateInstanceClient: not registered (drums)"));
    EXPECT_TRUE(log.contains("info: drums client notification: '' ignored since client not focused"));
    EXPECT_TRUE(log.contains("warning: DeviceClientManager::removeInstanceClient: client not registered (drums)"));
}

TEST_F(ParserMediator, TheAssetCacheAnswersTheHandshakeAndTakesTheAgentsChanges)
{
    recording_asset_cache cache;
    cache.held.push_back({.size = 7, .checksum = {}});
    // Set before the handshake, whose reply lists the cache's assets. The harness takes a plain
    // pointer and the test keeps the ownership.
    harness.assets = &cache;

    harness.handshake();
    // Asset 5 with its checksum and its data: 0xC4 0x00 is a binary value of length zero, which
    // the digest of no bytes matches.
    harness.deliver(array({2, "assets_add", array({5, emptyAssetChecksum(), msgpack_literal::raw({0xC4, 0x00})})}));
    harness.deliver(array({2, "assets_remove", array({5})}));
    harness.deliver(array({2, "assets_reset", array({})}));

    EXPECT_THAT(cache.calls, ElementsAre("add 5 0", "remove 5", "reset"));
    const auto reply = handshakeReply();
    // The reply is [2, "handshake_reply", [map]]: element 2 holds the parameters and their element
    // 0 is the map. Its entries are reached by position, hence the check of the third key before
    // its value is used.
    const auto& fields = reply.get().via.array.ptr[2].via.array.ptr[0].via.map;
    EXPECT_EQ(fields.ptr[2].key.as<std::string>(), "assets");
    EXPECT_EQ(fields.ptr[2].val.via.array.size, 1U);
}

TEST_F(ParserMediator, WithoutAnAssetCacheTheReplyListsNoAssetsAndChangesAreDropped)
{
    harness.handshake();
    // With no cache set there is nothing to remove from; the message must simply pass without
    // effect.
    harness.deliver(array({2, "assets_remove", array({5})}));

    const auto reply = handshakeReply();
    // The assets entry is still the third in the map, with an empty array as its value.
    EXPECT_EQ(reply.get().via.array.ptr[2].via.array.ptr[0].via.map.ptr[2].val.via.array.size, 0U);
}

}  // namespace
}  // namespace vq::odr::renderer
