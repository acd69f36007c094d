#pragma once

#include "board/rpmsg/sim/coprocessor_peer.hpp"
#include "board/rpmsg/sim/scripted_coprocessor_peer.hpp"

#include <chrono>
#include <cstdint>
#include <vector>

// The agent on the computer, as the renderer meets it on the simulated rpmsg
// bus: it writes whole message frames to the host-data channel, in pieces of
// one rpmsg message each, and reads the frames that the renderer writes back
// (after the endpoint's kickoff message).
namespace vq::odr::protocol::testing {

class simulated_agent {
public:
    using bytes = std::vector<std::uint8_t>;

    static constexpr const char* host_data_channel = "rpmsg-vq-odr";

    // `bus` carries the messages; `peer` is what records the renderer's.
    simulated_agent(stm32mp1::sim::coprocessor_link& bus, const stm32mp1::sim::scripted_coprocessor_peer& peer);

    // Waits until the renderer's endpoint is open; false on timeout.
    bool wait_for_link(std::chrono::milliseconds timeout) const;
    // Sends one message (a msgpack value) as a frame; false when the bus refuses a piece.
    bool send(const bytes& message);
    // The messages of the whole frames received so far.
    std::vector<bytes> received() const;
    // Waits until at least `count` messages were received; false on timeout.
    bool wait_for_messages(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    stm32mp1::sim::coprocessor_link& bus_;
    const stm32mp1::sim::scripted_coprocessor_peer& peer_;
};

}  // namespace vq::odr::protocol::testing
