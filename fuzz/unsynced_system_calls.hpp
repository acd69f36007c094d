/*
 * Passes system calls through to the real implementation one for one, with a single override that
 * does no work. Each forwarding method reaches its target through one private accessor and returns
 * the result as it came, so failures still show up in the caller. An inline function installs one
 * instance for the process, and calls made before it runs are not affected.
 */
#pragma once

#include "base/os/system_calls.hpp"

// The real system calls, except that fsync returns at once: the files of a
// fuzz run live in its own board root, and a flush to the storage device per
// input costs more than the code under test.
namespace vq::fuzz {

class unsynced_system_calls final : public os::system_calls {
public:
    int open(const char* path, int flags, mode_t mode) override { return real().open(path, flags, mode); }
    int close(int fd) override { return real().close(fd); }
    ssize_t read(int fd, void* buffer, size_t size) override { return real().read(fd, buffer, size); }
    ssize_t write(int fd, const void* buffer, size_t size) override { return real().write(fd, buffer, size); }
    // Reports success without looking at the descriptor: fsync(-1) gives 0 here, where the real
    // call fails with EBADF. Written data is still visible to later reads, because write is
    // forwarded; only the wait for storage is dropped.
    int fsync(int) override { return 0; }
    int rename(const char* from, const char* to) override { return real().rename(from, to); }
    int ioctl(int fd, unsigned long request, void* argument) override { return real().ioctl(fd, request, argument); }
    void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) override
    {
        return real().mmap(address, length, protection, flags, fd, offset);
    }
    int munmap(void* address, size_t length) override { return real().munmap(address, length); }
    int eventfd(unsigned int initial_value, int flags) override { return real().eventfd(initial_value, flags); }
    int mount(const char* source, const char* target, const char* type, unsigned long flags,
              const void* data) override
    {
        return real().mount(source, target, type, flags, data);
    }
    int umount(const char* target) override { return real().umount(target); }
    int swapon(const char* path, int flags) override { return real().swapon(path, flags); }
    int chown(const char* path, uid_t owner, gid_t group) override { return real().chown(path, owner, group); }
    int clock_settime(clockid_t clock, const timespec* time) override { return real().clock_settime(clock, time); }
    int kill(pid_t pid, int signal) override { return real().kill(pid, signal); }
    int uname(utsname* name) override { return real().uname(name); }
    int nanosleep(const timespec* duration, timespec* remaining) override
    {
        return real().nanosleep(duration, remaining);
    }
    int set_thread_scheduling(int policy, int priority) override
    {
        return real().set_thread_scheduling(policy, priority);
    }
    int shell(const char* command, std::chrono::milliseconds time_limit) override
    {
        return real().shell(command, time_limit);
    }
    using os::system_calls::run;
    // Declaring this overload hides the base's others of the same name, so the using-declaration
    // above is needed to keep them callable through this class.
    os::process_result run(const std::vector<std::string>& argv, std::chrono::milliseconds time_limit,
                           std::size_t output_limit) override
    {
        return real().run(argv, time_limit, output_limit);
    }

private:
    // Asks for the real object, not the installed one: once this class is installed, forwarding to
    // that would call back into itself without end.
    static os::system_calls& real() { return os::real_system_calls(); }
};

// For LLVMFuzzerInitialize: the calls of the whole run skip fsync.
inline void skip_fsync()
{
    // Static because its address is handed over below and must stay valid after this function
    // returns; a second call installs the same object again.
    static unsynced_system_calls calls;
    os::detail::install_system_calls(&calls);
}

}  // namespace vq::fuzz
