#pragma once

#include <boost/asio/io_context.hpp>

#include <iosfwd>
#include <span>

// vq-bulk-pipe-validator: tests the host-data pipes end to end together with
// the test program on the computer. Writes the test stream to Sync IN
// (--validate-sync-in), or reads Sync OUT (--sync-pipe) or Async OUT (the
// shared data buffers) and checks the stream or echoes it (--echo).
namespace vq::diagnostics {

// The whole program: takes the log levels from SPDLOG_LEVEL, parses the
// arguments (the program name first; usage texts go to `out`) and runs the
// mode on `context`. Returns the exit status.
int run_bulk_pipe_validator(boost::asio::io_context& context, std::span<const char* const> arguments,
                            std::ostream& out);

}  // namespace vq::diagnostics
