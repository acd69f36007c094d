#pragma once

#include <cstdint>
#include <string>

// The stand-in side of physical_memory.hpp: a sparse regular file at the
// board path of /dev/mem, long enough to map the pages a test asks for, whose
// 32-bit words the test sets and reads back.
namespace vq::stm32mp1::testing {

class fake_dev_mem {
public:
    // Creates (or extends) the file so that every page up to and including
    // the one at `last_page_address` can be mapped.
    explicit fake_dev_mem(std::uint32_t last_page_address);

    void set_word(std::uint32_t physical_address, std::uint32_t value) const;
    std::uint32_t word(std::uint32_t physical_address) const;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace vq::stm32mp1::testing
