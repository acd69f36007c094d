#pragma once

#include "board/rpmsg/sim/coprocessor_peer.hpp"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// A coprocessor that records what the renderer sends and answers as a test
// scripts it. Safe to inspect from any thread while the bus delivers.
namespace vq::stm32mp1::sim {

class scripted_coprocessor_peer final : public coprocessor_peer {
public:
    using message = std::vector<std::byte>;
    // Called on the bus's delivery thread for each message on its channel,
    // after the message was recorded.
    using responder = std::function<void(coprocessor_link& link, std::span<const std::byte> message)>;

    // Hands every later message on `channel` to `respond` (replacing an earlier one).
    void answer(const std::string& channel, responder respond);

    // The messages received on `channel`, oldest first.
    std::vector<message> messages(std::string_view channel) const;
    // Waits until at least `count` messages arrived on `channel`; false on timeout.
    bool wait_for_messages(std::string_view channel, std::size_t count, std::chrono::milliseconds timeout) const;
    // The channels on which the renderer created and destroyed endpoints, in order.
    std::vector<std::string> created_endpoints() const;
    std::vector<std::string> destroyed_endpoints() const;
    // Waits until the renderer destroyed its endpoint on `channel`.
    bool wait_for_destroyed(std::string_view channel, std::chrono::milliseconds timeout) const;

    void endpoint_created(coprocessor_link& link, std::string_view channel) override;
    void message_received(coprocessor_link& link, std::string_view channel,
                          std::span<const std::byte> message) override;
    void endpoint_destroyed(coprocessor_link& link, std::string_view channel) override;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, std::vector<message>, std::less<>> messages_;
    std::map<std::string, responder, std::less<>> responders_;
    std::vector<std::string> created_;
    std::vector<std::string> destroyed_;
};

}  // namespace vq::stm32mp1::sim
