#pragma once

#include <cstddef>
#include <vector>

// The journal as the agent asks for it, and the flag file that keeps the
// trace log level across restarts ("/vq/registry/log_level_trace").
namespace vq::odr::renderer {

// The most of journalctl's output that is kept: its newest bytes, read so.
inline constexpr std::size_t max_journal_size = 2 * 1024 * 1024;

// journalctl's standard output, unchanged: the current boot ("-b0") or the
// one before ("-b-1"), the user ("--user") or the system ("--system") journal.
// A longer output keeps its newest whole lines within max_journal_size.
// Throws std::runtime_error when journalctl cannot be run.
std::vector<char> readJournal(bool current_boot, bool user_journal);

// True when the flag file exists.
bool traceLogLevelRequested();
// Every logger (and every later one) to trace; creates the flag file.
void setLogLevelTrace();
// Every logger (and every later one) to warning; removes the flag file.
void setLogLevelDefault();

}  // namespace vq::odr::renderer
