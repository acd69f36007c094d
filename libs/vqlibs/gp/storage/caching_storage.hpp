#pragma once

#include "gp/storage/istorage.hpp"
#include "gp/storage/ring_buffer.hpp"

namespace VQ::GP {

// A write-behind cache in front of another storage: small writes collect in
// a ring buffer and reach the wrapped storage in pieces of up to the cache's
// capacity; what does not fit into the cache is written through. Reads and
// seeks write the cached bytes out first.
class CachingStorage : public IStorage {
public:
    CachingStorage(IStorage* storage, bool ownsStorage, uint32_t capacity);
    ~CachingStorage() override;
    CachingStorage(const CachingStorage&) = delete;
    CachingStorage& operator=(const CachingStorage&) = delete;

    std::size_t read(void* dst, std::size_t len) override;
    std::size_t write(const void* src, std::size_t len) override;
    // The wrapped storage's position plus the cached bytes.
    int64_t tell64() override;
    void seek64(int64_t offset, int origin) override;

    // Writes out up to `limit` cached bytes (0: all); false on a short write.
    bool flush(uint32_t limit = 0);
    uint32_t cachedBytes() const { return m_cache.buffered(); }

private:
    IStorage* m_storage;
    bool m_ownsStorage;
    RingBuffer<unsigned char> m_cache;
};

}  // namespace VQ::GP
