#pragma once

#include "macos/macos_platform.hpp"

#include "kestrel2/logging.hpp"

#include <optional>

// The updater writes no trace streams of its own: a trace whose report level
// has no destination goes to the system log when it is an error or a fault.
namespace VQ::Kestrel2::MacOS {

// Faults as critical, errors as error messages; other levels are dropped.
std::optional<SystemLogPriority> systemLogPriority(Logging::Level level);

// Routes the library's traces that have no destination stream to the
// platform's system log. Call once at start, before other threads trace.
void routeUnsentTracesToSystemLog(MacPlatform& platform);

}  // namespace VQ::Kestrel2::MacOS
