#pragma once

#include "gp/storage/istorage.hpp"

#include <string>

namespace VQ::GP {

// A storage over a memory mapping of a file region. Its size is fixed: reads
// and writes stop at the end of the region, and a seek must land below the
// size (counting back from the end with origin 2).
class MemoryMappedStorage : public IStorage {
public:
    MemoryMappedStorage() = default;
    ~MemoryMappedStorage() override;
    MemoryMappedStorage(const MemoryMappedStorage&) = delete;
    MemoryMappedStorage& operator=(const MemoryMappedStorage&) = delete;

    // Maps `length` bytes (0: up to the end of the file) from `offset` of the
    // file, shared, writable when asked. False when nothing can be mapped
    // (an empty region among others).
    bool open(const std::string& path, bool writable, uint64_t offset = 0, uint64_t length = 0);
    void close();
    // Schedules the mapped pages to be written back.
    void sync();

    bool isOpen() const override { return m_openMarker != 0; }
    std::size_t read(void* dst, std::size_t len) override;
    std::size_t write(const void* src, std::size_t len) override;
    int64_t tell64() override;
    void seek64(int64_t offset, int origin) override;

    uint64_t size() const { return m_size; }
    bool isMapped() const { return m_base != nullptr; }

private:
    unsigned char* data() const { return m_base + m_pageOffset; }

    int m_fd = -1;
    unsigned char* m_base = nullptr;
    uint64_t m_position = 0;
    uint64_t m_openMarker = 0;  // the mapping's length while open
    uint64_t m_size = 0;
    uint32_t m_pageOffset = 0;
    bool m_writable = false;
};

}  // namespace VQ::GP
