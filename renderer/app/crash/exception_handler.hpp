#pragma once

#include <string>

// The renderer's crash handler. While it lives, a fatal signal (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP) writes one minidump file into the
// crash folder, on an alternate signal stack of the thread that installed it
// (so that a stack overflow there still dumps); then the previous handlers
// take the signal as if the handler had never been there. One handler at a
// time per process.
namespace vq::crash {

class exception_handler {
public:
    // Installs the handlers; throws std::logic_error when another handler is
    // installed and std::length_error for a folder path over 4000 characters.
    explicit exception_handler(const std::string& folder);
    // Restores the previous handlers and alternate stack.
    ~exception_handler();

    exception_handler(const exception_handler&) = delete;
    exception_handler& operator=(const exception_handler&) = delete;
};

}  // namespace vq::crash
