/*
 * Implements the system-call interface in steps that a call passes through as far as they apply to
 * it: record it, look for a scripted failure, then use a handler or, without one, the real call or
 * a plain success. Recording comes before the failure check, so failed attempts of recorded calls
 * show up too. One mutex guards the records, the scripted failures and the two switches. It is
 * released before a handler or the real call runs, so a handler may call back into this object and
 * a blocking call does not hold up other threads.
 */
#include "base/os/testing/recording_system_calls.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace vq::os::testing {
namespace {

// Recorded arguments are strings, and building one from a null pointer is undefined, so null gets
// a text of its own.
std::string text(const char* value)
{
    return value != nullptr ? std::string(value) : std::string("(null)");
}

}  // namespace

recording_system_calls::recording_system_calls()
{
    detail::install_system_calls(this);
}

recording_system_calls::~recording_system_calls()
{
    // Takes this object out again, because sys() must not keep a pointer to it beyond its
    // lifetime.
    detail::install_system_calls(nullptr);
}

void recording_system_calls::fail(const std::string& name, int error, int times)
{
    std::lock_guard lock(mutex_);
    // There is one entry per name: a second fail() for the same call replaces the first, including
    // what was left of its count.
    failures_[name] = scripted_failure{error, times};
}

void recording_system_calls::allow_processes(bool allowed)
{
    std::lock_guard lock(mutex_);
    processes_allowed_ = allowed;
}

std::vector<recorded_call> recording_system_calls::calls() const
{
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the caller can read it while other threads go on
    // recording.
    return calls_;
}

std::vector<recorded_call> recording_system_calls::calls(std::string_view name) const
{
    std::lock_guard lock(mutex_);
    std::vector<recorded_call> selected;
    for (const auto& call : calls_) {
        if (call.name == name) {
            selected.push_back(call);
        }
    }
    return selected;
}

void recording_system_calls::reset()
{
    std::lock_guard lock(mutex_);
    calls_.clear();
    failures_.clear();
    keeping_records_ = true;
    on_ioctl = nullptr;
    on_open = nullptr;
    on_read = nullptr;
    on_write = nullptr;
    on_kill = nullptr;
    on_uname = nullptr;
    on_nanosleep = nullptr;
    on_run = nullptr;
}

bool recording_system_calls::processes_allowed() const
{
    std::lock_guard lock(mutex_);
    return processes_allowed_;
}

void recording_system_calls::keep_records(bool on)
{
    std::lock_guard lock(mutex_);
    keeping_records_ = on;
}

void recording_system_calls::record(std::string_view name, std::initializer_list<std::string> arguments)
{
    // Takes no lock itself: the overload it forwards to locks the mutex, which is not recursive.
    record(name, std::span(arguments.begin(), arguments.size()));
}

void recording_system_calls::record(std::string_view name, std::span<const std::string> arguments)
{
    std::lock_guard lock(mutex_);
    if (keeping_records_) {
        calls_.push_back(recorded_call{std::string(name), {arguments.begin(), arguments.end()}});
    }
}

bool recording_system_calls::scripted_to_fail(const std::string& name)
{
    std::lock_guard lock(mutex_);
    // After fail("mount", EBUSY, 1) the first mount finds remaining at 1, lowers it to 0 and
    // fails; the second finds 0 and goes on normally. A negative count is never lowered, so the
    // call keeps failing until the entry is replaced or reset() clears it.
    auto found = failures_.find(name);
    if (found == failures_.end() || found->second.remaining == 0) {
        return false;
    }
    if (found->second.remaining > 0) {
        --found->second.remaining;
    }
    errno = found->second.error;
    return true;
}

int recording_system_calls::open(const char* path, int flags, mode_t mode)
{
    record("open", {text(path)});
    if (scripted_to_fail("open")) {
        return -1;
    }
    // The path is passed on as given: nothing here moves it below the board root, so callers
    // resolve it with board_path() first.
    return on_open ? on_open(path, flags, mode) : real_system_calls().open(path, flags, mode);
}

int recording_system_calls::close(int fd)
{
    record("close", {std::to_string(fd)});
    return real_system_calls().close(fd);
}

ssize_t recording_system_calls::read(int fd, void* buffer, size_t size)
{
    if (scripted_to_fail("read")) {
        return -1;
    }
    return on_read ? on_read(fd, buffer, size) : real_system_calls().read(fd, buffer, size);
}

ssize_t recording_system_calls::write(int fd, const void* buffer, size_t size)
{
    record("write", {std::to_string(fd)});
    // A scripted failure returns before any byte reaches the file, though the attempt is already
    // recorded.
    if (scripted_to_fail("write")) {
        return -1;
    }
    return on_write ? on_write(fd, buffer, size) : real_system_calls().write(fd, buffer, size);
}

