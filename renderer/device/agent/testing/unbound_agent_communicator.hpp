#pragma once

#include "device/agent/tarn_agent_communicator.hpp"

// The agent link without a transport: the test installs the command
// handler's message sender and hands it the agent's messages itself.
namespace vq::odr::renderer::testing {

class unbound_agent_communicator final : public TarnAgentCommunicator {
public:
    using TarnAgentCommunicator::TarnAgentCommunicator;

    void initialize() override {}
    void deinitialize() override {}
};

}  // namespace vq::odr::renderer::testing
