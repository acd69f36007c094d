#pragma once

#include <signal.h>
#include <ucontext.h>

// Writes the minidump of a crash from inside a signal handler, so it uses only
// async-signal-safe calls and allocates nothing: the header, a system
// information stream, an exception stream with the signal, and a thread list
// with the crashing thread, its registers and up to 32 KiB of its stack.
namespace vq::crash {

// Writes "<folder>/<random uuid>.dmp"; false when the file cannot be written.
// `folder` is a path without a trailing slash.
bool write_minidump(const char* folder, int signal, const siginfo_t& info, const ucontext_t& context);

}  // namespace vq::crash
