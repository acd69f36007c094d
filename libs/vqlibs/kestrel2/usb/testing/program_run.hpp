#pragma once

#include "child_process.hpp"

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
// does not look for their leaks. The note that the general-purpose library's
// start-up writes on this processor is taken out of standard error.
GP::testing::ChildResult runOnBus(std::vector<std::string> const& argv, bool foreign = false);

}  // namespace VQ::Kestrel2::Testing
