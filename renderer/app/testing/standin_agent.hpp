#pragma once

#include "app/testing/standin_application.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "protocol/testing/simulated_agent.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

// The stand-in's renderer with an agent on the simulated host-data channel,
// linked before the test begins.
namespace vq::odr::renderer::testing {

class standin_agent_test : public standin_application_test {
protected:
    void SetUp() override
    {
        standin_application_test::SetUp();
        agent.emplace(simulated->bus(), simulated->coprocessor().raw());
        ASSERT_TRUE(agent->wait_for_link(std::chrono::seconds(10)));
    }
    void TearDown() override
    {
        agent.reset();
        standin_application_test::TearDown();
    }

    void send(const models::testing::msgpack_literal& message) { ASSERT_TRUE(agent->send(message.encoded())); }

    std::optional<protocol::testing::simulated_agent> agent;
};

}  // namespace vq::odr::renderer::testing