int recording_system_calls::fsync(int fd)
{
    record("fsync", {std::to_string(fd)});
    if (scripted_to_fail("fsync")) {
        return -1;
    }
    return real_system_calls().fsync(fd);
}

int recording_system_calls::rename(const char* from, const char* to)
{
    record("rename", {text(from), text(to)});
    if (scripted_to_fail("rename")) {
        return -1;
    }
    return real_system_calls().rename(from, to);
}

int recording_system_calls::ioctl(int fd, unsigned long request, void* argument)
{
    // The content behind the argument pointer is not recorded; a test that has to see or fill it
    // sets on_ioctl.
    record("ioctl", {std::to_string(fd), std::to_string(request)});
    if (scripted_to_fail("ioctl")) {
        return -1;
    }
    return on_ioctl ? on_ioctl(fd, request, argument) : real_system_calls().ioctl(fd, request, argument);
}

void* recording_system_calls::mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset)
{
    if (scripted_to_fail("mmap")) {
        // mmap reports failure with MAP_FAILED, not with a null pointer.
        return MAP_FAILED;
    }
    return real_system_calls().mmap(address, length, protection, flags, fd, offset);
}

int recording_system_calls::munmap(void* address, size_t length)
{
    return real_system_calls().munmap(address, length);
}

int recording_system_calls::eventfd(unsigned int initial_value, int flags)
{
    if (scripted_to_fail("eventfd")) {
        return -1;
    }
    return real_system_calls().eventfd(initial_value, flags);
}

int recording_system_calls::mount(const char* source, const char* target, const char* type,
                                  unsigned long flags, const void* /*data*/)
{
    // The kernel is never asked, and the data argument is neither used nor recorded.
    record("mount", {text(source), text(target), text(type), std::to_string(flags)});
    return scripted_to_fail("mount") ? -1 : 0;
}

int recording_system_calls::umount(const char* target)
{
    record("umount", {text(target)});
    return scripted_to_fail("umount") ? -1 : 0;
}

int recording_system_calls::swapon(const char* path, int flags)
{
    record("swapon", {text(path), std::to_string(flags)});
    return scripted_to_fail("swapon") ? -1 : 0;
}

int recording_system_calls::chown(const char* path, uid_t owner, gid_t group)
{
    record("chown", {text(path), std::to_string(owner), std::to_string(group)});
    return scripted_to_fail("chown") ? -1 : 0;
}

int recording_system_calls::clock_settime(clockid_t clock, const timespec* time)
{
    record("clock_settime", {std::to_string(clock), time != nullptr ? std::to_string(time->tv_sec) : "(null)"});
    return scripted_to_fail("clock_settime") ? -1 : 0;
}

int recording_system_calls::kill(pid_t pid, int signal)
{
    record("kill", {std::to_string(pid), std::to_string(signal)});
    if (scripted_to_fail("kill")) {
        return -1;
    }
    // Without a handler the signal is sent nowhere and the call reports success.
    return on_kill ? on_kill(pid, signal) : 0;
}

int recording_system_calls::uname(utsname* name)
{
    if (scripted_to_fail("uname")) {
        return -1;
    }
    return on_uname ? on_uname(name) : real_system_calls().uname(name);
}

int recording_system_calls::nanosleep(const timespec* duration, timespec* remaining)
{
    return on_nanosleep ? on_nanosleep(duration, remaining) : real_system_calls().nanosleep(duration, remaining);
}

int recording_system_calls::set_thread_scheduling(int policy, int priority)
{
    record("set_thread_scheduling", {std::to_string(policy), std::to_string(priority), std::to_string(::gettid())});
    return scripted_to_fail("set_thread_scheduling") ? -1 : 0;
}

int recording_system_calls::shell(const char* command, std::chrono::milliseconds time_limit)
{
    record("shell", {text(command)});
    // A scripted failure comes first, so its errno wins over the ENOEXEC of the process check.
    if (scripted_to_fail("shell")) {
        return -1;
    }
    if (!processes_allowed()) {
        errno = ENOEXEC;
        return -1;
    }
    return real_system_calls().shell(command, time_limit);
}

process_result recording_system_calls::run(const std::vector<std::string>& argv, std::chrono::milliseconds time_limit,
                                           std::size_t output_limit)
{
    record("run", argv);
    if (scripted_to_fail("run")) {
        return {};
    }
    // The handler is asked before the process check, so it also works while processes are not
    // allowed. It is not told output_limit.
    if (on_run) {
        return on_run(argv, time_limit);
    }
    if (!processes_allowed()) {
        errno = ENOEXEC;
        // The empty result has exit_code -1; errno tells why no program was started.
        return {};
    }
    return real_system_calls().run(argv, time_limit, output_limit);
}

}  // namespace vq::os::testing
