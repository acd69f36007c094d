#pragma once

#include "protocol/testing/simulated_agent.hpp"
#include "base/transport/transport_endpoints.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

// A host endpoint's way onto the simulated host-data channel: its frames
// (without their 4-byte length) go to the simulated agent, which frames them
// again for the renderer.
namespace vq::odr::protocol::pmx::testing {

class agent_channel_sender final : public transport::abstract_message_sender {
public:
    explicit agent_channel_sender(protocol::testing::simulated_agent& agent) : agent_(agent) {}

    bool send_message(const std::byte* data, std::size_t size) override
    {
        ++sent_;
        const auto* payload = reinterpret_cast<const std::uint8_t*>(data) + 4;
        return agent_.send(std::vector<std::uint8_t>(payload, payload + size - 4));
    }

    // How many messages the host has sent.
    std::size_t sent() const noexcept { return sent_; }

private:
    protocol::testing::simulated_agent& agent_;
    std::size_t sent_ = 0;
};

}  // namespace vq::odr::protocol::pmx::testing
