/*
 * Drives a device through its notification calls and compares the bytes that reach a recording
 * sender with MessagePack written out by hand. The fixture joins the two: endpoint packs and
 * frames a call, sent keeps the frame, and handshake_with fills the symbol registry that decides
 * whether a name travels as text or as a number. Later tests cover nested sends, buffer size after
 * a large message, a failed send, a device with no sender, and sends that race with handshakes.
 */
#include "protocol/device/device.hpp"
#include "protocol/testing/recording_message_sender.hpp"

#include "models/testing/msgpack_literal.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace vq::odr::protocol::pmx {
namespace {

using namespace models::testing;
using ::testing::ElementsAre;
using ::testing::SizeIs;

client_odr_client_name client(const char* name)
{
    return client_odr_client_name(vq::symbol(name));
}

bytes concat(std::initializer_list<bytes> parts)
{
    bytes all;
    for (const bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Gives the raw characters with no length head; the expected value writes that byte itself, such
// as 0xA8 for the 8 characters of settings.
bytes text(std::string_view s)
{
    return bytes(s.begin(), s.end());
}

class Notifications : public ::testing::Test {
protected:
    Notifications() { endpoint.set_message_sender(sent.sender()); }

    void handshake_with(std::vector<std::string_view> names) { endpoint.register_handshake_symbols(names); }

    device endpoint;
    protocol::testing::sent_frames sent;
};

TEST_F(Notifications, MethodsAndRegisteredNamesTravelAsTextUntilAHandshakeListsThem)
{
    endpoint.send_set_focus(client("settings"));
    endpoint.agent_heartbeat_request_handshake();
    endpoint.set_active_instance_client(std::nullopt);
    // A name's position, counted from 0, becomes its id: set_focus is 3 and settings is 5. The
    // heartbeat method is not listed, so its second frame equals its first.
    handshake_with({"a", "b", "c", "set_focus", "d", "settings"});
    endpoint.send_set_focus(client("settings"));
    endpoint.agent_heartbeat_request_handshake();

    // An array of 3: the type 2, the method and the argument array. The name has 33 characters,
    // past the 31 that a one-byte string head can hold, hence 0xD9 and a length byte.
    const bytes heartbeat_request =
        concat({{0x93, 0x02, 0xD9, 33}, text("agent_heartbeat_request_handshake"), {0x90}});
    EXPECT_THAT(sent.payloads(),
                ElementsAre(concat({{0x93, 0x02, 0xA9}, text("set_focus"), {0x91, 0xA8}, text("settings")}),
                            heartbeat_request,
                            concat({{0x93, 0x02, 0xBA}, text("set_active_instance_client"), {0x91, 0xC0}}),
                            bytes{0x93, 0x02, 0x03, 0x91, 0x05}, heartbeat_request));
    // Each frame is the payload after its length, least significant byte first.
    EXPECT_EQ(sent.frames()[0], concat({{22, 0, 0, 0}, sent.payloads()[0]}));
}

TEST_F(Notifications, RecordsWriteTheirNamesAsTheirRulesSay)
{
    // device_properties gets id 3 and is sent as that number; pedal_sustain_connected gets id 4,
    // yet as a property name it must still go as text.
    handshake_with({"name", "value", "extra_values", "device_properties", "pedal_sustain_connected"});
    system::crashdump dump{{}, "a.dmp", std::vector<std::byte>(300, std::byte{7})};
    endpoint.crashdump(dump);
    endpoint.device_properties({{vq::symbol("pedal_sustain_connected"), device_property_value{true}}});
    endpoint.data_tracking_event({"Device Booted", {}, {}});

    const auto payloads = sent.payloads();
    ASSERT_THAT(payloads, SizeIs(3));
    // The record is a map of 3 fields. Its 300 minidump bytes need a binary head with a two-byte
    // length, most significant byte first: 0x012C is 300.
    const bytes crash_head = concat({{0x93, 0x02, 0xA9}, text("crashdump"), {0x91, 0x83, 0xA8}, text("metadata"),
                                     {0x80, 0xA8}, text("filename"), {0xA5}, text("a.dmp"), {0xA8},
                                     text("minidump"), {0xC5, 0x01, 0x2C}});
    EXPECT_EQ(payloads[0], concat({crash_head, bytes(300, 7)}));
    // Property names stay text; the usage-data keys go as their ids.
    EXPECT_EQ(payloads[1], concat({{0x93, 0x02, 0x03, 0x91, 0x81, 0xB7}, text("pedal_sustain_connected"), {0xC3}}));
    // name, value and extra_values have ids 0, 1 and 2; here the value goes as nil (0xC0) and the
    // extra values as an empty map (0x80).
    EXPECT_EQ(payloads[2], concat({{0x93, 0x02, 0xB3}, text("data_tracking_event"), {0x91, 0x83, 0x00, 0xAD},
                                   text("Device Booted"), {0x01, 0xC0, 0x02, 0x80}}));
}

// Sends a notification from inside the sending of the first one.
class nesting_sender final : public transport::abstract_message_sender {
public:
    nesting_sender(device& endpoint, std::unique_ptr<transport::abstract_message_sender> next)
        : endpoint_(endpoint), next_(std::move(next))
    {
    }
    bool send_message(const std::byte* data, std::size_t size) override
    {
        if (!nested_) {
            // Set before the nested call, which comes back into this method; set after it, the
            // calls would recurse without end.
            nested_ = true;
            endpoint_.data_tracking_active(true);
        }
        // data still points at the outer frame here, so the nested send must not have overwritten
        // those bytes.
        return next_->send_message(data, size);
    }

private:
    device& endpoint_;
    std::unique_ptr<transport::abstract_message_sender> next_;
    bool nested_ = false;
};

TEST_F(Notifications, ANotificationSentWhileAnotherIsSentGoesOutWhole)
{
    endpoint.set_message_sender(std::make_unique<nesting_sender>(endpoint, sent.sender()));
    endpoint.send_set_focus(client("settings"));

    // The inner frame is recorded first, because the outer one is passed on only after the nested
    // call returns.
    EXPECT_THAT(sent.payloads(),
                ElementsAre(concat({{0x93, 0x02, 0xB4}, text("data_tracking_active"), {0x91, 0xC3}}),
                            concat({{0x93, 0x02, 0xA9}, text("set_focus"), {0x91, 0xA8}, text("settings")})));
}

TEST_F(Notifications, AMessageOfAMebibyteGivesItsBufferBackAndAFailedOneLeavesNothingBehind)
{
    const system::crashdump small{{}, "s.dmp", std::vector<std::byte>(20000)};
    const system::crashdump huge{{}, "h.dmp", std::vector<std::byte>(1048576)};
    endpoint.crashdump(small);
    EXPECT_GT(endpoint.pack_buffer_capacity(), 20000U);
    endpoint.crashdump(huge);
    // A message this large must not leave its memory held: the capacity drops to 8192, below what
    // the small dump had needed.
    EXPECT_EQ(endpoint.pack_buffer_capacity(), 8192U);
    EXPECT_GT(sent.frames().back().size(), 1048576U);

    sent.fail_next(1);
    EXPECT_FALSE(endpoint.crashdump(small));
    // Sent after the failure to show that none of the dump's bytes end up in the next frame.
    endpoint.send_set_focus(client("settings"));
    EXPECT_EQ(sent.payloads().back(), concat({{0x93, 0x02, 0xA9}, text("set_focus"), {0x91, 0xA8}, text("settings")}));
}

TEST_F(Notifications, WithoutAMessageSenderTheyAreDropped)
{
    device unconnected;
    EXPECT_NO_THROW(unconnected.send_set_focus(client("settings")));
}

// Two threads send while a handshake refills the registry: every frame is
// whole and names its method and its client consistently, by id or by text.
TEST_F(Notifications, SendsFromSeveralThreadsNeverMix)
{
    constexpr int sends = 2000;
    std::atomic<bool> go{false};
    const auto sender = [&](const char* name) {
        while (!go) {
        }
        for (int i = 0; i < sends; ++i) {
            endpoint.send_set_focus(client(name));
        }
    };
    std::thread first(sender, "first");
    std::thread second(sender, "second");
    go = true;
    for (int i = 0; i < 200; ++i) {
        handshake_with({"set_focus", "first", "second"});
        handshake_with({});
    }
    first.join();
    second.join();

    // A frame with the method as an id and the client as text, or the reverse, matches none of
    // these four.
    const bytes by_id[] = {{0x93, 0x02, 0x00, 0x91, 0x01}, {0x93, 0x02, 0x00, 0x91, 0x02}};
    const bytes by_text[] = {concat({{0x93, 0x02, 0xA9}, text("set_focus"), {0x91, 0xA5}, text("first")}),
                             concat({{0x93, 0x02, 0xA9}, text("set_focus"), {0x91, 0xA6}, text("second")})};
    const auto frames = sent.frames();
    ASSERT_THAT(frames, SizeIs(2 * sends));
    for (const bytes& frame : frames) {
        const bytes payload(frame.begin() + 4, frame.end());
        std::uint32_t length = 0;
        std::memcpy(&length, frame.data(), 4);
        ASSERT_EQ(length, payload.size());
        ASSERT_TRUE(payload == by_id[0] || payload == by_id[1] || payload == by_text[0] || payload == by_text[1]);
    }
}

}  // namespace
}  // namespace vq::odr::protocol::pmx
