#pragma once

#include "protocol/host/host.hpp"
#include "protocol/host/testing/agent_channel_sender.hpp"
#include "protocol/host/testing/manual_host_executor.hpp"
#include "protocol/testing/simulated_agent.hpp"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

// A host endpoint in the test's process as the agent of a stand-in renderer,
// on its simulated host-data channel. The host runs on the test's thread and
// clock: the renderer's messages reach it when the test pumps, and its
// heartbeat beats only when the test moves the executor's clock on.
namespace vq::odr::protocol::pmx::testing {

class channel_host {
public:
    channel_host(protocol::testing::simulated_agent& agent, host_options options,
                 std::shared_ptr<abstract_host_listener> listener = nullptr)
        : agent_(agent), endpoint_(executor_, std::move(listener), std::move(options))
    {
        auto sender = std::make_unique<agent_channel_sender>(agent);
        sender_ = sender.get();
        endpoint_.set_message_sender(std::move(sender));
    }

    host& endpoint() noexcept { return endpoint_; }
    // How many messages the host has sent to the renderer.
    std::size_t sent() const noexcept { return sender_->sent(); }
    manual_host_executor& executor() noexcept { return executor_; }

    // Hands the renderer's new messages to the host and runs what they queue.
    void pump()
    {
        const auto received = agent_.received();
        for (; handed_ < received.size(); ++handed_) {
            const auto& message = received[handed_];
            endpoint_.on_message(reinterpret_cast<const std::byte*>(message.data()), message.size());
        }
        executor_.run_pending();
    }

    // Pumps until `done`, calling `between` after each round (by default a
    // short sleep); false once `timeout` has passed.
    bool pump_until(const std::function<bool()>& done, const std::function<void()>& between = {},
                    std::chrono::steady_clock::duration timeout = std::chrono::seconds(10))
    {
        using namespace std::chrono_literals;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            pump();
            if (done()) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            if (between) {
                between();
            } else {
                std::this_thread::sleep_for(2ms);
            }
        }
    }

private:
    protocol::testing::simulated_agent& agent_;
    manual_host_executor executor_;
    host endpoint_;
    const agent_channel_sender* sender_ = nullptr;
    std::size_t handed_ = 0;
};

}  // namespace vq::odr::protocol::pmx::testing
