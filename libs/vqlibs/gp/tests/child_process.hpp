#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs code or programs in a child process and collects how it ended and
// what it wrote, for behaviour that ends the process or happens before main.
namespace VQ::GP::testing {

struct ChildResult {
    int exitCode = -1;   // -1 when the child did not exit normally
    int signal = 0;      // the signal that ended it, 0 for a normal exit
    std::string out;     // standard output
    std::string err;     // standard error
};

// Runs `body` in a forked child; a body that returns exits with status 0.
// The child of a process with other threads must not allocate: a thread the
// fork left behind may hold the allocator's lock. Make what the body needs
// before, as with execArguments.
ChildResult runInChild(const std::function<void()>& body);

// The null-terminated pointers execve takes, into `words`.
std::vector<char*> execArguments(const std::vector<std::string>& words);

// Runs a program with exactly the given environment ("NAME=value" entries).
ChildResult runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment);

}  // namespace VQ::GP::testing
