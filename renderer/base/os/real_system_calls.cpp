/*
 * Implements system_calls by forwarding to the kernel and the C library, and holds the
 * process-wide choice of implementation. sys() returns the installed object, or the kernel one
 * when none is installed. Child processes go through detail::run_child, whose result shell() turns
 * into a wait status and run() returns as it is.
 */
#include "base/os/system_calls.hpp"

#include "base/os/child_process.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/swap.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace vq::os {
namespace {

class kernel_system_calls final : public system_calls {
public:
    int open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
    int close(int fd) override { return ::close(fd); }
    ssize_t read(int fd, void* buffer, size_t size) override { return ::read(fd, buffer, size); }
    ssize_t write(int fd, const void* buffer, size_t size) override { return ::write(fd, buffer, size); }
    int fsync(int fd) override { return ::fsync(fd); }
    int rename(const char* from, const char* to) override { return std::rename(from, to); }
    int ioctl(int fd, unsigned long request, void* argument) override { return ::ioctl(fd, request, argument); }
    void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) override
    {
        return ::mmap(address, length, protection, flags, fd, offset);
    }
    int munmap(void* address, size_t length) override { return ::munmap(address, length); }
    int eventfd(unsigned int initial_value, int flags) override { return ::eventfd(initial_value, flags); }

    int mount(const char* source, const char* target, const char* type, unsigned long flags,
              const void* data) override
    {
        return ::mount(source, target, type, flags, data);
    }
    int umount(const char* target) override { return ::umount(target); }
    int swapon(const char* path, int flags) override { return ::swapon(path, flags); }
    int chown(const char* path, uid_t owner, gid_t group) override { return ::chown(path, owner, group); }
    int clock_settime(clockid_t clock, const timespec* time) override { return ::clock_settime(clock, time); }
    int kill(pid_t pid, int signal) override { return ::kill(pid, signal); }
    int uname(utsname* name) override { return ::uname(name); }
    int nanosleep(const timespec* duration, timespec* remaining) override
    {
        return ::nanosleep(duration, remaining);
    }

    int set_thread_scheduling(int policy, int priority) override
    {
        sched_param parameters{};
        parameters.sched_priority = priority;
        // pthread functions return the error number instead of setting errno, so it is moved there
        // to match the other calls.
        const int error = ::pthread_setschedparam(::pthread_self(), policy, &parameters);
        if (error != 0) {
            errno = error;
            return -1;
        }
        return 0;
    }

    // The output limit of 0 sends standard output to /dev/null. An exit code of 3 comes back as
    // 768, and a child ended by signal 9 as 9.
    int shell(const char* command, std::chrono::milliseconds time_limit) override
    {
        const process_result result = detail::run_child({"/bin/sh", "-c", command}, time_limit, 0);
        // Tested first, because a timed-out result also has exit code -1 and signal 0 and would
        // match the next check.
        if (result.timed_out) {
            errno = ETIMEDOUT;
            return -1;
        }
        // Neither an exit code nor a signal was recorded, for instance because the pipe or the
        // fork failed.
        if (result.exit_code < 0 && result.signal == 0) {
            return -1;
        }
        // The wait status, as system(3) returns it.
        return result.signal != 0 ? result.signal : result.exit_code << 8;
    }

    using system_calls::run;
    process_result run(const std::vector<std::string>& argv, std::chrono::milliseconds time_limit,
                       std::size_t output_limit) override
    {
        return detail::run_child(argv, time_limit, output_limit);
    }
};

// A function-local static is initialised on first use, so sys() also works from the initialisers
// of other static objects.
std::atomic<system_calls*>& installed()
{
    static std::atomic<system_calls*> calls{nullptr};
    return calls;
}

}  // namespace

system_calls& real_system_calls()
{
    static kernel_system_calls calls;
    return calls;
}

// The pointer is read anew on each call, so a reference kept by a caller does not follow a later
// install. The acquire load pairs with the release store in install_system_calls: a thread that
// sees the new pointer also sees the object behind it fully built.
system_calls& sys()
{
    system_calls* calls = installed().load(std::memory_order_acquire);
    return calls != nullptr ? *calls : real_system_calls();
}

// Takes no ownership: the installed object must live until it has been replaced and no thread
// still uses it.
void detail::install_system_calls(system_calls* calls)
{
    installed().store(calls, std::memory_order_release);
}

}  // namespace vq::os
