/*
 * Forks a child whose standard output and error go to two temporary files, waits for it, and
 * returns its exit code or signal with the files' text. runInChild and runProgram share run() and
 * differ in what the child executes.
 */
#include "child_process.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace VQ::GP::testing {
namespace {

// A file, unlike a pipe, cannot fill up and block the child while the parent is still waiting for
// it.
class CapturedFile {
public:
    CapturedFile()
    {
        char name[] = "/tmp/vq-gp-child-XXXXXX";
        m_fd = mkstemp(name);
        m_path = name;
    }
    ~CapturedFile()
    {
        ::close(m_fd);
        std::remove(m_path.c_str());
    }
    CapturedFile(const CapturedFile&) = delete;
    CapturedFile& operator=(const CapturedFile&) = delete;

    int fd() const { return m_fd; }
    std::string contents() const
    {
        // Opening by path gives a fresh offset, so reading starts at the first byte wherever the
        // child's writes ended.
        std::ifstream in(m_path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    int m_fd = -1;
    std::string m_path;
};

ChildResult run(const std::function<void()>& inChild)
{
    CapturedFile out;
    CapturedFile err;
    // Output still buffered at the fork would be copied into the child and turn up in its captured
    // text.
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out.fd(), STDOUT_FILENO);
        dup2(err.fd(), STDERR_FILENO);
        inChild();
        std::cout.flush();
        std::fflush(nullptr);
        // _exit runs no destructors, so the parent's temporary files stay; it flushes nothing
        // either, hence the flushes above.
        _exit(0);
    }
    ChildResult result;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return result;
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.out = out.contents();
    result.err = err.contents();
    return result;
}

}  // namespace

ChildResult runInChild(const std::function<void()>& body)
{
    return run(body);
}

std::vector<char*> execArguments(const std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (const auto& word : words)
        pointers.push_back(const_cast<char*>(word.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

ChildResult runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    // Both arrays are built before the fork, so the child allocates nothing ahead of execve.
    const auto arguments = execArguments(argv);
    const auto variables = execArguments(environment);
    return run([&] {
        execve(arguments[0], arguments.data(), variables.data());
        // Reached only when execve failed; 127 is the shell's code for a command not found.
        _exit(127);
    });
}

}  // namespace VQ::GP::testing
