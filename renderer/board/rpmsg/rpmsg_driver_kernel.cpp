/*
 * Passes driver calls on to the OS seam unchanged and holds the process-wide choice of driver. The
 * choice is one atomic pointer, null for the kernel, and rpmsg_devices reads it anew on each call,
 * so an installed driver takes effect from the next call.
 */
#include "board/rpmsg/rpmsg_driver.hpp"

#include "base/os/system_calls.hpp"

#include <atomic>

namespace vq::stm32mp1 {
namespace {

class kernel_rpmsg_driver final : public rpmsg_driver {
public:
    int open(const char* path, int flags) override { return os::sys().open(path, flags); }
    int ioctl(int fd, unsigned long request, void* argument) override
    {
        return os::sys().ioctl(fd, request, argument);
    }
    ssize_t write(int fd, const void* data, std::size_t size) override { return os::sys().write(fd, data, size); }
    void* mmap(std::size_t length, int protection, int flags, int fd, off_t offset) override
    {
        return os::sys().mmap(nullptr, length, protection, flags, fd, offset);
    }
    int munmap(void* address, std::size_t length) override { return os::sys().munmap(address, length); }
};

std::atomic<rpmsg_driver*>& installed()
{
    static std::atomic<rpmsg_driver*> driver{nullptr};
    return driver;
}

}  // namespace

rpmsg_driver& rpmsg_devices()
{
    static kernel_rpmsg_driver kernel;
    rpmsg_driver* driver = installed().load(std::memory_order_acquire);
    return driver != nullptr ? *driver : kernel;
}

// The pointer is not owned, so the driver must outlive its use. The release store pairs with the
// acquire load in rpmsg_devices: a thread that sees the driver also sees it fully built.
void detail::install_rpmsg_driver(rpmsg_driver* driver)
{
    installed().store(driver, std::memory_order_release);
}

}  // namespace vq::stm32mp1
