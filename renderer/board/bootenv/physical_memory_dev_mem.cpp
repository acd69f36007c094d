/*
 * Maps one page of /dev/mem and reads or writes 32-bit registers in it. map() opens the path,
 * checks that the page is there and hands descriptor and mapping to a physical_page, which owns
 * both. A move leaves -1 and null behind, so each resource is released once.
 */
#include "board/bootenv/physical_memory.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/system_calls.hpp"
#include "base/util/error_text.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <spdlog/spdlog.h>

#include <cerrno>
#include <utility>

namespace vq::stm32mp1 {
namespace {

// A regular file standing in for /dev/mem must reach past the page, or
// touching the mapping would end the program with SIGBUS.
bool covers_page(int fd, std::uint32_t page_address)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return false;
    }
    // A device node reports no useful size, so only a regular file is measured.
    if (!S_ISREG(status.st_mode)) {
        return true;
    }
    // Page 0x5C005000 needs a file of at least 0x5C006000 bytes. errno is set by hand because
    // map() logs it.
    if (status.st_size < static_cast<off_t>(page_address) + physical_page_size) {
        errno = ENXIO;
        return false;
    }
    return true;
}

}  // namespace

std::optional<physical_page> physical_page::map(std::uint32_t page_address)
{
    auto& calls = os::sys();
    const int fd = calls.open(os::board_path("/dev/mem").c_str(), O_RDWR | O_SYNC | O_CLOEXEC);
    if (fd < 0) {
        spdlog::error("cannot open /dev/mem: {}", util::errno_text(errno));
        return std::nullopt;
    }
    // Starting from MAP_FAILED lets a refused page and a failed mmap share one error path.
    void* mapping = MAP_FAILED;
    if (covers_page(fd, page_address)) {
        mapping = ::mmap(nullptr, physical_page_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd,
                         static_cast<off_t>(page_address));
    }
    if (mapping == MAP_FAILED) {
        spdlog::error("cannot mmap /dev/mem: {}", util::errno_text(errno));
        // Closed after the log line, since close may overwrite errno.
        calls.close(fd);
        return std::nullopt;
    }
    return physical_page(fd, mapping);
}

physical_page::physical_page(int fd, void* mapping) : fd_(fd), mapping_(mapping) {}

physical_page::physical_page(physical_page&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), mapping_(std::exchange(other.mapping_, nullptr))
{
}

physical_page& physical_page::operator=(physical_page&& other) noexcept
{
    // Without this test a self-assignment would unmap the page and then keep nothing.
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        mapping_ = std::exchange(other.mapping_, nullptr);
    }
    return *this;
}

physical_page::~physical_page()
{
    release();
}

void physical_page::release()
{
    if (mapping_ != nullptr) {
        ::munmap(mapping_, physical_page_size);
        mapping_ = nullptr;
    }
    if (fd_ >= 0) {
        os::sys().close(fd_);
        fd_ = -1;
    }
}

std::uint32_t physical_page::read32(std::uint32_t offset) const
{
    // volatile makes each call a real register access. The offset counts bytes and is not checked
    // here, and a moved-from page has no mapping to read.
    return *reinterpret_cast<const volatile std::uint32_t*>(static_cast<const char*>(mapping_) + offset);
}

void physical_page::write32(std::uint32_t offset, std::uint32_t value)
{
    *reinterpret_cast<volatile std::uint32_t*>(static_cast<char*>(mapping_) + offset) = value;
}

}  // namespace vq::stm32mp1
