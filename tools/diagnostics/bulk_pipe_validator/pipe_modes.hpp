#pragma once

#include "diagnostics/bulk_pipe_validator/command_line.hpp"

#include <boost/asio/io_context.hpp>

// The three modes of vq-bulk-pipe-validator. Each runs on `context`, on the
// calling thread, and returns the program's exit status.
namespace vq::diagnostics {

// Reads Sync OUT from the host-data endpoint and checks or echoes it until
// the stream breaks (exit_out_of_sync) or the loop is stopped (0). Ends with
// exit_pipe_unavailable when the endpoint cannot be opened.
int run_sync_out_reader(boost::asio::io_context& context, const cli_args& args);

// Reads Async OUT from the shared data buffers, in turn, and checks it or
// echoes it on Sync IN; ends as the Sync OUT reader does, and with
// exit_pipe_unavailable when the shared buffers cannot be set up.
int run_async_out_reader(boost::asio::io_context& context, const cli_args& args);

// Writes the test stream to Sync IN, after a second's pause, until a write
// fails or the values run out; returns the error's number (ENOBUFS for the
// latter). Never runs the loop.
int run_sync_in_writer(boost::asio::io_context& context, const cli_args& args);

}  // namespace vq::diagnostics
