#pragma once

#include "gp/storage/istorage.hpp"

#include <memory>

namespace VQ::GP {

// A storage over a byte buffer in memory. An owned buffer grows when a write
// runs past its end: to the next multiple of the grow step, or (step 0) by
// the grow factor until the data fit. The buffer length is the end of the
// data for reads and for seeking from the end.
class MemoryStorage : public IStorage {
public:
    // An owned, growable buffer of `initialSize` zero bytes, readable and writable.
    explicit MemoryStorage(uint32_t initialSize = 0, uint32_t growStep = 0, float growFactor = 1.0f);
    // A fixed-size view of the caller's buffer, which must outlive the storage.
    MemoryStorage(void* data, uint32_t size, int mode);
    ~MemoryStorage() override;
    MemoryStorage(const MemoryStorage&) = delete;
    MemoryStorage& operator=(const MemoryStorage&) = delete;

    std::size_t read(void* dst, std::size_t len) override;
    std::size_t write(const void* src, std::size_t len) override;
    int64_t tell64() override;
    void seek64(int64_t offset, int origin) override;

    const uint8_t* data() const { return m_data; }
    uint32_t size() const { return m_size; }
    uint32_t growStep() const { return m_growStep; }
    float growFactor() const { return m_growFactor; }

private:
    // Makes room for `len` bytes at the position; returns how many fit.
    std::size_t grow(std::size_t len);
    void markEndReached();

    bool m_ownsData;
    bool m_fixedSize;
    uint8_t* m_data;
    uint32_t m_size;
    uint32_t m_growStep;
    float m_growFactor;
    uint32_t m_position = 0;
};

}  // namespace VQ::GP
