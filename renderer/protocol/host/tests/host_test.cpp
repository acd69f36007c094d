/*
 * Exercises one host object with no device behind it: what it sends is caught in sent_frames and
 * unpacked again, and what it receives is built as msgpack literals and passed to on_message as
 * raw bytes. Handling a message leaves work on the manual executor, so receive() runs the pending
 * jobs before a test looks at the listener or at the host's models. Time moves only through
 * advance(), which makes the heartbeat countable. The clock text and the environment flags are
 * checked through their free functions, without a host.
 */
#include "base/testing/log_capture.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "protocol/host/handshake_message.hpp"
#include "protocol/host/host.hpp"
#include "protocol/host/testing/manual_host_executor.hpp"
#include "protocol/testing/recording_message_sender.hpp"
#include "vqcore/symbol.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The host endpoint on its own: what it sends, and what it makes of the
// device's messages (written here as the device would send them).
namespace vq::odr::protocol::pmx {
namespace {

using namespace std::chrono_literals;
using models::testing::array;
using models::testing::bin;
using models::testing::map;
using models::testing::msgpack_literal;
using ::testing::ElementsAre;

// A sent message, unpacked: [2, method, params].
struct sent_message {
    std::string method;
    msgpack::object_handle params;
};

std::vector<sent_message> unpack_all(const protocol::testing::sent_frames& frames)
{
    std::vector<sent_message> messages;
    for (const auto& payload : frames.payloads()) {
        auto handle = msgpack::unpack(reinterpret_cast<const char*>(payload.data()), payload.size());
        const auto& message = handle.get().via.array;
        const msgpack::object& method = message.ptr[1];
        // The method is a name or a registry id. An id gets a leading "#", so id 0 reads "#0" and
        // cannot be taken for a name.
        sent_message sent{method.type == msgpack::type::STR ? method.as<std::string>()
                                                            : "#" + std::to_string(method.as<unsigned>()),
                          {}};
        // params needs a zone of its own, because handle, which owns the memory message points
        // into, is destroyed at the end of this pass.
        sent.params = msgpack::clone(message.ptr[2]);
        messages.push_back(std::move(sent));
    }
    return messages;
}

std::vector<std::string> methods(const protocol::testing::sent_frames& frames)
{
    std::vector<std::string> names;
    for (const auto& message : unpack_all(frames)) {
        names.push_back(message.method);
    }
    return names;
}

// Gives a checksum of the full 32 bytes, all equal to fill. The length matters: a test below shows
// a reply with a 31-byte checksum being refused.
std::string checksum_bytes(char fill)
{
    return std::string(32, fill);
}

// Wraps one record as [2, "handshake_reply", [record]]. The device fields are fixed, and tests
// compare against them, for example "K61" and "fw 1.2"; only the space and the assets vary.
msgpack_literal handshake_reply_message(std::uint64_t total_space, std::initializer_list<msgpack_literal> assets)
{
    return array({2, "handshake_reply",
                  array({map({{"device_protocol_version", "2.4.0"},
                              {"total_asset_space", static_cast<unsigned long long>(total_space)},
                              {"assets", array(assets)},
                              {"os_version", "lumeros 3"},
                              {"firmware_version", "fw 1.2"},
                              {"renderer_version", "tarn 9"},
                              {"hw_model", "K61"}})})});
}

class recording_listener final : public abstract_host_listener {
public:
    std::vector<device_info> connected;
    std::vector<client_odr_client_name> focus;
    std::vector<std::string> logs;

    void device_connected(const device_info& info) override { connected.push_back(info); }
    void set_focus(client_odr_client_name client) override { focus.push_back(client); }
    // Keeps the log text and drops the command it belongs to.
    void system_command_reply_with_log(system::system_command, const std::string& log) override
    {
        logs.push_back(log);
    }
};

// Wires a host to a manual executor, a listener and a frame recorder. endpoint is declared last
// and therefore destroyed first, while the executor it was built on still exists.
class host_endpoint : public ::testing::Test {
protected:
    explicit host_endpoint(protocol_flags flags = {}) { make_host(flags); }

    void make_host(protocol_flags flags)
    {
        auto registry = std::make_shared<msgpack_support::symbol_registry>();
        // The order of these calls decides the ids: "heartbeat" is added first and gets 0.
        registry->add(vq::symbol("heartbeat"));
        registry->add(vq::symbol("handshake_reply"));
        // The old host has to go before the new one is built; the assignment alone would construct
        // the second while the first still uses the same executor.
        endpoint.reset();
        endpoint = std::make_unique<host>(executor, listener,
                                          host_options{.agent_version = "agent 7",
                                                       .registry = registry,
                                                       .flags = flags,
                                                       .system_clock = [] {
                                                           // A fixed time ending in .6 seconds. It is
                                                           // 02:31:47.6, so the handshake must say 02:31:48,
                                                           // where cutting off the fraction would say 47.
                                                           return std::chrono::system_clock::time_point(
                                                               1'766'025'107'600ms);
                                                       }});
        // Done here and not in the constructor, so that a host rebuilt with other flags is wired
        // to the recorder too.
        endpoint->set_message_sender(frames.sender());
    }

