#include "models/connection/handshake.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"
#include "models/testing/written.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vq::odr::models::testing;
using vq::odr::protocol::pmx::convert_handshake;
using vq::odr::protocol::pmx::handshake;
using lines = std::vector<std::string>;

const msgpack_literal version{"host_protocol_version"};
const msgpack_literal names{"symbol_registry"};
const msgpack_literal agent{"agent_version"};
const msgpack_literal clock{"utc_clock"};
const msgpack_literal heartbeat{"disable_heartbeat_validation"};

class Handshake : public ::testing::Test {
protected:
    // The handshake's texts are views into the message, which stays here.
    handshake read(const msgpack_literal& input, const vq::msgpack_support::symbol_registry* registry = nullptr)
    {
        message = input.unpacked();
        return convert_handshake(message.get(), registry);
    }

    msgpack::object_handle message;
    vq::testing::log_capture log;
};

TEST_F(Handshake, ReadsAllFiveKeysInAnyOrder)
{
    const handshake expected{{2, 4, 0, semver::prerelease::none, 0},
                             {"heartbeat", "handshake_reply"},
                             "3.1.0",
                             "2025-03-01T14:05:09+0000",
                             true};

    EXPECT_EQ(read(map({{version, "2.4.0"},
                        {names, array({"heartbeat", bin("handshake_reply")})},
                        {agent, "3.1.0"},
                        {clock, bin("2025-03-01T14:05:09+0000")},
                        {heartbeat, true}})),
              expected);
    EXPECT_EQ(read(map({{heartbeat, true},
                        {clock, "2025-03-01T14:05:09+0000"},
                        {agent, bin("3.1.0")},
                        {names, array({"heartbeat", "handshake_reply"})},
                        {version, "2.4.0"}})),
              expected);
    EXPECT_EQ(log.lines(), lines{});
}

TEST_F(Handshake, AMissingKeyIsLoggedAsAnErrorAndRefusesTheHandshake)
{
    EXPECT_THROW(read(map({{version, "2.4.0"}, {names, array({})}, {agent, "1"}, {heartbeat, false}})),
                 msgpack::type_error);
    EXPECT_EQ(log.lines(), lines{"error: match_dictionary_elements: expected key missing: utc_clock"});
}

TEST_F(Handshake, AnExtraKeyWarnsAndAnEmptyNameListIsAccepted)
{
    const handshake read_back =
        read(map({{version, "2.4.0"}, {names, array({})}, {"x", 1}, {agent, ""}, {clock, ""}, {heartbeat, false}}));

    EXPECT_TRUE(read_back.symbol_registry.empty());
    EXPECT_EQ(log.lines(), lines{"warning: match_dictionary_elements: unexpected key found: \"x\""});
}

TEST_F(Handshake, KeysSentAsRegistryIdsAreUnexpected)
{
    const auto registry = registry_of({"host_protocol_version", "symbol_registry", "agent_version", "utc_clock",
                                       "disable_heartbeat_validation"});

    EXPECT_THROW(read(map({{0, "2.4.0"}, {names, array({})}, {agent, ""}, {clock, ""}, {heartbeat, false}}),
                      registry.get()),
                 msgpack::type_error);
    EXPECT_EQ(log.lines(), (lines{"warning: match_dictionary_elements: unexpected key found: 0",
                                  "error: match_dictionary_elements: expected key missing: host_protocol_version"}));
}

// A valid handshake map with the value of field `index` replaced.
msgpack_literal handshake_with(std::size_t index, const msgpack_literal& value)
{
    std::vector<msgpack_literal> values{"2.4.0", array({}), "", "", false};
    values.at(index) = value;
    return map(
        {{version, values[0]}, {names, values[1]}, {agent, values[2]}, {clock, values[3]}, {heartbeat, values[4]}});
}

TEST_F(Handshake, RefusesValuesOfTheWrongKind)
{
    EXPECT_THROW(read(handshake_with(0, bin("2.4.0"))), msgpack::type_error);
    EXPECT_THROW(read(handshake_with(1, array({"a", 1}))), msgpack::type_error);
    EXPECT_THROW(read(handshake_with(1, "a")), msgpack::type_error);
    EXPECT_THROW(read(handshake_with(2, 1)), msgpack::type_error);
    EXPECT_THROW(read(handshake_with(3, nullptr)), msgpack::type_error);
    EXPECT_THROW(read(handshake_with(4, 0)), msgpack::type_error);
    EXPECT_THROW(read(array({})), msgpack::type_error);
    EXPECT_THROW(read(handshake_with(0, "2.4")), std::invalid_argument);
}

TEST(HandshakeReply, IsAMapOfSevenWithTextKeysAndDigestsAsBin)
{
    vq::odr::protocol::pmx::handshake_reply reply{
        {2, 4, 0, semver::prerelease::none, 0}, 104857600, {}, "os", "fw", "", "K61"};
    const auto expected = [](const msgpack_literal& assets) {
        return map({{"device_protocol_version", "2.4.0"},
                    {"total_asset_space", 104857600},
                    {"assets", assets},
                    {"os_version", "os"},
                    {"firmware_version", "fw"},
                    {"renderer_version", ""},
                    {"hw_model", "K61"}})
            .encoded();
    };

    const bytes empty = written([&](auto& packer) { pack_handshake_reply(packer, reply); });
    EXPECT_EQ(empty, expected(array({})));
    EXPECT_EQ(empty[0], 0x87);

    reply.assets.push_back({300, {}});
    reply.assets.back().checksum.fill(std::byte{0xAB});
    EXPECT_EQ(written([&](auto& packer) { pack_handshake_reply(packer, reply); }),
              expected(array({map({{"size", 300}, {"checksum", bin(std::string(32, '\xAB'))}})})));
}

}  // namespace
