#pragma once

#include "gp/storage/istorage.hpp"
#include "gp/storage/memory_mapped_storage.hpp"

#include <cstdio>
#include <memory>
#include <string>

namespace VQ::GP {

// A storage over a file of the local file system, through the C library's
// buffered streams, or over a memory mapping of the file (openMapped).
class FileStorage : public IStorage {
public:
    enum eLockKind : int {
        eLockNone = 0,
        eLockExclusiveNoWait = 1,  // fails when another holder has the lock
        eLockExclusiveWait = 2,
    };

    // A closed storage.
    FileStorage() = default;
    // Adopts an open file (closed with the storage). With `lock`, takes the
    // exclusive lock without waiting and fails (state 3) when it is held
    // elsewhere; closing the file releases it.
    FileStorage(FILE* file, int mode, bool lock);
    ~FileStorage() override;
    FileStorage(const FileStorage&) = delete;
    FileStorage& operator=(const FileStorage&) = delete;

    // Opens the file at `path` for reading (1), writing (2, truncates) or
    // both (3, keeps an existing file, creates a missing one).
    bool open(const std::string& path, int mode, int lockKind);
    // Maps the file at `path` (read 1, or read and write 3).
    bool openMapped(const std::string& path, int mode);
    // The fclose result (0 without a file).
    int close();
    // Writes buffered output and refreshes the cached size.
    void flush();
    // The size read at open for a read-only storage, else the current size;
    // 0 when the file system cannot tell it.
    uint64_t getSize();

    std::size_t read(void* dst, std::size_t len) override;
    std::size_t write(const void* src, std::size_t len) override;
    int64_t tell64() override;
    void seek64(int64_t offset, int origin) override;

    const std::string& path() const { return m_path; }

private:
    void seekMapped(int64_t offset, int origin);

    std::string m_path;
    FILE* m_file = nullptr;
    std::unique_ptr<MemoryMappedStorage> m_map;
    uint64_t m_cachedSize = 0;
    bool m_locked = false;
};

}  // namespace VQ::GP
