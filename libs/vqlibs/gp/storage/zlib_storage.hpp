#pragma once

#include "gp/storage/emulated_seeking_storage.hpp"

#include <memory>

namespace VQ::GP {

// A zlib stream over another storage: reads inflate what the storage holds,
// writes deflate into it. Seeking is emulated: forward by inflating and
// discarding, backward by starting the inflater again at the start offset.
// A single transfer moves at most 4 GiB - 1 bytes.
class ZLibStorage : public EmulatedSeekingStorage {
public:
    // zlib input and output go through buffers of this size.
    static constexpr std::size_t kBufferSize = 32768;

    // `level` is the deflate level, limited to 0..9.
    explicit ZLibStorage(int level = 6);
    // Finishes a pending deflate into the storage.
    ~ZLibStorage() override;
    ZLibStorage(const ZLibStorage&) = delete;
    ZLibStorage& operator=(const ZLibStorage&) = delete;

    // Filters `storage` (not owned) from its current position, with its mode.
    // `expectedSize` is the uncompressed size when known (0: not given).
    bool init(IStorage* storage, uint32_t expectedSize);

    // Inflates up to `len` bytes; `read(nullptr, 0)` drains a pending inflate.
    std::size_t read(void* dst, std::size_t len) override;
    // Deflates `len` bytes; `write(nullptr, 0)` finishes the zlib stream.
    std::size_t write(const void* src, std::size_t len) override;
    int64_t tell64() override;
    void seek64(int64_t offset, int origin) override;
    void rewind() override;

    int level() const { return m_level; }

private:
    struct Inflater;
    struct Deflater;

    std::unique_ptr<Inflater> m_inflater;
    std::unique_ptr<Deflater> m_deflater;
    IStorage* m_storage = nullptr;
    uint32_t m_expectedSize = 0;
    uint64_t m_position = 0;
    uint32_t m_startOffset = 0;
    bool m_inflatePending = false;
    bool m_deflatePending = false;
    int m_level;
};

}  // namespace VQ::GP
