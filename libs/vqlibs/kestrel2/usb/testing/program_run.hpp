#pragma once

#include "child_process.hpp"

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Runs a built program, as a user runs it, against the devices on this
// process's emulated bus.
namespace VQ::Kestrel2::Testing {

// The program's sleeps pass this many times faster, so that its waits of
// seconds for devices (which keep real time) take milliseconds.
inline constexpr int kProgramSleepDivisor = 20;

// `argv[0]` is the program's path. With `foreign`, for programs of others
// (dfu-util, lsusb): the sanitizer's runtime, preloaded into every child,
// does not look for their leaks. A program that only paces what a person
// watches may sleep shorter still.
GP::testing::ChildResult runOnBus(std::vector<std::string> const& argv, bool foreign = false,
                                  int sleepDivisor = kProgramSleepDivisor);

// `err` without the lines in which the USB layer's threads say they could
// not raise themselves to real-time priority, also where one landed inside a
// line of the main thread: a program run by an ordinary user writes them, one
// run by root does not. runOnBus and BackgroundProgram leave them out.
std::string withoutRealTimePriorityRefusals(std::string const& err);

// A program that runs until it is stopped (an event monitor), started like
// runOnBus; its output can be watched while it runs.
class BackgroundProgram {
public:
    explicit BackgroundProgram(std::vector<std::string> const& argv);
    // Stops the program when it still runs.
    ~BackgroundProgram();
    BackgroundProgram(BackgroundProgram const&) = delete;
    BackgroundProgram& operator=(BackgroundProgram const&) = delete;

    // Standard output so far.
    std::string output() const;
    // Polls the output until `done` accepts it; false after `timeout`.
    bool waitForOutput(std::function<bool(std::string const&)> const& done, std::chrono::milliseconds timeout) const;
    // Ends the program with SIGTERM (at once when it already ended) and
    // returns how it ended and what it wrote.
    GP::testing::ChildResult stop();

private:
    pid_t pid_ = -1;
    std::string outPath_;
    std::string errPath_;
    GP::testing::ChildResult result_;
};

}  // namespace VQ::Kestrel2::Testing
