/*
 * Backs physical addresses with offsets in one sparse file at the board path of /dev/mem, so code
 * that maps registers through that path meets the words a test put there. The constructor creates
 * and sizes the file. After that each access opens it again, moves four bytes at the offset equal
 * to the physical address and closes it, and failures are thrown.
 */
#include "board/bootenv/fake_dev_mem.hpp"

#include "vqcore/board_root.hpp"
#include "board/bootenv/physical_memory.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace vq::stm32mp1::testing {
namespace {

class file {
public:
    // When open fails the constructor throws, so the destructor never runs on a negative
    // descriptor.
    file(const std::string& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0600))
    {
        if (fd_ < 0) {
            throw std::runtime_error("fake_dev_mem: cannot open " + path);
        }
    }
    ~file() { ::close(fd_); }
    file(const file&) = delete;
    file& operator=(const file&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

fake_dev_mem::fake_dev_mem(std::uint32_t last_page_address) : path_(os::board_path("/dev/mem"))
{
    if (os::board_root().empty()) {
        throw std::logic_error("fake_dev_mem needs a board root");
    }
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    const file memory(path_, O_RDWR | O_CREAT);
    const off_t size = static_cast<off_t>(last_page_address) + physical_page_size;
    // The file only grows: one that is already long enough keeps its length and its words, and the
    // added part reads as zero.
    if (::lseek(memory.fd(), 0, SEEK_END) < size && ::ftruncate(memory.fd(), size) != 0) {
        throw std::runtime_error("fake_dev_mem: cannot size " + path_);
    }
}

void fake_dev_mem::set_word(std::uint32_t physical_address, std::uint32_t value) const
{
    const file memory(path_, O_WRONLY);
    if (::pwrite(memory.fd(), &value, sizeof value, physical_address) != sizeof value) {
        throw std::runtime_error("fake_dev_mem: cannot write " + path_);
    }
}

// Also sees what other code wrote through a shared mapping of the file.
std::uint32_t fake_dev_mem::word(std::uint32_t physical_address) const
{
    const file memory(path_, O_RDONLY);
    std::uint32_t value = 0;
    if (::pread(memory.fd(), &value, sizeof value, physical_address) != sizeof value) {
        throw std::runtime_error("fake_dev_mem: cannot read " + path_);
    }
    return value;
}

}  // namespace vq::stm32mp1::testing
