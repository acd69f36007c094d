/*
 * Sends the test stream to Sync IN in a blocking loop: it opens the endpoint, pauses, then draws,
 * logs and writes one block after another. A failed write or the end of the values ends the loop
 * and gives the exit status. The io_context serves only to build the endpoint.
 */
#include "diagnostics/bulk_pipe_validator/pipe_modes.hpp"

#include "diagnostics/bulk_pipe_validator/host_data_endpoint.hpp"
#include "diagnostics/bulk_pipe_validator/iota_stream.hpp"

#include "base/os/system_calls.hpp"

#include <spdlog/fmt/bin_to_hex.h>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <ctime>

namespace vq::diagnostics {
namespace {

// Gives the computer's test program time to start reading Sync IN.
void pause_before_writing()
{
    timespec request{1, 0};
    timespec remaining{};
    // An interrupted sleep goes on with the time that was left, so a signal does not shorten the
    // pause; any other error ends it.
    while (os::sys().nanosleep(&request, &remaining) != 0 && errno == EINTR) {
        request = remaining;
    }
}

}  // namespace

int run_sync_in_writer(boost::asio::io_context& context, const cli_args& args)
{
    spdlog::info("Sending byte sequence to SYNC IN pipe");
    stm32mp1::rpmsg_endpoint endpoint(context);
    // An endpoint that did not open is noticed by the writes below, whose error then becomes the
    // status.
    open_host_data_endpoint(endpoint);
    pause_before_writing();

    iota_block_source source(args.min_transfer_size, args.max_transfer_size);
    for (;;) {
        const auto block = source.next_block();
        if (!block) {
            return ENOBUFS;
        }
        if (args.verbose) {
            spdlog::trace("writing {} bytes: {}", block->size(),
                          spdlog::to_hex(block->data(), block->data() + block->size(), 32));
        } else {
            spdlog::info("writing {} bytes", block->size());
        }
        if (const auto error = write_all(*block, endpoint)) {
            return error.value();
        }
    }
}

}  // namespace vq::diagnostics
