/*
 * Runs journalctl and returns its output, and keeps the log level in step with a flag file.
 * readJournal sorts the outcomes of the run into output worth returning and failures to start,
 * which throw, then drops a line cut by the size limit. For the trace level, only the existence of
 * the flag file counts, never its content.
 */
#include "board/journal/journal.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/system_calls.hpp"

#include "base/util/error_text.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <filesystem>
#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;

// A journal is read in seconds; one that takes longer must not hold up its caller.
constexpr std::chrono::milliseconds journal_time_limit = 60s;
// The exit status of a child whose program could not be started.
constexpr int command_not_run = 127;

std::string trace_flag_file()
{
    return os::board_path("/vq/registry/log_level_trace");
}

}  // namespace

std::vector<char> readJournal(bool current_boot, bool user_journal)
{
    const std::vector<std::string> argv{"journalctl", current_boot ? "-b0" : "-b-1",
                                        user_journal ? "--user" : "--system"};
    const auto result = os::sys().run(argv, journal_time_limit, max_journal_size);
    // errno is saved before anything else runs, since later calls may overwrite it.
    const int run_error = errno;
    // The timeout is tested first, so a run that was stopped for it keeps its output whatever its
    // exit code. A child ended by a signal, or one that exits with a status such as 1, passes all
    // three tests, and its output is returned too.
    if (result.timed_out) {
        spdlog::error("readJournal: {}, its output so far is kept", os::time_limit_text(argv, journal_time_limit));
    } else if (result.exit_code == -1 && result.signal == 0) {
        throw std::runtime_error(fmt::format("journalctl cannot be run: {}", util::errno_text(run_error)));
    } else if (result.exit_code == command_not_run) {
        throw std::runtime_error("journalctl cannot be run: not found or not executable");
    }
    std::string_view kept = result.output;
    if (result.output_dropped > 0) {
        // The oldest line kept was cut; it goes too.
        const auto line_end = kept.find('\n');
        kept.remove_prefix(line_end == std::string_view::npos ? kept.size() : line_end + 1);
    }
    return std::vector<char>(kept.begin(), kept.end());
}

bool traceLogLevelRequested()
{
    std::error_code error;
    // With the error_code overload a path that cannot be examined gives false instead of an
    // exception.
    return std::filesystem::exists(trace_flag_file(), error);
}

void setLogLevelTrace()
{
    spdlog::set_level(spdlog::level::trace);
    // Append mode creates a missing file and leaves an existing one as it is; the temporary stream
    // closes it at once. The directory must already exist.
    std::ofstream(trace_flag_file(), std::ios::app);
}

void setLogLevelDefault()
{
    spdlog::set_level(spdlog::level::warn);
    std::error_code ignored;
    // A file that is already gone is no error, so the call can be repeated.
    std::filesystem::remove(trace_flag_file(), ignored);
}

}  // namespace vq::odr::renderer
