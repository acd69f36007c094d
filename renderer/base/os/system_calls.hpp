#pragma once

#include <sys/types.h>
#include <sys/utsname.h>

#include <chrono>
#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

// The renderer's one way into the kernel for everything that changes the
// machine or talks to board devices. Production code calls vq::os::sys();
// the real side forwards to the kernel, the stand-in side (testing/) records
// each call and answers from a script, so that no test ever mounts, swaps,
// reboots, sets the clock or opens a board device of the machine it runs on.
//
// Every function follows the kernel's convention: a negative result (or -1)
// reports failure with the reason in errno; callers log strerror(errno).
// All functions may be called from any thread.
namespace vq::os {

// What a finished child process reported.
struct process_result {
    int exit_code = -1;      // the child's exit status; -1 when it did not exit by itself
    int signal = 0;          // the signal that ended it, or 0
    bool timed_out = false;  // it outlived its time limit and was killed
    std::string output;      // what was kept of the child's standard output: its newest bytes
    std::size_t output_dropped = 0;  // how many bytes before those were not kept
};

// "`<argv joined by blanks>` did not finish within <n> s": the text of a
// child that outlived its time limit, for log lines and errors.
std::string time_limit_text(const std::vector<std::string>& argv, std::chrono::milliseconds time_limit);

class system_calls {
public:
    virtual ~system_calls() = default;

    virtual int open(const char* path, int flags, mode_t mode = 0) = 0;
    virtual int close(int fd) = 0;
    virtual ssize_t read(int fd, void* buffer, size_t size) = 0;
    virtual ssize_t write(int fd, const void* buffer, size_t size) = 0;
    // Flushes the file's (or folder's) data and metadata to the storage device.
    virtual int fsync(int fd) = 0;
    virtual int rename(const char* from, const char* to) = 0;
    virtual int ioctl(int fd, unsigned long request, void* argument) = 0;
    // Maps a file or device; MAP_FAILED (with errno) on failure.
    virtual void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) = 0;
    virtual int munmap(void* address, size_t length) = 0;
    virtual int eventfd(unsigned int initial_value, int flags) = 0;

    virtual int mount(const char* source, const char* target, const char* type,
                      unsigned long flags, const void* data) = 0;
    virtual int umount(const char* target) = 0;
    virtual int swapon(const char* path, int flags) = 0;
    virtual int chown(const char* path, uid_t owner, gid_t group) = 0;
    virtual int clock_settime(clockid_t clock, const timespec* time) = 0;
    virtual int kill(pid_t pid, int signal) = 0;
    virtual int uname(utsname* name) = 0;
    virtual int nanosleep(const timespec* duration, timespec* remaining) = 0;
    // Sets the scheduling policy and priority of the calling thread (as
    // pthread_setschedparam on pthread_self() does).
    virtual int set_thread_scheduling(int policy, int priority) = 0;

    // Runs a command line through /bin/sh and returns the raw wait status
    // as system(3) does (-1 when no shell could be started, and -1 with
    // ETIMEDOUT when it outlived `time_limit`).
    virtual int shell(const char* command, std::chrono::milliseconds time_limit) = 0;
    // Starts argv[0] (looked up on PATH unless it holds a '/') with the given
    // arguments, waits for it and returns its exit code. Its standard output
    // goes to /dev/null; standard error is the renderer's own. A child that
    // outlives `time_limit` is killed, with whatever it started.
    process_result run(const std::vector<std::string>& argv, std::chrono::milliseconds time_limit)
    {
        return run(argv, time_limit, 0);
    }
    // The same, keeping the newest `output_limit` bytes of its standard output
    // while it is read (none, and /dev/null, when `output_limit` is 0).
    virtual process_result run(const std::vector<std::string>& argv, std::chrono::milliseconds time_limit,
                               std::size_t output_limit) = 0;
};

// The process-wide system-call interface: the real one unless a test has
// installed the stand-in (testing/recording_system_calls.hpp).
system_calls& sys();

// The real side, for code that must reach the kernel even under test
// (the stand-in forwards harmless calls to it).
system_calls& real_system_calls();

namespace detail {
// Installs another implementation; nullptr restores the real one. Only the
// stand-in side calls this.
void install_system_calls(system_calls* calls);
}  // namespace detail

}  // namespace vq::os
