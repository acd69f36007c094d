// Feeds arbitrary bytes, cut into rpmsg messages of up to 496 bytes, through
// the control channel's frame joiner, and hands the frames to what reads them
// on the board: the self tester takes the self-test replies (command 2) of a
// run that is going on, so they go through its stage checks, its statistics
// and the next stage's request. Every frame handed on must be one whole frame
// (8 to 1024 bytes, as long as its length field says); anything else, an
// escaping exception and every sanitizer report is a finding.

#include "board/control/control_frames.hpp"
#include "board/io/testing/quiet_io_mediator.hpp"
#include "board/selftest/self_tester.hpp"

#include <fuzzer/FuzzedDataProvider.h>
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace {

// The coprocessor side of the mediator: stage requests are checked and dropped.
class request_checking_mediator final : public vq::odr::renderer::testing::quiet_io_mediator {
public:
    void sendIntercoreCommand(std::span<const std::byte> frame) override
    {
        if (frame.size() != 12 || vq::odr::renderer::control_frame_length(frame) != 12) {
            __builtin_trap();
        }
    }
    void withIntercoreCommandSender(std::function<void(const intercore_command_writer&)> job) override
    {
        job([this](std::span<const std::byte> frame) { sendIntercoreCommand(frame); });
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto mediator = std::make_shared<request_checking_mediator>();
    vq::odr::renderer::SelfTester tester(mediator);
    tester.start();
    vq::odr::renderer::control_frame_joiner joiner;
    FuzzedDataProvider input(data, size);
    while (input.remaining_bytes() > 0) {
        const auto message_size = input.ConsumeIntegralInRange<std::size_t>(1, 496);
        const std::vector<std::byte> message = input.ConsumeBytes<std::byte>(message_size);
        joiner.add_message(message, [&](std::span<const std::byte> frame) {
            if (frame.size() < vq::odr::renderer::control_frame_header_size ||
                frame.size() > vq::odr::renderer::control_frame_max_size ||
                vq::odr::renderer::control_frame_length(frame) != frame.size()) {
                __builtin_trap();
            }
            if (vq::odr::renderer::control_frame_command(frame) == vq::odr::renderer::SelfTester::reply_command) {
                tester.handleIntercoreSelfTestReply(frame);
            }
        });
    }
    return 0;
}