    // Delivers one message and then runs the jobs it left on the executor, so its effects are
    // visible on return.
    void receive(const msgpack_literal& message)
    {
        const auto& encoded = message.encoded();
        endpoint->on_message(reinterpret_cast<const std::byte*>(encoded.data()), encoded.size());
        executor.run_pending();
    }

    testing::manual_host_executor executor;
    std::shared_ptr<recording_listener> listener = std::make_shared<recording_listener>();
    protocol::testing::sent_frames frames;
    std::unique_ptr<host> endpoint;
};

TEST_F(host_endpoint, the_handshake_carries_the_documented_keys_with_text_names)
{
    endpoint->send_handshake();
    const auto payloads = frames.payloads();
    ASSERT_EQ(payloads.size(), 1u);
    // The method as its name although the registry would give it an id.
    EXPECT_EQ(payloads[0],
              array({2, "handshake",
                     array({map({{"host_protocol_version", "2.4.0"},
                                 {"symbol_registry", array({"heartbeat", "handshake_reply"})},
                                 {"agent_version", "agent 7"},
                                 {"utc_clock", "2025-12-18T02:31:48+0000"},
                                 {"disable_heartbeat_validation", false}})})})
                  .encoded());
}

TEST(handshake_message, the_clock_is_rounded_to_the_nearest_second_and_a_tie_to_the_even_one)
{
    const std::chrono::system_clock::time_point base(1'766'025'106s);  // 2025-12-18T02:31:46Z
    // 46.499 goes down to 46. 46.5 is a tie and goes to the even 46, and 47.5 is a tie as well but
    // goes up to the even 48.
    EXPECT_EQ(format_utc_clock(base + 499ms), "2025-12-18T02:31:46+0000");
    EXPECT_EQ(format_utc_clock(base + 500ms), "2025-12-18T02:31:46+0000");
    EXPECT_EQ(format_utc_clock(base + 1500ms), "2025-12-18T02:31:48+0000");
    const std::string now = format_utc_clock(std::chrono::system_clock::now());
    // The current time can be checked only by its shape: 10 characters of date, the "T", 8 of time
    // and 5 of offset make 24.
    EXPECT_EQ(now.size(), 24u);
    EXPECT_EQ(now.substr(10, 1), "T");
    EXPECT_EQ(now.substr(19), "+0000");
}

TEST(protocol_flags, each_flag_is_set_only_by_a_value_of_the_flag_list)
{
    // The match is exact and minds the case: "true" and "y" set a flag, "True" and "yes" do not.
    // The null entry stands for a variable that is not set at all, as opposed to the empty string.
    const struct {
        const char* value;
        bool set;
    } cases[] = {{"1", true}, {"ON", true}, {"true", true}, {"y", true}, {"yes", false}, {"0", false},
                 {"True", false}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) {
        // Both variables get the same value before the flags are read, so each row checks both
        // flags.
        for (const char* name : {"VQ_ODR_FORCE_API_MISMATCH", "VQ_ODR_DISABLE_HEARTBEAT_VALIDATION"}) {
            if (c.value == nullptr) {
                ::unsetenv(name);
            } else {
                ::setenv(name, c.value, 1);
            }
        }
        const protocol_flags flags = read_protocol_flags();
        EXPECT_EQ(flags.force_api_mismatch, c.set) << (c.value ? c.value : "unset");
        EXPECT_EQ(flags.disable_heartbeat_validation, c.set) << (c.value ? c.value : "unset");
    }
    ::unsetenv("VQ_ODR_FORCE_API_MISMATCH");
    ::unsetenv("VQ_ODR_DISABLE_HEARTBEAT_VALIDATION");
}

TEST_F(host_endpoint, a_forced_mismatch_announces_version_66_6_6)
{
    make_host({.force_api_mismatch = true});
    endpoint->send_handshake();
    const auto sent = unpack_all(frames);
    ASSERT_EQ(sent.size(), 1u);
    // params is an array whose first element is the record. The objects in the map still point
    // into the memory owned by sent, so sent has to outlive record.
    const auto record = sent[0].params.get().via.array.ptr[0].as<std::map<std::string, msgpack::object>>();
    EXPECT_EQ(record.at("host_protocol_version").as<std::string>(), "66.6.6");
}

TEST_F(host_endpoint, the_reply_records_the_device_and_its_assets_and_starts_three_heartbeats_in_24_5_seconds)
{
    vq::testing::log_capture log;
    receive(handshake_reply_message(1000, {map({{"size", 100}, {"checksum", bin(checksum_bytes('a'))}}),
                                           map({{"size", 50}, {"checksum", bin(checksum_bytes('b'))}})}));
    EXPECT_TRUE(log.contains("info: device connected: K61, protocol version 2.4.0"));
    ASSERT_TRUE(endpoint->device());
    EXPECT_EQ(endpoint->device()->firmware_version, "fw 1.2");
    // 1000 in total less the 100 and 50 of the two assets leaves 850, and assets the device
    // reports come in as idle.
    EXPECT_EQ(endpoint->assets().free_space(), 850u);
    EXPECT_EQ(endpoint->assets().idle_assets(), 2u);
    ASSERT_EQ(listener->connected.size(), 1u);
    EXPECT_EQ(listener->connected[0].total_asset_space, 1000u);

    executor.advance(24500ms);
    // Sent by id: the host's registry lists "heartbeat" first.
    EXPECT_THAT(methods(frames), ElementsAre("#0", "#0", "#0"));
    EXPECT_EQ(frames.payloads()[0], array({2, 0, array({})}).encoded());
}

// If the second reply did not restart the wait, the heartbeat due from the first one would fall
// within the first ten seconds: the beat after the rearming shows that the interval is at most
// eight.
TEST_F(host_endpoint, a_second_reply_rearms_the_heartbeat_quietly)
{
    vq::testing::log_capture log;
    receive(handshake_reply_message(10, {}));
    executor.advance(5s);
    receive(handshake_reply_message(10, {}));
    executor.advance(5s);
    EXPECT_TRUE(frames.payloads().empty());
    executor.advance(3s);
    EXPECT_EQ(frames.payloads().size(), 1u);
    // Rearming cancels the wait in progress, and that cancellation must not be reported as a timer
    // error.
    EXPECT_FALSE(log.contains("heartbeat timer error"));
}

// Passes the flag through the base constructor, so the host is built with the heartbeat off from
// the start.
class host_without_heartbeat : public host_endpoint {
protected:
    host_without_heartbeat() : host_endpoint({.disable_heartbeat_validation = true}) {}
};

TEST_F(host_without_heartbeat, announces_it_and_never_sends_one)
{
    endpoint->send_handshake();
    const auto sent = unpack_all(frames);
    const auto record = sent[0].params.get().via.array.ptr[0].as<std::map<std::string, msgpack::object>>();
    EXPECT_TRUE(record.at("disable_heartbeat_validation").as<bool>());
    // Drops the handshake, so that anything recorded from here on would be a heartbeat.
    frames.clear();
    receive(handshake_reply_message(10, {}));
    executor.advance(60s);
    EXPECT_TRUE(frames.payloads().empty());
}

TEST_F(host_endpoint, a_destroyed_host_leaves_posted_work_and_its_heartbeat_undone)
{
    receive(handshake_reply_message(10, {}));
    const auto encoded = array({2, "set_focus", array({"a"})}).encoded();
    // Goes to on_message directly, since receive() would run the pending jobs. The set_focus work
    // is thus still queued when the host is destroyed, and the advance that follows is long enough
    // for a heartbeat as well.
    endpoint->on_message(reinterpret_cast<const std::byte*>(encoded.data()), encoded.size());
    endpoint.reset();
    executor.advance(20s);
    EXPECT_TRUE(frames.payloads().empty());
    EXPECT_TRUE(listener->focus.empty());
}

TEST_F(host_endpoint, notifications_reach_the_application_and_the_host_models)
{
    receive(array({2, "device_properties", array({map({{"pedal_sustain_connected", true}, {"volume", 3}})})}));
    const auto& properties = endpoint->device_properties_model().get_data();
    ASSERT_EQ(properties.size(), 2u);
    // The plain integer 3 has to arrive as the int32 alternative of the property value, not as
    // another numeric type.
    EXPECT_EQ(properties.at(vq::symbol("volume")).value, (device_property_value{std::int32_t{3}}).value);

    receive(array({2, "system_command_reply_with_log", array({"self_test", "all fine"})}));
    EXPECT_THAT(listener->logs, ElementsAre("all fine"));

    // Arguments that do not convert are refused without harm.
    receive(array({2, "set_focus", array({1.5})}));
    // One checksum is a byte short, and that refuses the whole reply, so no device is recorded.
    receive(handshake_reply_message(10, {map({{"size", 1}, {"checksum", bin(std::string(31, 'a'))}})}));
    EXPECT_FALSE(endpoint->device());
    // 0xc1 is the one lead byte that msgpack leaves unused, so no value can start with it.
    receive(msgpack_literal::raw({0xc1}));
    EXPECT_TRUE(listener->focus.empty());
}

// Bytes that are no msgpack value end as at the device's end of the link.
TEST_F(host_endpoint, bytes_that_are_no_msgpack_value_are_logged_as_a_corrupted_stream)
{
    vq::testing::log_capture log;
    // 0xA3 announces a string of three bytes and just one follows, hence "insufficient bytes". The
    // failed unpack yields null, which is then refused as a command and gives the second line.
    receive(msgpack_literal::raw({0xA3, 0x61}));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "critical: parse_and_dispatch: cannot unpack msgpack (insufficient bytes)",
                               "error: parse_and_dispatch: not a valid msgpack_rpc command: null"}));
}

}  // namespace
}  // namespace vq::odr::protocol::pmx
