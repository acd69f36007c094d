/*
 * Turns a message into a frame behind a four-byte length word, cuts the frame into bus-sized
 * pieces, and does the reverse with what the peer recorded. No reading position is kept: each call
 * of received() rebuilds the byte stream from the peer's record, so repeated calls return the
 * earlier messages again.
 */
#include "protocol/testing/simulated_agent.hpp"

#include "vqcore/testing/eventually.hpp"

#include <algorithm>
#include <cstring>
#include <span>

namespace vq::odr::protocol::testing {

namespace {

constexpr std::size_t rpmsg_message_size = 496;

}  // namespace

simulated_agent::simulated_agent(stm32mp1::sim::coprocessor_link& bus,
                                 const stm32mp1::sim::scripted_coprocessor_peer& peer)
    : bus_(bus), peer_(peer)
{
}

bool simulated_agent::wait_for_link(std::chrono::milliseconds timeout) const
{
    return peer_.wait_for_messages(host_data_channel, 1, timeout);
}

bool simulated_agent::send(const bytes& message)
{
    const auto length = static_cast<std::uint32_t>(message.size());
    std::vector<std::byte> frame(4 + message.size());
    // The length is in the host's byte order and does not count its own four bytes.
    std::memcpy(frame.data(), &length, 4);
    std::memcpy(frame.data() + 4, message.data(), message.size());
    // A 1000-byte message makes a 1004-byte frame, sent as 496, 496 and 12 bytes.
    for (std::size_t offset = 0; offset < frame.size(); offset += rpmsg_message_size) {
        const std::size_t size = std::min(rpmsg_message_size, frame.size() - offset);
        if (!bus_.send(host_data_channel, std::span(frame).subspan(offset, size))) {
            return false;
        }
    }
    return true;
}

std::vector<simulated_agent::bytes> simulated_agent::received() const
{
    const auto pieces = peer_.messages(host_data_channel);
    std::vector<std::byte> stream;
    for (std::size_t i = 1; i < pieces.size(); ++i) {  // after the kickoff
        stream.insert(stream.end(), pieces[i].begin(), pieces[i].end());
    }
    std::vector<bytes> messages;
    std::size_t offset = 0;
    // offset moves past whole frames only, so this subtraction cannot wrap. A frame still missing
    // bytes is left out until a later call finds it complete.
    while (stream.size() - offset >= 4) {
        std::uint32_t length = 0;
        std::memcpy(&length, stream.data() + offset, 4);
        if (stream.size() - offset - 4 < length) {
            break;
        }
        const auto* first = reinterpret_cast<const std::uint8_t*>(stream.data() + offset + 4);
        messages.emplace_back(first, first + length);
        offset += 4 + length;
    }
    return messages;
}

bool simulated_agent::wait_for_messages(std::size_t count, std::chrono::milliseconds timeout) const
{
    return vq::testing::eventually([&] { return received().size() >= count; }, timeout);
}

}  // namespace vq::odr::protocol::testing
