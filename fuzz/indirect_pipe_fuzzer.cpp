// Feeds what the coprocessor writes into the shared data buffers to the
// renderer's shared-buffer endpoint on the simulated bus: buffers of any
// size up to a whole one, sizes the driver misreports (past the buffer
// included), size requests that fail, and the restarts of the read loop after
// a failed read (without the pause, which only costs time here). The frames
// cut from the buffers reach a listener. The endpoint reads the driver's
// first four buffers only: setting up all 128 took most of each input's
// time, and four are wrapped round and all waiting to be handed back within
// a few steps. Every sanitizer report, and any
// exception that escapes, is a finding.

#include "board/rpmsg/sim/scripted_coprocessor_peer.hpp"
#include "board/rpmsg/sim/simulated_rpmsg_bus.hpp"
#include "board/transport/stm32mp1_endpoints.hpp"
#include "fuzz_board_root.hpp"
#include "fuzz_logging.hpp"

#include <boost/asio/io_context.hpp>
#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

class checking_listener final : public vq::odr::transport::abstract_message_listener {
public:
    void on_message(const std::byte* data, std::size_t size) override
    {
        if (size > 0 && data == nullptr) {
            __builtin_trap();
        }
        // Touch every byte: a message must lie wholly in memory the endpoint owns.
        for (std::size_t i = 0; i < size; ++i) {
            sum += static_cast<unsigned>(data[i]);
        }
    }

    unsigned sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vq::fuzz::format_logs_into_nothing();
    // The simulated bus makes its device files below the board root.
    vq::fuzz::use_own_memory_board_root("indirect_pipe_board", "sys/class");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    vq::stm32mp1::sim::scripted_coprocessor_peer peer;
    vq::stm32mp1::sim::simulated_rpmsg_bus bus(peer);
    boost::asio::io_context loop;
    // The endpoint's reads refer to it without owning it: it goes before the
    // loop runs again, and the loop drops what it still holds.
    // No real pause after a failed read: the loop polls the restart at once.
    vq::odr::transport::stm32mp1::stm32mp1_sdb_endpoint endpoint(loop, 0ms, 4);
    endpoint.set_listener(std::make_shared<checking_listener>());
    endpoint.async_read();
    int pauses = 0;
    // Whether the loop may have work: only a filled buffer, a restart round
    // or the handlers of the last round make some (a wait of no handler at
    // all is a system call that ran for nothing).
    bool busy = true;
    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeIntegralInRange<int>(0, 7)) {
        case 0: {
            static constexpr std::uint32_t sizes[] = {0, 1, 4, 32767, 32768, 32769, 65536, 0xFFFFFFFF};
            bus.misreport_next_buffer_size(input.ConsumeBool() ? input.PickValueInArray(sizes)
                                                               : input.ConsumeIntegral<std::uint32_t>());
            break;
        }
        case 1: {
            static constexpr int errors[] = {EIO, EINVAL, EFAULT, ENOMEM, EAGAIN, EBADF};
            bus.fail_next_size_request(input.PickValueInArray(errors));
            break;
        }
        case 2:
            // The restart of a failed read, due at once; a few rounds let the
            // loop go on.
            if (pauses < 3) {
                ++pauses;
                loop.poll();
                loop.restart();
                busy = true;
            }
            break;
        default: {
            const auto length = input.ConsumeIntegralInRange<std::size_t>(0, 32768);
            // Refused at once when every buffer waits to be handed back.
            (void)bus.fill_shared_buffer(input.ConsumeBytes<std::byte>(length), 0ms);
            busy = true;
        }
        }
        if (busy) {
            busy = loop.poll() > 0;
            loop.restart();
        }
    }
    loop.stop();
    return 0;
}
