#pragma once

#include "gp/storage/istorage.hpp"

namespace VQ::GP {

// A window (start, length) on another storage: positions count from the
// window's start and reads stop at its end (length 0: no end). Writes are
// passed on unchanged.
class RangeLimitingStorage : public IStorage {
public:
    // A closed window on nothing; `open` sets it up.
    RangeLimitingStorage() = default;
    RangeLimitingStorage(IStorage* storage, bool ownsStorage, uint32_t start, uint32_t length);
    ~RangeLimitingStorage() override;
    RangeLimitingStorage(const RangeLimitingStorage&) = delete;
    RangeLimitingStorage& operator=(const RangeLimitingStorage&) = delete;

    // Puts the window on `storage` with the storage's mode, in state good
    // (an owned storage from before is deleted).
    void open(IStorage* storage, bool ownsStorage, uint32_t start, uint32_t length);
    // Releases the wrapped storage (deleted when owned); mode and state 0.
    void close();

    std::size_t read(void* dst, std::size_t len) override;
    std::size_t write(const void* src, std::size_t len) override;
    int64_t tell64() override;
    void seek64(int64_t offset, int origin) override;

    IStorage* storage() const { return m_storage; }
    uint32_t start() const { return m_start; }
    uint32_t length() const { return m_length; }

private:
    uint64_t end() const { return static_cast<uint64_t>(m_start) + m_length; }
    // The wrapped storage's position, taken through its 32-bit tell.
    uint64_t wrappedPosition() const { return static_cast<uint32_t>(m_storage->tell()); }
    void releaseStorage();

    IStorage* m_storage = nullptr;
    bool m_ownsStorage = false;
    uint32_t m_start = 0;
    uint32_t m_length = 0;
};

}  // namespace VQ::GP
