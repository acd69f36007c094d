#pragma once

#include "gp/storage/istorage.hpp"
#include "gp/storage/range_limiting_storage.hpp"

#include <array>
#include <cstdint>
#include <memory>

namespace VQ::GP {

class ZLibStorage;

// A byte sequence kept compressed in another storage, cut into chunks that
// each carry a small header and a payload (stored plainly or as one zlib
// stream), so that seeking skips whole chunks. The sequence starts at offset
// 0 of the storage with an optional info chunk. Every 32-bit word is in the
// writer's byte order; a reader recognises the order from the tags.
//
// A chunk is begun by the first write and finalised (its header written) by
// the next read, seek or close. Reading opens chunks on demand; a read that
// runs past the last chunk fails the storage, a chunk header that does not
// parse ends a read quietly. Seeking from the end moves nothing.
class CompressedStorage : public IStorage {
public:
    static constexpr uint32_t kDataTag = 0x64617461;           // "data"
    static constexpr uint32_t kVersionedDataTag = 0x2D56512D;  // "-VQ-", one-byte version
    static constexpr uint32_t kInfoTag = 0x2D76712D;           // "-vq-"
    static constexpr uint32_t kDescriptorMagic = 0x676E7263;   // "crng"
    static constexpr uint32_t kCodecNone = 0x6E6F6E65;         // "enon"
    static constexpr uint32_t kCodecZlib = 0x7A6C6962;         // "bilz"
    static constexpr std::size_t kInfoSize = 60;
    static constexpr std::size_t kHeaderSize = 24;

    // The info chunk after its tag: a version, 48 opaque bytes and one word.
    struct Info {
        uint32_t version = 1;
        std::array<uint8_t, 48> opaque{};
        uint32_t value = 0;
    };

    // A chunk as its header describes it.
    struct Descriptor {
        uint32_t magic = 0;
        uint32_t codec = 0;
        uint32_t payloadSize = 0;
        uint32_t uncompressedSize = 0;
    };

    // How new chunks are written and how reads are buffered.
    struct Options {
        uint32_t codec = kCodecZlib;
        int level = 6;               // zlib level, limited to 0..9
        uint32_t readAheadSize = 0;  // 0: reads go straight to the chunk
        uint32_t magic = kDescriptorMagic;
        int byteOrder = 1;  // 1: native order, otherwise byte-swapped words
        Info info;
    };

    // A closed storage; `open` puts it on a storage.
    CompressedStorage();
    explicit CompressedStorage(const Options& options);
    CompressedStorage(IStorage* storage, bool ownsStorage);
    CompressedStorage(IStorage* storage, bool ownsStorage, const Options& options);
    ~CompressedStorage() override;
    CompressedStorage(const CompressedStorage&) = delete;
    CompressedStorage& operator=(const CompressedStorage&) = delete;

    // Starts at offset 0 of `storage`, with its mode (closes what was open);
    // failed when `storage` is closed or failed.
    void open(IStorage* storage, bool ownsStorage);
    // Finalises a chunk being written and releases the storage (deleted
    // when owned); false when the chunk could not be finalised.
    bool close();

    std::size_t read(void* dst, std::size_t len) override;
    std::size_t write(const void* src, std::size_t len) override;
    int64_t tell64() override;
    void seek64(int64_t offset, int origin) override;

    // The info chunk read or written (the options' info before either).
    const Info& info() const { return m_info; }
    // The byte order of the last header read (1 native, 2 swapped), or the
    // one new headers are written in.
    int byteOrder() const { return m_byteOrder; }

private:
    enum class eHeader { Chunk, End, Bad };

    eHeader readChunkHeader();
    bool readDescriptor(uint32_t version, bool swapped);
    bool openChunk();
    // Closes the chunk's codec storage and window; `skipPayload` moves the
    // storage to the end of a chunk that was read.
    void closeChunk(bool skipPayload);
    bool beginChunk();
    bool writeInfo();
    bool finaliseChunk();
    std::size_t takeFromChunk(uint8_t* dst, std::size_t len);
    uint64_t chunkEnd() const { return static_cast<uint64_t>(m_chunkStart) + m_descriptor.uncompressedSize; }
    uint32_t word(uint32_t value) const;

    Options m_options;
    RangeLimitingStorage m_window;
    IStorage* m_storage = nullptr;
    std::unique_ptr<ZLibStorage> m_zlib;
    IStorage* m_codecStorage = nullptr;
    bool m_ownsStorage = false;
    bool m_writing = false;
    uint32_t m_headerPosition = 0;
    uint32_t m_chunkStart = 0;
    Descriptor m_descriptor;
    uint32_t m_codec;
    uint32_t m_chunkBytes = 0;
    bool m_chunkOpen = false;
    bool m_infoDone = false;
    uint32_t m_position = 0;
    Info m_info;
    int m_byteOrder;
    std::unique_ptr<uint8_t[]> m_readAhead;
    uint32_t m_fill = 0;
    uint32_t m_index = 0;
};

}  // namespace VQ::GP
