#pragma once

#include "gp/storage/file_container.hpp"
#include "gp/storage/file_container_parser.hpp"
#include "gp/storage/file_storage.hpp"
#include "gp/storage/multi_part_storage.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace VQ::GP {

// The storage of a container file and all its part files, and the root
// parser of the container. Part 0 is the file given to `open`; part n >= 1
// is "<stem>.part<n>" in the same directory (Data.cnt, Data.part1, ...).
//
// A writable container creates a part file whenever a write fills the
// current part up to the maximum part size, and keeps the part count of the
// parts block up to date. Lookups by name or id and subpaths ("<name",
// "<<id>") find items; only the first selector level resolves.
//
// Failures show in the state word and the results; the text of the last
// failure is kept in lastError().
class FileContainerStorage : public MultiPartStorage<FileStorage>, public FileContainerParser {
public:
    // A parts value for writeMetadata that keeps the current one.
    static constexpr uint32_t kCurrentPartsValue = 0xFFFFFFFFu;

    // A closed storage.
    FileContainerStorage();
    ~FileContainerStorage() override;

    // Opens the container at `path`: read (1), a new container (2: an
    // existing file is removed first) or read and write (3: an existing
    // container is kept, a missing file is created). A writable container
    // needs a maximum part size that holds at least a metadata block. A
    // read-only path that is a plain file opens as a single part. With a
    // `subpath`, resolves it to an item (openContentFromSubpath).
    bool open(const std::string& path, const std::string& subpath, int mode, uint64_t maxPartSize);
    bool isOpen() const override;
    void close() override;
    // Flushes the current part.
    void flush() override;
    uint64_t partSize(uint32_t index) override;
    bool openPart(uint32_t index) override;
    bool locatePart(uint64_t offset, uint64_t& partIndex, uint64_t& partStart) override;

    // Transfers in pieces of at most 2^32 - 1 bytes, stopping at the first short one.
    uint64_t read64(void* dst, uint64_t len);
    uint64_t write64(const void* src, uint64_t len);
    // The file name of part `index`; empty while closed.
    std::string partFileName(int index) const;

    bool getAvailableTocs() override;
    bool findContentByName(const std::string& name, uint32_t version, FileContainer::ContentInfo& info) override;
    bool findContentById(uint32_t contentId, uint32_t version, FileContainer::ContentInfo& info) override;
    bool selectContentByName(const std::string& name, uint32_t version,
                             FileContainer::ContentLocation& location) override;
    bool selectContentById(uint32_t contentId, uint32_t version, FileContainer::ContentLocation& location) override;
    // Where `item` lies in the part files; false for an empty item.
    bool describeLocation(const FileContainer::ContentInfo& item, FileContainer::ContentLocation& location);

    // Resolves "<name", "<<id>" and chains of them below the root; the item
    // found is chained below the root and the subpath becomes its path.
    bool openContentFromSubpath(const std::string& subpath, uint32_t version);

    // Reloads the metadata blocks, the parts value, the part count and the
    // description text.
    void readMetadata();
    // Rewrites the parts block where it was read (or appends one at the end
    // of a stream that holds nothing else) with the number of part slots;
    // with a text, also the text blocks. A read-only storage succeeds
    // without writing.
    bool writeMetadata(uint32_t partsValue, const std::string& text);
    // Whether every table block lies within the stream.
    bool checkIntegrity();
    // Appends the table blocks found in [offset, offset + length).
    bool getAvailableTocsFromRange(std::vector<FileContainer::TocInfo>& tocs, uint64_t offset, uint64_t length);

    const std::string& directory() const { return m_directory; }
    const std::string& stem() const { return m_stem; }
    const std::string& extension() const { return m_extension; }
    const std::string& subpath() const { return m_subpath; }
    uint32_t partsValue() const { return m_partsValue; }
    const std::string& description() const { return m_description; }
    // The total size when `open` succeeded.
    uint64_t sizeAtOpen() const { return m_sizeAtOpen; }
    uint32_t metadataFlags() const { return m_metadataFlags; }
    int lockKind() const { return m_lockKind; }
    void setLockKind(int lockKind) { m_lockKind = lockKind; }
    const std::string& lastError() const { return m_lastError; }

private:
    struct Candidate;

    std::string partPath(uint32_t index) const;
    bool openNewFile(const std::string& path, const std::string& subpath, int mode);
    bool openExistingContainer(const std::string& path, const std::string& subpath, int mode,
                               const std::vector<FileContainer::MetadataBlock>& blocks);
    // Opens part 0, resolves the subpath and leaves the storage at offset 0.
    bool completeOpen(const std::string& path, const std::string& subpath, const char* fileKind);
    // Also sets the mode (always readable) and the state good.
    void setPathFields(const std::string& path, const std::string& subpath, int mode);
    // Grows the part list to `partCount` slots, as far as the part files exist.
    void growPartList(uint32_t partCount);
    bool seekTo(uint64_t offset);
    void restorePosition(int64_t position);
    bool fail(std::string message);
    bool failSubpath(const std::string& subpath, const char* reason);
    // The root's tables, scanned on first use.
    bool haveTables();
    // Runs over the entries of one table; `candidate` keeps the best match.
    bool searchTable(const FileContainer::TocInfo& toc, std::size_t recordSize, const std::string* name,
                     uint32_t contentId, uint32_t version, Candidate& candidate, bool& done);
    bool searchIdMap(const FileContainer::TocInfo& toc, std::size_t recordSize, uint32_t contentId,
                     uint32_t version, Candidate& candidate, bool& done);
    bool findContent(const std::string* name, uint32_t contentId, uint32_t version, FileContainer::ContentInfo& info);
    void resetRootItem();

    std::string m_directory;
    std::string m_stem;
    std::string m_extension;
    std::string m_subpath;
    uint32_t m_partsValue = 0;
    std::string m_description;
    uint64_t m_sizeAtOpen = 0;
    uint32_t m_metadataFlags = 0;
    int m_lockKind = FileStorage::eLockNone;
    // Where the leading metadata blocks end.
    uint64_t m_metadataEnd = 0;
    std::string m_lastError;
};

}  // namespace VQ::GP
