#pragma once

#include <vector>

// The journal as the agent asks for it, and the flag file that keeps the
// trace log level across restarts ("/vq/registry/log_level_trace").
namespace vq::odr::renderer {

// journalctl's standard output, unchanged: the current boot ("-b0") or the
// one before ("-b-1"), the user ("--user") or the system ("--system") journal.
// Empty when journalctl cannot be run.
std::vector<char> readJournal(bool current_boot, bool user_journal);
std::vector<char> readApplicationLog();
std::vector<char> readSystemLog();

// True when the flag file exists.
bool traceLogLevelRequested();
// Every logger (and every later one) to trace; creates the flag file.
void setLogLevelTrace();
// Every logger (and every later one) to warning; removes the flag file.
void setLogLevelDefault();

}  // namespace vq::odr::renderer
