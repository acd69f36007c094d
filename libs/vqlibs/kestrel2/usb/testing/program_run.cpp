/*
 * Starts programs with an environment that shortens their sleeps, and collects how they end and
 * what they write. runOnBus hands the work to runProgram and returns its result; BackgroundProgram
 * forks by itself and sends the output to two temporary files, which can be read while the program
 * runs. Its stop() ends and reaps the child, then stores the result for later calls. Both ways
 * filter standard error alike.
 */
#include "kestrel2/usb/testing/program_run.hpp"
#include "vqcore/testing/eventually.hpp"

#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef VQ_SCALED_SLEEP_LIBRARY
#error "VQ_SCALED_SLEEP_LIBRARY (the path of the sleep-shortening library) must be set by the build"
#endif

extern char** environ;

namespace VQ::Kestrel2::Testing {

namespace {

std::vector<std::string> busEnvironment(bool foreign, int sleepDivisor)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        std::string entry = *variable;
        // Extends an existing list, so that libraries already preloaded stay first:
        // "LD_PRELOAD=a.so" becomes "LD_PRELOAD=a.so:" and the sleep library's path. Without that
        // variable nothing is preloaded.
        if (entry.rfind("LD_PRELOAD=", 0) == 0)
            entry += std::string(":") + VQ_SCALED_SLEEP_LIBRARY;
        environment.push_back(entry);
    }
    environment.push_back("VQ_SLEEP_DIVISOR=" + std::to_string(sleepDivisor));
    if (foreign)
        environment.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    return environment;
}

std::string temporaryFile()
{
    // mkstemp replaces the six X in place, so this must be a writable array.
    char name[] = "/tmp/vq-background-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0)
        ::close(fd);
    return name;
}

std::string contents(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string withoutRealTimePriorityRefusals(std::string const& err)
{
    static const std::string refusals[] = {
        "USBDevice: Could not set priority of Kestrel libUSB IO thread: Operation not permitted\n",
        "HID Report Executor: could not set real-time priority: Operation not permitted\n",
    };
    // A thread's refusal may land inside a line that the program's main
    // thread is still writing.
    std::string kept = err;
    // Searches on from the place of the erasure, which finds refusals that follow directly.
    // "Devi", a refusal and "ce 1" join to "Device 1".
    for (std::string const& refusal : refusals)
        for (std::size_t at = kept.find(refusal); at != std::string::npos; at = kept.find(refusal, at))
            kept.erase(at, refusal.size());
    return kept;
}

GP::testing::ChildResult runOnBus(std::vector<std::string> const& argv, bool foreign, int sleepDivisor)
{
    auto result = GP::testing::runProgram(argv, busEnvironment(foreign, sleepDivisor));
    result.err = withoutRealTimePriorityRefusals(result.err);
    return result;
}

BackgroundProgram::BackgroundProgram(std::vector<std::string> const& argv)
    : outPath_(temporaryFile()), errPath_(temporaryFile())
{
    // The child only calls into the kernel: a thread the fork left behind
    // may hold the allocator's lock, or the lock of the bus's preloaded calls.
    const std::vector<std::string> environment = busEnvironment(false, kProgramSleepDivisor);
    const auto arguments = GP::testing::execArguments(argv);
    const auto variables = GP::testing::execArguments(environment);
    // dup2 clears the close-on-exec flag on its copies, so the program keeps standard output and
    // error, while these descriptors close at the exec.
    const int out = ::open(outPath_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    const int err = ::open(errPath_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    // Empties the stdio buffers, so that the child inherits no unwritten text.
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execve(arguments[0], arguments.data(), variables.data());
        // Reached only when execve fails. _exit skips the exit handlers and destructors that
        // belong to the parent.
        _exit(127);
    }
    ::close(out);
    ::close(err);
}

BackgroundProgram::~BackgroundProgram()
{
    // Must come before the removal, as it reads both files.
    stop();
    std::remove(outPath_.c_str());
    std::remove(errPath_.c_str());
}

std::string BackgroundProgram::output() const
{
    return contents(outPath_);
}

bool BackgroundProgram::waitForOutput(std::function<bool(std::string const&)> const& done,
                                      std::chrono::milliseconds timeout) const
{
    return vq::testing::eventually([&] { return done(output()); }, timeout);
}

GP::testing::ChildResult BackgroundProgram::stop()
{
    // Lets stop() be called again: pid_ is then -1, which kill would take as every process it may
    // signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        if (waitpid(pid_, &status, 0) == pid_) {
            // A program that exits with 3 gives exitCode 3 and signal 0; one that SIGTERM kills
            // gives exitCode -1 and that signal's number.
            result_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            result_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        }
        pid_ = -1;
        // Read after the wait, when the program can write no more.
        result_.out = contents(outPath_);
        result_.err = withoutRealTimePriorityRefusals(contents(errPath_));
    }
    return result_;
}

}  // namespace VQ::Kestrel2::Testing
