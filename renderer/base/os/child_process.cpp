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

// Drops the oldest output beyond `limit` bytes.
void keep_newest(process_result& result, std::size_t limit)
{
    if (result.output.size() > limit) {
        const std::size_t dropped = result.output.size() - limit;
        result.output.erase(0, dropped);
        result.output_dropped += dropped;
    }
}

// Reads what the pipe holds now, keeping at most about twice `limit` bytes;
// false once it is closed.
bool read_available(int fd, process_result& result, std::size_t limit)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            result.output.append(buffer, static_cast<std::size_t>(n));
            if (result.output.size() > 2 * limit) {
                keep_newest(result, limit);
            }
        } else if (n == 0) {
            return false;
        } else if (errno == EINTR) {
            continue;
        } else {
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
    }
}

void close_if_open(int fd)
{
    if (fd >= 0) {
        ::close(fd);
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

// Waits until the child ends or the deadline passes, collecting its output
// (none when `output_fd` is -1).
void wait_for(pid_t pid, int output_fd, std::size_t output_limit, clock::time_point deadline,
              process_result& result)
{
    const int process_fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    bool output_open = output_fd >= 0;
    for (;;) {
        int status = 0;
        const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
        if (reaped == pid) {
            // Whatever it wrote before it ended; a program it started may
            // still hold the pipe, so nothing more is waited for.
            if (output_open) {
                read_available(output_fd, result, output_limit);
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
            output_open = read_available(output_fd, result, output_limit);
        }
    }
    if (process_fd >= 0) {
        ::close(process_fd);
    }
    keep_newest(result, output_limit);
}

}  // namespace

process_result run_child(const std::vector<std::string>& argv, std::chrono::milliseconds time_limit,
                         std::size_t output_limit)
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

    // Output that nobody reads goes to /dev/null rather than into memory.
    int pipe_fds[2]{-1, -1};
    if (output_limit > 0 && ::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        return result;
    }
    const auto deadline = clock::now() + time_limit;
    const pid_t pid = ::fork();
    if (pid < 0) {
        close_if_open(pipe_fds[0]);
        close_if_open(pipe_fds[1]);
        return result;
    }
    if (pid == 0) {
        // A group of its own, so that a timed-out child goes with what it started.
        ::setpgid(0, 0);
        const int output_fd = output_limit > 0 ? pipe_fds[1] : ::open("/dev/null", O_WRONLY | O_CREAT, 0660);
        if (output_fd < 0) {
            ::_exit(127);
        }
        ::dup2(output_fd, STDOUT_FILENO);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::setpgid(pid, pid);
    close_if_open(pipe_fds[1]);
    if (pipe_fds[0] >= 0) {
        ::fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
    }
    wait_for(pid, pipe_fds[0], output_limit, deadline, result);
    close_if_open(pipe_fds[0]);
    if (result.timed_out) {
        errno = ETIMEDOUT;
    }
    return result;
}

}  // namespace detail
}  // namespace vq::os
