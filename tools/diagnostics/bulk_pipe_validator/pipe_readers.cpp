/*
 * Implements the two reading modes as chains of asynchronous reads on one io_context. Each
 * completed read passes its block to a receiver, which logs it and lets the validator check or
 * echo it. A good block or a failed read starts the next read, while a broken stream sets the exit
 * status and stops the context. The mode functions keep endpoint, validator, receiver and reader
 * on their own stack and block in run() until the loop ends.
 */
#include "diagnostics/bulk_pipe_validator/pipe_modes.hpp"

#include "diagnostics/bulk_pipe_validator/host_data_endpoint.hpp"
#include "diagnostics/bulk_pipe_validator/validators.hpp"

#include "board/rpmsg/link_error_text.hpp"
#include "board/sdb/indirect_pipe.hpp"

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <spdlog/fmt/bin_to_hex.h>
#include <spdlog/spdlog.h>

#include <array>
#include <exception>
#include <optional>

namespace vq::diagnostics {
namespace {

using stm32mp1::link_error_text;

// Logs a failed read; true when reading goes on (only the end of the loop
// cancels a read).
bool keep_reading_after(const boost::system::error_code& error)
{
    if (error == boost::asio::error::operation_aborted) {
        return false;
    }
    spdlog::error("read error: {}", link_error_text(error));
    return true;
}

// What both readers do with a received block.
class block_receiver {
public:
    block_receiver(boost::asio::io_context& context, abstract_validator& validator)
        : context_(context), validator_(validator)
    {
    }

    // Logs the block and hands it to the validator; a broken stream stops
    // the loop. True when reading goes on.
    bool receive(std::span<const std::byte> data)
    {
        spdlog::info("received bytes: {}", data.size());
        // to_hex only notes the range, so the dump of 32 bytes a line is formatted only when trace
        // level is on.
        spdlog::trace("received: {}", spdlog::to_hex(data.data(), data.data() + data.size(), 32));
        if (!validator_.consume(data)) {
            // The stop makes run() return, and the mode function then picks this status up.
            exit_status_ = exit_out_of_sync;
            context_.stop();
            return false;
        }
        return true;
    }

    int exit_status() const { return exit_status_; }

private:
    boost::asio::io_context& context_;
    abstract_validator& validator_;
    // Stays 0 when the loop is stopped from outside, so that an ordinary stop counts as success.
    int exit_status_ = 0;
};

class sync_out_reader {
public:
    sync_out_reader(stm32mp1::rpmsg_endpoint& endpoint, block_receiver& receiver)
        : endpoint_(endpoint), receiver_(receiver)
    {
    }

    void read_next()
    {
        // One read is pending at a time: the handler starts the next one only after the block has
        // been consumed, so buffer_ is not overwritten while the validator works on it. The
        // handler holds `this`, so the reader must stay in place until the loop has ended.
        endpoint_.descriptor.async_read_some(
            boost::asio::buffer(buffer_), [this](const boost::system::error_code& error, std::size_t size) {
                // After an error nothing is handed to the validator; `size` counts only for a read
                // that succeeded.
                if (error ? keep_reading_after(error) : receiver_.receive({buffer_.data(), size})) {
                    read_next();
                }
            });
    }

private:
    stm32mp1::rpmsg_endpoint& endpoint_;
    block_receiver& receiver_;
    std::array<std::byte, 16383> buffer_{};
};

class async_out_reader {
public:
    async_out_reader(stm32mp1::indirect_pipe& pipe, block_receiver& receiver) : pipe_(pipe), receiver_(receiver) {}

    // The pipe hands each buffer back after the handler, once the next wait
    // has started.
    void read_next()
    {
        pipe_.read_data([this](const boost::system::error_code& error, std::span<const std::byte> data) {
            if (error ? keep_reading_after(error) : receiver_.receive(data)) {
                read_next();
            }
        });
    }

private:
    stm32mp1::indirect_pipe& pipe_;
    block_receiver& receiver_;
};

}  // namespace

int run_sync_out_reader(boost::asio::io_context& context, const cli_args& args)
{
    spdlog::info(args.echo ? "echoing SYNC OUT pipe" : "validating SYNC OUT pipe");
    stm32mp1::rpmsg_endpoint endpoint(context);
    open_host_data_endpoint(endpoint);
    if (!endpoint.descriptor.is_open()) {
        // Every read would fail at once, for ever.
        spdlog::critical("cannot read the SYNC OUT pipe: the endpoint is not open");
        return exit_pipe_unavailable;
    }
    const auto validator = make_validator(args.echo, endpoint);
    // Receiver and reader keep references, so they are declared after what they refer to and
    // destroyed before it.
    block_receiver receiver(context, *validator);
    sync_out_reader reader(endpoint, receiver);
    reader.read_next();
    // While the stream is good a read is always pending, so run() does not run out of work and
    // goes on until the context is stopped.
    context.run();
    return receiver.exit_status();
}

int run_async_out_reader(boost::asio::io_context& context, const cli_args& args)
{
    spdlog::info(args.echo ? "echoing ASYNC OUT pipe" : "validating ASYNC OUT pipe");
    // The optional lets the constructor run inside the try block while the pipe itself lives on
    // until run() has returned.
    std::optional<stm32mp1::indirect_pipe> pipe;
    try {
        pipe.emplace(context);
    } catch (const std::exception& error) {
        spdlog::critical("cannot read the ASYNC OUT pipe: {}", error.what());
        return exit_pipe_unavailable;
    }
    // Opened only after the shared buffers are set up, so a failed set-up creates no endpoint.
    stm32mp1::rpmsg_endpoint endpoint(context);
    open_host_data_endpoint(endpoint);
    const auto validator = make_validator(args.echo, endpoint);
    block_receiver receiver(context, *validator);
    async_out_reader reader(*pipe, receiver);
    reader.read_next();
    context.run();
    return receiver.exit_status();
}

}  // namespace vq::diagnostics
