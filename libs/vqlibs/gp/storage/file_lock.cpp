#include "gp/storage/file_lock.hpp"

#include <sched.h>
#include <sys/file.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace VQ::GP::DETAIL {
namespace {

std::atomic<bool> s_lockCallBusy{false};

class LockCallGuard {
public:
    LockCallGuard()
    {
        while (s_lockCallBusy.exchange(true, std::memory_order_acquire))
            sched_yield();
    }
    ~LockCallGuard() { s_lockCallBusy.store(false, std::memory_order_release); }
    LockCallGuard(const LockCallGuard&) = delete;
    LockCallGuard& operator=(const LockCallGuard&) = delete;
};

bool runFlock(int fd, int operation)
{
    if (fd < 0) {
        std::fputs("filesystem: invalid file or descriptor\n", stderr);
        return false;
    }
    LockCallGuard guard;
    if (flock(fd, operation) == 0)
        return true;
    if (errno != EWOULDBLOCK || (operation & LOCK_NB) == 0)
        std::fprintf(stderr, "filesystem: %s\n", std::strerror(errno));
    return false;
}

}  // namespace

bool lockFile(int fd, bool wait)
{
    return runFlock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
}

bool unlockFile(int fd)
{
    return runFlock(fd, LOCK_UN);
}

}  // namespace VQ::GP::DETAIL
