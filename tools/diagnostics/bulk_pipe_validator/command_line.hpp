#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <variant>

// The command line of vq-bulk-pipe-validator and its exit statuses.
namespace vq::diagnostics {

struct cli_args {
    bool verbose = false;
    bool sync_pipe = false;         // read Sync OUT instead of the shared buffers (Async OUT)
    bool echo = false;              // echo what is read on Sync IN instead of checking it
    bool validate_sync_in = false;  // write the test stream to Sync IN
    std::uint32_t min_transfer_size = 1;    // in 32-bit values
    std::uint32_t max_transfer_size = 128;  // in 32-bit values
};

// Exit statuses besides 0 and the error numbers that end the writer.
inline constexpr int exit_usage_error = 1;
inline constexpr int exit_out_of_sync = 2;
inline constexpr int exit_pipe_unavailable = 3;

// The largest maximum transfer size: a block must stay below 2 GiB.
inline constexpr std::uint32_t transfer_size_limit = (1U << 29) - 1;

// The program ends at once with this status: --help was given or the command
// line was refused.
struct exit_now {
    int status = 0;
};

// Parses the arguments (the program name first). Prints the option
// description to `out` for --help, and after "cannot parse command line:" for
// an unknown option, a value that is not a number or transfer sizes that
// cannot work (a maximum of 0 or over transfer_size_limit, a minimum above
// the maximum; these are also logged).
std::variant<cli_args, exit_now> parse_command_line(std::span<const char* const> arguments, std::ostream& out);

}  // namespace vq::diagnostics
