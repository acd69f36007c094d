// vq-m4-raw-gadget-K61-renderer: vq-m4-raw-gadget-K61
// (rawgadget/firmware_raw_gadget.h) with Linux as the emulated bus's agent
// tests meet it: the renderer's agent link on the simulated rpmsg bus, with
// the firmware at its coprocessor end, answers the computer's agent on the
// host-data pipes; and a terminal on the console channel, as a getty there,
// opens the console with its prompt and echoes what the computer types. The
// board is a temporary board root with the recording system calls.
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/core/testing/null_parser_renderer_mediator.hpp"
#include "base/asio/worker_thread.hpp"
#include "base/os/testing/board_environment.hpp"
#include "board/rpmsg/sim/simulated_rpmsg_bus.hpp"
#include "device/agent/tarn_agent_communicator.hpp"
#include "rawgadget/firmware_raw_gadget.h"
#include "sim_peer/firmware_peer.hpp"

namespace {

constexpr std::string_view console_channel = "rpmsg-tty-channel";
constexpr std::string_view login_prompt = "login: ";

// The firmware's messages on the console channel reach the terminal, the
// others the renderer's endpoints on the bus.
class linux_side final : public vq::stm32mp1::sim::coprocessor_link {
public:
    ~linux_side() override
    {
        intercore_.stop(true);
        renderer_.reset();
        bus_.reset();
    }

    bool boot()
    {
        firmware_.emplace();
        const auto channels = firmware_->boot();
        if (channels.empty()) {
            return false;
        }
        bus_.emplace(*firmware_, channels);
        firmware_->connect(*this);
        type(std::as_bytes(std::span(login_prompt)));
        renderer_ = std::make_unique<vq::odr::renderer::TarnAgentCommunicatorUSB>(
            intercore_.context(), std::make_shared<vq::odr::renderer::testing::null_parser_renderer_mediator>());
        renderer_->commandHandler().set_versions("renderer 1.0", "1.3.0", "2.0.3", "K61");
        renderer_->initialize();
        intercore_.start_thread(true);
        return true;
    }

    void step() { firmware_->deliver(); }

    bool send(std::string_view channel, std::span<const std::byte> message) override
    {
        if (channel == console_channel) {
            type(message);  // the terminal's echo
            return true;
        }
        return bus_->send(channel, message);
    }

    bool fill_shared_buffer(std::span<const std::byte> data, std::chrono::milliseconds timeout) override
    {
        return bus_->fill_shared_buffer(data, timeout);
    }

private:
    // What the terminal writes to the console channel.
    void type(std::span<const std::byte> bytes) { firmware_->message_received(*this, console_channel, bytes); }

    std::optional<m4_test::firmware_peer> firmware_;
    std::optional<vq::stm32mp1::sim::simulated_rpmsg_bus> bus_;
    vq::asio::worker_thread intercore_;
    std::unique_ptr<vq::odr::renderer::TarnAgentCommunicatorUSB> renderer_;
};

}  // namespace

int main(int argc, char** argv)
{
    vq::os::testing::board_environment board;
    board.calls().keep_records(false);
    linux_side side;
    const RawGadgetLinuxSide hooks{
        [](void* context) { return static_cast<linux_side*>(context)->boot(); },
        [](void* context) { static_cast<linux_side*>(context)->step(); },
        &side,
    };
    return RawGadgetFirmware_iRun(argc, argv, &hooks);
}
