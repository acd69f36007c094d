#pragma once

#include <cstdint>
#include <optional>

// One page of the chip's physical memory (hardware registers), mapped through
// the board path of /dev/mem. On the device that is the kernel's /dev/mem;
// board tests put a regular file there (fake_dev_mem.hpp), so no test ever
// touches the machine's memory.
namespace vq::stm32mp1 {

inline constexpr std::uint32_t physical_page_size = 4096;

class physical_page {
public:
    // Maps the page at `page_address` (a multiple of the page size) for
    // reading and writing. Logs "cannot open /dev/mem: {}" or "cannot mmap
    // /dev/mem: {}" and returns nothing on failure.
    static std::optional<physical_page> map(std::uint32_t page_address);

    physical_page(physical_page&& other) noexcept;
    physical_page& operator=(physical_page&& other) noexcept;
    physical_page(const physical_page&) = delete;
    physical_page& operator=(const physical_page&) = delete;
    ~physical_page();

    // The 32-bit register at `offset` (a multiple of 4 inside the page).
    std::uint32_t read32(std::uint32_t offset) const;
    void write32(std::uint32_t offset, std::uint32_t value);

private:
    physical_page(int fd, void* mapping);
    void release();

    int fd_ = -1;
    void* mapping_ = nullptr;
};

}  // namespace vq::stm32mp1
