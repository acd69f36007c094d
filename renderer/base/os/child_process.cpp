#include "base/os/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sstream>

namespace vq::os {

std::string time_limit_text(const std::vector<std::string>& argv, std::chrono::milliseconds time_limit)
{
    std::ostringstream text;
    text << '`';
    for (std::size_t i = 0; i < argv.size(); ++i) {
        text << (i == 0 ? "" : " ") << argv[i];
    }
    text << "` did not finish within "
         << std::chrono::duration_cast<std::chrono::duration<double>>(time_limit).count() << " s";
    return text.str();
}

namespace detail {
namespace {

using clock = std::chrono::steady_clock;

// Without a process descriptor (kernels before 5.3) the wait looks again this often.
constexpr int poll_interval_ms = 10;

// Reads what the pipe holds now; false once it is closed.
bool read_available(int fd, std::string& output)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            return false;
        } else if (errno == EINTR) {
            continue;
        } else {
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
    }
}

void fill_result(int status, process_result& result)
{
    if (WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
}

// Waits until the child ends or the deadline passes, collecting its output.
void wait_for(pid_t pid, int output_fd, clock::time_point deadline, process_result& result)
{
    const int process_fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    bool output_open = true;
    for (;;) {
        int status = 0;
        const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
        if (reaped == pid) {
            // Whatever it wrote before it ended; a program it started may
            // still hold the pipe, so nothing more is waited for.
            if (output_open) {
                read_available(output_fd, result.output);
            }
            fill_result(status, result);
            break;
        }
        if (reaped < 0 && errno != EINTR) {
            break;
        }
        const auto now = clock::now();
        if (now >= deadline) {
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            result.timed_out = true;
            break;
        }
        pollfd watched[2]{};
        nfds_t count = 0;
        if (output_open) {
            watched[count++] = {output_fd, POLLIN, 0};
        }
        if (process_fd >= 0) {
            watched[count++] = {process_fd, POLLIN, 0};
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        const int timeout = static_cast<int>(process_fd >= 0 ? std::min<long long>(left, 60'000)
                                                             : std::min<long long>(left, poll_interval_ms));
        if (::poll(watched, count, timeout) > 0 && output_open && watched[0].revents != 0) {
            output_open = read_available(output_fd, result.output);
        }
    }
    if (process_fd >= 0) {
        ::close(process_fd);
    }
}

}  // namespace

process_result run_child(const std::vector<std::string>& argv, std::chrono::milliseconds time_limit)
{
    process_result result;
    if (argv.empty()) {
        errno = EINVAL;
        return result;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        return result;
    }
    const auto deadline = clock::now() + time_limit;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipe_fds[0]);
        ::close(pipe_fds[1]);
        return result;
    }
    if (pid == 0) {
        // A group of its own, so that a timed-out child goes with what it started.
        ::setpgid(0, 0);
        ::dup2(pipe_fds[1], STDOUT_FILENO);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::setpgid(pid, pid);
    ::close(pipe_fds[1]);
    ::fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
    wait_for(pid, pipe_fds[0], deadline, result);
    ::close(pipe_fds[0]);
    if (result.timed_out) {
        errno = ETIMEDOUT;
    }
    return result;
}

}  // namespace detail
}  // namespace vq::os
