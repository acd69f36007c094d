#include "models/testing/dispatch_probe.hpp"
#include "models/testing/registry_builder.hpp"

#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vq::odr::models::testing;
using namespace vq::odr::models;
using ::testing::ElementsAre;
using ::testing::Field;
using lines = std::vector<std::string>;

const msgpack_literal valid_handshake = map({{"host_protocol_version", "2.4.0"},
                                             {"symbol_registry", array({"heartbeat", "handshake_reply"})},
                                             {"agent_version", "3.1.0"},
                                             {"utc_clock", "2025-03-01T14:05:09+0000"},
                                             {"disable_heartbeat_validation", false}});

class ConnectionDispatch : public ::testing::Test {
protected:
    dispatch_probe probe;
    vq::testing::log_capture log;
};

TEST_F(ConnectionDispatch, AHandshakeReachesTheHandlerWithItsRecord)
{
    using vq::odr::protocol::pmx::handshake;
    EXPECT_CALL(probe.handler,
                handshake(AllOf(Field(&handshake::symbol_registry, ElementsAre("heartbeat", "handshake_reply")),
                                Field(&handshake::utc_clock, "2025-03-01T14:05:09+0000"))));

    probe.notify("handshake", array({valid_handshake}));
    EXPECT_EQ(log.lines(), lines{});
}

TEST_F(ConnectionDispatch, ArgumentsThatCannotBeReadNeverReachTheHandler)
{
    using ::testing::StartsWith;
    const auto logged = [this] {
        const lines result = log.lines();
        log.clear();
        return result;
    };

    probe.notify("handshake", array({valid_handshake, 1}));
    EXPECT_THAT(logged(),
                ElementsAre(StartsWith("warning: dispatcher::args_to_tuple size mismatch: expected 1 arguments"),
                            StartsWith("error: Arguments cannot be parsed: ")));

    probe.notify("handshake", array({map({{"host_protocol_version", "2.4.0"}})}));
    EXPECT_THAT(logged(), ElementsAre("error: match_dictionary_elements: expected key missing: symbol_registry",
                                      StartsWith("error: Arguments cannot be parsed: ")));

    probe.notify("system_command", array({"Reboot"}));
    EXPECT_THAT(logged(), ElementsAre(StartsWith("error: Arguments cannot be parsed: ")));
}

TEST_F(ConnectionDispatch, ClientMethodsPassTheClientNameBesideTheRecord)
{
    const client_notification expected{{notification_level::info, "Hello", std::nullopt, std::nullopt, std::nullopt}};
    EXPECT_CALL(probe.handler, show_client_notification(vq::symbol("Synth 1"), expected));
    EXPECT_CALL(probe.handler,
                add_instance(vq::symbol("Synth 1"), vq::odr::instance_info{"S", "1", vq::odr::instance_type::vst3}));

    probe.notify("client_notification",
                 array({"Synth 1", map({{"notification", map({{"level", "info"},
                                                              {"title", "Hello"},
                                                              {"description", nullptr},
                                                              {"url_message", nullptr},
                                                              {"url", nullptr}})}})}));
    probe.notify("client_instance_add", array({"Synth 1", map({{"name", "S"}, {"version", "1"}, {"type", "vst3"}})}));
}

TEST_F(ConnectionDispatch, WithARegistryNamesAndKeysMayArriveAsIds)
{
    probe.use_registry(registry_of({"connected", "reboot", "Synth 2"}));
    EXPECT_CALL(probe.handler, accessibility_set_status(vq::odr::protocol::accessibility_status{true}));
    EXPECT_CALL(probe.handler, system_command(vq::odr::system::system_command::reboot));
    EXPECT_CALL(probe.handler, add_instance(vq::symbol("Synth 2"), vq::odr::instance_info{}));

    probe.notify("accessibility_set_status", array({map({{0, true}})}));
    probe.notify("system_command", array({1}));
    probe.notify("client_instance_add", array({2, map({})}));
}

TEST_F(ConnectionDispatch, GoodbyeAndHeartbeatTakeNoArguments)
{
    EXPECT_CALL(probe.handler, goodbye());
    EXPECT_CALL(probe.handler, agent_heartbeat());

    probe.notify("goodbye", array({}));
    probe.notify("heartbeat", array({}));
    probe.notify("heartbeat", array({nullptr}));
}

}  // namespace
