#pragma once

#include "gp/storage/memory_storage.hpp"

#include <memory>

namespace VQ::GP {

// A storage over resource bytes held in a memory storage it owns.
class ResourceStorage : public IStorage {
public:
    explicit ResourceStorage(std::unique_ptr<MemoryStorage> inner);
    // A read-only copy of `size` bytes.
    ResourceStorage(const void* data, uint32_t size);

    std::size_t read(void* dst, std::size_t len) override;
    std::size_t write(const void* src, std::size_t len) override;
    int64_t tell64() override;
    void seek64(int64_t offset, int origin) override;

private:
    std::unique_ptr<MemoryStorage> m_inner;
};

}  // namespace VQ::GP
