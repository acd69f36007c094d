/*
 * Connects the process's fatal signals to the minidump writer. The constructor prepares all memory
 * in one heap block, publishes it through an atomic pointer and then installs the signal actions;
 * the signal handler reads that block, dumps once and hands the signal on. The destructor undoes
 * these steps and frees the block.
 */
#include "app/crash/exception_handler.hpp"

#include "app/crash/minidump_writer.hpp"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace vq::crash {
namespace {

constexpr std::array<int, 6> fatal_signals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};
// The dump path adds a slash, 40 characters of file name and a terminator: 4000 + 42 = 4042, which
// fits the writer's 4096-byte buffer.
constexpr std::size_t max_folder_length = 4000;
constexpr std::size_t alternate_stack_size = 64 * 1024;

// What the signal handler needs, prepared at installation: it may not allocate.
struct installed_handler {
    std::array<char, max_folder_length + 1> folder{};
    // Entry i belongs to fatal_signals[i].
    std::array<struct sigaction, fatal_signals.size()> previous{};
    std::unique_ptr<char[]> alternate_stack;
    stack_t previous_stack{};
};

std::atomic<installed_handler*> current{nullptr};
std::atomic<bool> dumping{false};

void restore_previous_handlers(const installed_handler& handler)
{
    for (std::size_t i = 0; i < fatal_signals.size(); ++i) {
        ::sigaction(fatal_signals[i], &handler.previous[i], nullptr);
    }
}

void on_fatal_signal(int signal, siginfo_t* info, void* context)
{
    installed_handler* handler = current.load();
    if (handler == nullptr) {
        return;
    }
    // A second fatal signal while dumping (another thread, or the dump
    // itself) goes straight to the previous handlers.
    if (!dumping.exchange(true)) {
        write_minidump(handler->folder.data(), signal, *info, *static_cast<const ucontext_t*>(context));
    }
    // Must come before the signal is raised again. The signal stays blocked until this function
    // returns, and then meets the previous action instead of this one.
    restore_previous_handlers(*handler);
    // A fault repeats when the handler returns; a sent signal must be sent again.
    if (info->si_code <= 0 || signal == SIGABRT) {
        ::syscall(SYS_tgkill, ::getpid(), ::syscall(SYS_gettid), signal);
    }
}

}  // namespace

exception_handler::exception_handler(const std::string& folder)
{
    if (folder.size() > max_folder_length) {
        throw std::length_error("exception_handler: crash folder path too long");
    }
    auto handler = std::make_unique<installed_handler>();
    std::string trimmed = folder;
    // Stops at one character, so the root folder "/" survives.
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    std::memcpy(handler->folder.data(), trimmed.c_str(), trimmed.size() + 1);
    handler->alternate_stack = std::make_unique<char[]>(alternate_stack_size);

    // Claims the single slot before any signal state changes; if it is taken, the throw leaves the
    // installed handler untouched and the unique_ptr frees the new block.
    installed_handler* expected = nullptr;
    if (!current.compare_exchange_strong(expected, handler.get())) {
        throw std::logic_error("exception_handler: a crash handler is already installed");
    }
    const stack_t stack{handler->alternate_stack.get(), 0, alternate_stack_size};
    ::sigaltstack(&stack, &handler->previous_stack);

    struct sigaction action {};
    action.sa_sigaction = on_fatal_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : fatal_signals) {
        sigaddset(&action.sa_mask, signal);
    }
    for (std::size_t i = 0; i < fatal_signals.size(); ++i) {
        ::sigaction(fatal_signals[i], &action, &handler->previous[i]);
    }
    dumping = false;
    // The block now belongs to the global pointer until the destructor takes it back.
    handler.release();
}

exception_handler::~exception_handler()
{
    std::unique_ptr<installed_handler> handler(current.load());
    restore_previous_handlers(*handler);
    stack_t ours{};
    ::sigaltstack(nullptr, &ours);
    // An alternate stack is set per thread, so it is put back just where ours is still the active
    // one.
    if (ours.ss_sp == handler->alternate_stack.get()) {
        ::sigaltstack(&handler->previous_stack, nullptr);
    }
    current = nullptr;
}

}  // namespace vq::crash
