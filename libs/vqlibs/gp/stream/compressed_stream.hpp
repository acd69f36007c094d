#pragma once

#include "gp/storage/compressed_storage.hpp"
#include "gp/stream/file_stream.hpp"
#include "gp/stream/memory_stream.hpp"
#include "gp/stream/stream.hpp"

namespace VQ::GP {

// A stream over a compressed storage it holds.
class CompressedStream : public Stream {
public:
    using Options = CompressedStorage::Options;

    // Over nothing yet: the file and memory variants attach their storage.
    explicit CompressedStream(const Options& options = {})
        : Stream(&m_compressedStorage), m_compressedStorage(options)
    {
    }
    CompressedStream(IStorage* storage, bool ownsStorage, const Options& options = {})
        : Stream(&m_compressedStorage), m_compressedStorage(storage, ownsStorage, options)
    {
    }

    CompressedStorage& compressedStorage() { return m_compressedStorage; }

protected:
    // Keeps the compressed sequence in `storage`.
    void attachStorage(IStorage* storage) { m_compressedStorage.open(storage, false); }

private:
    CompressedStorage m_compressedStorage;
};

// Compressed data in a file. The compressed storage is closed first, so that
// a chunk being written gets its header while the file is still open.
class CompressedFileStream : public FileStreamBase<CompressedStream> {
public:
    CompressedFileStream(FILE* file, int mode, bool lock, const Options& options = {})
        : FileStreamBase(file, mode, lock, options)
    {
    }
    CompressedFileStream(const std::string& path, int mode, int lockKind, const Options& options = {})
        : FileStreamBase(path, mode, lockKind, options)
    {
    }
    ~CompressedFileStream() override { compressedStorage().close(); }
};

// Compressed data in memory, closed before the memory storage goes.
class CompressedMemoryStream : public MemoryStreamBase<CompressedStream> {
public:
    explicit CompressedMemoryStream(const GrowableBuffer& buffer = {}, const Options& options = {})
        : MemoryStreamBase(buffer, options)
    {
    }
    CompressedMemoryStream(const FixedBuffer& buffer, const Options& options = {}) : MemoryStreamBase(buffer, options) {}
    ~CompressedMemoryStream() override { compressedStorage().close(); }
};

}  // namespace VQ::GP
