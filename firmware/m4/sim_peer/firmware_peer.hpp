// The coprocessor firmware, built for the host and run on its simulator, as
// the coprocessor end of the renderer's simulated rpmsg bus.
#pragma once

#include "board/rpmsg/sim/coprocessor_peer.hpp"

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace m4_test {

class firmware_peer final : public vq::stm32mp1::sim::coprocessor_peer {
public:
    firmware_peer();
    ~firmware_peer() override;

    // Powers the simulator on and runs the firmware, with Linux attaching at
    // once, into its handshake stage; the channels it announced.
    std::vector<vq::stm32mp1::sim::rpmsg_channel> boot();
    // Where the firmware's messages go from now on.
    void connect(vq::stm32mp1::sim::coprocessor_link& link);

    // Hands the renderer's messages to the firmware, as far as Linux's rpmsg
    // buffers allow. Only the thread that booted it.
    void deliver();
    // Delivers, then runs the firmware for a virtual millisecond.
    void pump();

    void endpoint_created(vq::stm32mp1::sim::coprocessor_link& link, std::string_view channel) override;
    void message_received(vq::stm32mp1::sim::coprocessor_link& link, std::string_view channel,
                          std::span<const std::byte> message) override;
    void endpoint_destroyed(vq::stm32mp1::sim::coprocessor_link& link, std::string_view channel) override;

private:
    struct message {
        std::string channel;
        std::vector<std::byte> bytes;
    };

    static void from_firmware(void* self, std::uint32_t source, std::uint32_t destination, const std::uint8_t* payload,
                              std::uint32_t length);
    const vq::stm32mp1::sim::rpmsg_channel* find(std::string_view name) const;
    const vq::stm32mp1::sim::rpmsg_channel* find(std::uint32_t address) const;

    std::vector<vq::stm32mp1::sim::rpmsg_channel> channels_;  // the firmware's thread only
    vq::stm32mp1::sim::coprocessor_link* link_ = nullptr;

    std::mutex mutex_;
    std::deque<message> to_firmware_;
};

}  // namespace m4_test
