#include "board/journal/journal.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/system_calls.hpp"

#include <spdlog/spdlog.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;

// A journal is read in seconds; one that takes longer must not hold up its caller.
constexpr std::chrono::milliseconds journal_time_limit = 60s;

std::string trace_flag_file()
{
    return os::board_path("/vq/registry/log_level_trace");
}

}  // namespace

std::vector<char> readJournal(bool current_boot, bool user_journal)
{
    const std::vector<std::string> argv{"journalctl", current_boot ? "-b0" : "-b-1",
                                        user_journal ? "--user" : "--system"};
    const auto result = os::sys().run(argv, journal_time_limit);
    if (result.timed_out) {
        spdlog::error("readJournal: {}, its output so far is kept", os::time_limit_text(argv, journal_time_limit));
    }
    return std::vector<char>(result.output.begin(), result.output.end());
}

std::vector<char> readApplicationLog()
{
    return readJournal(true, true);
}

std::vector<char> readSystemLog()
{
    return readJournal(true, false);
}

bool traceLogLevelRequested()
{
    std::error_code error;
    return std::filesystem::exists(trace_flag_file(), error);
}

void setLogLevelTrace()
{
    spdlog::set_level(spdlog::level::trace);
    std::ofstream(trace_flag_file(), std::ios::app);
}

void setLogLevelDefault()
{
    spdlog::set_level(spdlog::level::warn);
    std::error_code ignored;
    std::filesystem::remove(trace_flag_file(), ignored);
}

}  // namespace vq::odr::renderer
