#pragma once

#include "base/os/system_calls.hpp"

#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The stand-in side of the system-call seam. While an object of this class
// lives it is the process-wide vq::os::sys().
//
// - open, close, read, write, fsync, rename, ioctl, mmap, munmap, eventfd,
//   uname and nanosleep go to the kernel (board files are ordinary files below
//   the board root); open, close, write, fsync, rename and ioctl are recorded
//   as well, close, write and fsync with their file descriptor;
// - mount, umount, swapon, chown, clock_settime, kill and set_thread_scheduling
//   only record and succeed (set_thread_scheduling records policy, priority
//   and the calling thread's id);
// - shell and run record, then start the command for real (with its time
//   limit), but only once the fake board programs stand first on PATH and at
//   their absolute paths below the board root (allow_processes); otherwise
//   they fail with ENOEXEC, so no test can reach the machine's real programs.
//
// Any call can be scripted to fail with an errno, and a test can replace the
// behaviour of one call with a handler of its own. A long run (the stand-in
// program, a benchmark) turns the records off, as they would keep every
// write it makes.
namespace vq::os::testing {

struct recorded_call {
    std::string name;                    // "mount", "swapon", "run", ...
    std::vector<std::string> arguments;  // the call's arguments as text

    bool operator==(const recorded_call&) const = default;
};

class recording_system_calls final : public system_calls {
public:
    recording_system_calls();
    ~recording_system_calls() override;
    recording_system_calls(const recording_system_calls&) = delete;
    recording_system_calls& operator=(const recording_system_calls&) = delete;

    // The next `times` calls of `name` fail with `error` (times < 0: every call).
    void fail(const std::string& name, int error, int times = 1);
    // Lets shell and run start processes (the harness calls this once the
    // fake programs are first on PATH).
    void allow_processes(bool allowed);
    // While off, no call is recorded (on at first); scripted failures and
    // handlers still apply.
    void keep_records(bool on);

    // Handlers that replace a call's default behaviour.
    std::function<int(int fd, unsigned long request, void* argument)> on_ioctl;
    std::function<int(const char* path, int flags, mode_t mode)> on_open;
    std::function<ssize_t(int fd, void* buffer, size_t size)> on_read;
    std::function<ssize_t(int fd, const void* buffer, size_t size)> on_write;
    std::function<int(pid_t pid, int signal)> on_kill;
    std::function<int(utsname* name)> on_uname;
    // Replaces sleeping, so that code with long back-offs tests quickly.
    std::function<int(const timespec* duration, timespec* remaining)> on_nanosleep;
    // Replaces starting a program (after it was recorded).
    std::function<process_result(const std::vector<std::string>& argv, std::chrono::milliseconds time_limit)> on_run;

    // Every recorded call in order, or those named `name`.
    std::vector<recorded_call> calls() const;
    std::vector<recorded_call> calls(std::string_view name) const;
    // Forgets the recorded calls, scripted failures and handlers; records
    // are kept again.
    void reset();

    int open(const char* path, int flags, mode_t mode) override;
    int close(int fd) override;
    ssize_t read(int fd, void* buffer, size_t size) override;
    ssize_t write(int fd, const void* buffer, size_t size) override;
    int fsync(int fd) override;
    int rename(const char* from, const char* to) override;
    int ioctl(int fd, unsigned long request, void* argument) override;
    void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) override;
    int munmap(void* address, size_t length) override;
    int eventfd(unsigned int initial_value, int flags) override;
    int mount(const char* source, const char* target, const char* type, unsigned long flags,
              const void* data) override;
    int umount(const char* target) override;
    int swapon(const char* path, int flags) override;
    int chown(const char* path, uid_t owner, gid_t group) override;
    int clock_settime(clockid_t clock, const timespec* time) override;
    int kill(pid_t pid, int signal) override;
    int uname(utsname* name) override;
    int nanosleep(const timespec* duration, timespec* remaining) override;
    int set_thread_scheduling(int policy, int priority) override;
    int shell(const char* command, std::chrono::milliseconds time_limit) override;
    using system_calls::run;
    process_result run(const std::vector<std::string>& argv, std::chrono::milliseconds time_limit,
                       std::size_t output_limit) override;

private:
    struct scripted_failure {
        int error = 0;
        int remaining = 0;
    };

    void record(std::string_view name, std::initializer_list<std::string> arguments);
    void record(std::string_view name, std::span<const std::string> arguments);
    // True (with errno set) when the call `name` is scripted to fail now.
    bool scripted_to_fail(const std::string& name);
    bool processes_allowed() const;

    mutable std::mutex mutex_;
    std::vector<recorded_call> calls_;
    std::map<std::string, scripted_failure> failures_;
    bool processes_allowed_ = false;
    bool keeping_records_ = true;
};

}  // namespace vq::os::testing
