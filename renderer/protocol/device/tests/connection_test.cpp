#include "protocol/device/device.hpp"
#include "protocol/testing/recording_message_sender.hpp"

#include "base/testing/log_capture.hpp"
#include "models/testing/msgpack_literal.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The device endpoint's own handshake, goodbye and heartbeat, and what they
// do to the names that travel as ids.
namespace vq::odr::protocol::pmx {
namespace {

using namespace models::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using lines = std::vector<std::string>;

msgpack_literal handshake_map(std::initializer_list<std::pair<msgpack_literal, msgpack_literal>> entries)
{
    return array({2, "handshake", array({map(entries)})});
}

msgpack_literal reply_to(const msgpack_literal& method)
{
    return array({2, method,
                  array({map({{"device_protocol_version", "2.4.0"},
                              {"total_asset_space", 1048576u},
                              {"assets", array({})},
                              {"os_version", ""},
                              {"firmware_version", ""},
                              {"renderer_version", ""},
                              {"hw_model", ""}})})});
}

class Connection : public ::testing::Test {
protected:
    Connection() { endpoint.set_message_sender(sent.sender()); }

    void deliver(const msgpack_literal& message)
    {
        endpoint.on_message(reinterpret_cast<const std::byte*>(message.encoded().data()), message.encoded().size());
    }

    device endpoint;
    protocol::testing::sent_frames sent;
    vq::testing::log_capture log;
};

TEST_F(Connection, TheHandshakeRegistersItsNamesAndIsRepliedToByThem)
{
    deliver(handshake_map({{"host_protocol_version", "2.4.0"},
                           {"symbol_registry", array({"heartbeat", "handshake_reply"})},
                           {"agent_version", "agent"},
                           {"utc_clock", "2025-03-01T14:05:09+0000"},
                           {"disable_heartbeat_validation", false}}));

    ASSERT_EQ(sent.frames().size(), 1U);
    const bytes frame = sent.frames()[0];
    const bytes expected = reply_to(1).encoded();
    EXPECT_EQ(bytes(frame.begin(), frame.begin() + 4), (bytes{static_cast<std::uint8_t>(expected.size()), 0, 0, 0}));
    EXPECT_EQ(bytes(frame.begin() + 4, frame.end()), expected);
    // The reply's keys stay text: 0x93 0x02, the method as id 1, then the map.
    EXPECT_EQ(bytes(frame.begin() + 4, frame.begin() + 12),
              (bytes{0x93, 0x02, 0x01, 0x91, 0x87, 0xB7, 'd', 'e'}));

    log.clear();
    deliver(array({2, 0, array({})}));
    EXPECT_EQ(log.lines(), lines{"info: agent_heartbeat"});
}

TEST_F(Connection, KeysInAnotherOrderGiveTheSameHandshake)
{
    deliver(handshake_map({{"disable_heartbeat_validation", true},
                           {"utc_clock", "2025-03-01T14:05:09+0000"},
                           {"x", 1},
                           {"agent_version", "agent"},
                           {"symbol_registry", array({"heartbeat", "handshake_reply"})},
                           {"host_protocol_version", "2.4.0"}}));

    EXPECT_TRUE(log.contains("warning: match_dictionary_elements: unexpected key found: \"x\""));
    EXPECT_THAT(sent.payloads(), ElementsAre(reply_to(1).encoded()));
}

TEST_F(Connection, AHandshakeWithoutItsClockIsRefusedAndNotAnswered)
{
    deliver(handshake_map({{"host_protocol_version", "2.4.0"},
                           {"symbol_registry", array({"heartbeat"})},
                           {"agent_version", "agent"},
                           {"disable_heartbeat_validation", false}}));

    EXPECT_THAT(log.lines(), ElementsAre("error: match_dictionary_elements: expected key missing: utc_clock",
                                         HasSubstr("error: Arguments cannot be parsed: [{")));
    EXPECT_THAT(sent.frames(), IsEmpty());
    log.clear();
    deliver(array({2, 0, array({})}));  // nothing was registered
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("method not registered (0 AKA"), HasSubstr("available methods")));
}

TEST_F(Connection, TheEndpointsGoodbyeForgetsTheIdsInBothDirections)
{
    const std::string_view names[] = {"heartbeat", "set_focus", "Synth"};
    endpoint.register_handshake_symbols(names);
    endpoint.send_set_focus(client_odr_client_name(vq::symbol("Synth")));

    deliver(array({2, "goodbye", array({})}));
    log.clear();
    deliver(array({2, 0, array({})}));
    endpoint.send_set_focus(client_odr_client_name(vq::symbol("Synth")));

    EXPECT_THAT(log.lines(), ElementsAre("warning: msgpack_rpc::handle_notify - method not registered (0 AKA unknown method)",
                                         HasSubstr("available methods")));
    EXPECT_THAT(sent.payloads(), ElementsAre(array({2, 1, array({2})}).encoded(),
                                             array({2, "set_focus", array({"Synth"})}).encoded()));
}

TEST_F(Connection, TooManyNamesLeaveNoIdsAtAllAndNoReply)
{
    const std::string_view first[] = {"heartbeat"};
    endpoint.register_handshake_symbols(first);
    std::vector<msgpack_literal> names;
    for (int i = 0; i < 513; ++i) {
        const std::string name = i == 0 ? std::string("heartbeat") : fmt::format("n{}", i);
        names.emplace_back(std::string_view(name));
    }
    bytes list{0xDC, 0x02, 0x01};
    for (const auto& name : names) {
        list.insert(list.end(), name.encoded().begin(), name.encoded().end());
    }

    log.clear();
    deliver(handshake_map({{"host_protocol_version", "2.4.0"},
                           {"symbol_registry", msgpack_literal::raw(list)},
                           {"agent_version", "agent"},
                           {"utc_clock", "2025-03-01T14:05:09+0000"},
                           {"disable_heartbeat_validation", false}}));
    EXPECT_EQ(log.lines(), lines{"warning: msgpack_rpc - exception caught: std::bad_alloc"});
    EXPECT_THAT(sent.frames(), IsEmpty());

    // The registry and the method ids agree: both empty, names still work.
    log.clear();
    deliver(array({2, 0, array({})}));
    deliver(array({2, "heartbeat", array({})}));
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("method not registered (0 AKA unknown method)"),
                                         HasSubstr("available methods"), "info: agent_heartbeat"));
}

}  // namespace
}  // namespace vq::odr::protocol::pmx
