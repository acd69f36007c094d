/*
 * Opens a container file with its part files and presents them as one stream, in which items are
 * found by subpath. `open` tells an existing container from a new or plain file, sets the path
 * fields, and both branches end in completeOpen, which opens part 0 and resolves the subpath. The
 * path fields come first because isOpen() looks at them, and part sizes, part opening and table
 * scans refuse to work on a closed storage. Opening a part of a writable storage also rewrites the
 * parts block, so the part list and the maximum part size must be set by then. Failures after the
 * path fields are set close the storage again but keep the error text.
 */
#include "gp/storage/file_container_storage.hpp"

#include "gp/storage/file_container_records.hpp"

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>

namespace VQ::GP {
namespace {

namespace fs = boost::filesystem;
using namespace FileContainer;

constexpr std::size_t kMaxPiece = 0xFFFFFFFFu;

// Asks through an error code, so nothing is thrown; a path whose status can't be determined counts
// as missing.
bool pathExists(const std::string& path)
{
    boost::system::error_code error;
    const fs::file_type type = fs::status(path, error).type();
    return type != fs::file_not_found && type != fs::status_error;
}

}  // namespace

// The root parser reads through itself and has no parent, which is what ends the walks up the
// chain.
FileContainerStorage::FileContainerStorage() : FileContainerParser(this, nullptr, ContentInfo{}) {}

// The child chain goes with the parser base, the parts with the storage base.
FileContainerStorage::~FileContainerStorage() = default;

bool FileContainerStorage::open(const std::string& path, const std::string& subpath, int mode, uint64_t maxPartSize)
{
    if (isOpen())
        close();
    // Cleared here because close() leaves the text alone; that lets a failing open record its
    // message first and close afterwards.
    m_lastError.clear();

    const std::string openFailed = fmt::format("Error: open failed (new file: {0}, subpath: {1}).", path, subpath);
    const bool writable = (mode & eModeWrite) != 0;
    if (mode < eModeRead || mode > eModeReadWrite || (writable && maxPartSize < kMetadataBlockSize))
        return fail(openFailed);
    // Removing a file that does not exist is no error, so a new container may be asked for at a
    // free path.
    if (mode == eModeWrite) {
        boost::system::error_code error;
        fs::remove(path, error);
        if (error)
            return fail(openFailed);
    }
    // Has to follow close(), which zeroes the limit, and precede the opening of part 0, where
    // writeMetadata checks the limit.
    if (writable)
        m_maxPartSize = maxPartSize;

    std::vector<MetadataBlock> blocks;
    if (checkFile(path, &blocks))
        return openExistingContainer(path, subpath, mode, blocks);
    // Reading needs a file that exists. A writable storage goes on without one, since openPart
    // creates it.
    if (!writable && !pathExists(path))
        return fail(openFailed);
    return openNewFile(path, subpath, mode);
}

bool FileContainerStorage::openNewFile(const std::string& path, const std::string& subpath, int mode)
{
    setPathFields(path, subpath, mode);
    if (m_parts.empty())
        m_parts.resize(1);
    return completeOpen(path, subpath, "new file");
}

bool FileContainerStorage::openExistingContainer(const std::string& path, const std::string& subpath, int mode,
                                                 const std::vector<MetadataBlock>& blocks)
{
    setPathFields(path, subpath, mode);
    const auto partsBlock = std::find_if(blocks.begin(), blocks.end(),
                                         [](const MetadataBlock& block) { return block.type() == eMetadataParts; });
    // Gives the parts their slots before the integrity check, whose seeks may lead to offsets
    // beyond part 0.
    if (partsBlock != blocks.end())
        growPartList(partsBlock->partCount());
    if (m_parts.empty())
        m_parts.resize(1);
    if (!checkIntegrity()) {
        fail(fmt::format("Error: open failed - integrity check (existing file: {0}).", path));
        close();
        return false;
    }
    return completeOpen(path, subpath, "existing file");
}

bool FileContainerStorage::completeOpen(const std::string& path, const std::string& subpath, const char* fileKind)
{
    if (!openPart(0)) {
        fail(fmt::format("Error: open failed - open part ({0}: {1}).", fileKind, path));
        close();
        return false;
    }
    if (!subpath.empty() && !openContentFromSubpath(subpath, kAnyVersion)) {
        fail(fmt::format("Error: open failed - open subpath ({0}: {1}, subpath: {2}).", fileKind, path, subpath));
        close();
        return false;
    }
    if (!isWritable())
        readMetadata();  // a writable storage read them when it rewrote the parts block
    seek64(0, eOriginBegin);
    m_sizeAtOpen = totalSize();
    return true;
}

void FileContainerStorage::setPathFields(const std::string& path, const std::string& subpath, int mode)
{
    // From here on isOpen() holds for a path with a file name, although no part is open yet. Mode
    // 2 becomes 3.
    m_mode = mode | eModeRead;  // a new container is also read
    m_state = eStateGood;
    const fs::path file(path);
    m_directory = file.parent_path().string();
    m_stem = file.stem().string();
    m_extension = file.extension().string();
    // partFileName puts the dot back, so the extension is kept without it.
    if (!m_extension.empty())
        m_extension.erase(0, 1);  // the dot
    m_subpath = subpath;
}

void FileContainerStorage::growPartList(uint32_t partCount)
{
    // The count comes from the file: it is trusted as far as the part files exist.
    auto existing = static_cast<uint32_t>(std::max<std::size_t>(m_parts.size(), 1));
    // Stops at the first gap: with a count of 5 and only part 1 and part 2 on disk, the list gets
    // 3 slots. The list is not shrunk when the count is smaller than its size.
    while (existing < partCount && pathExists(partPath(existing)))
        ++existing;
    if (m_parts.size() < existing)
        m_parts.resize(existing);
}

bool FileContainerStorage::isOpen() const
{
    // Judged by the names and not by the parts, because openPart itself requires an open storage
    // before the first part exists.
    return !m_stem.empty() || !m_extension.empty();
}

void FileContainerStorage::close()
{
    // The parsers in the chain point back to this storage and describe items of the container
    // being closed. The lock kind and the last error text outlive the close.
    deleteChildChain();
    m_tocs.clear();
    m_metadata.clear();
    resetRootItem();
    m_directory.clear();
    m_stem.clear();
    m_extension.clear();
    m_subpath.clear();
    m_partsValue = 0;
    m_description.clear();
    m_sizeAtOpen = 0;
    m_metadataFlags = 0;
    m_metadataEnd = 0;
    m_maxPartSize = 0;
    MultiPartStorage::close();
}

void FileContainerStorage::resetRootItem()
{
    // The select methods write their result into the root's own item, so closing has to drop it.
    m_item = ContentInfo{};
}

void FileContainerStorage::flush()
{
    if (m_currentIndex < m_parts.size() && m_parts[m_currentIndex])
        m_parts[m_currentIndex]->flush();
    m_sizesDirty = true;
}

uint64_t FileContainerStorage::partSize(uint32_t index)
{
    if (!isOpen())
        return 0;
    // An open part is measured through its storage, an unopened one on disk without opening it. A
    // missing or unreadable file gives 0, which locatePart takes as a failure.
    if (index < m_parts.size() && m_parts[index])
        return MultiPartStorage::partSize(index);
    boost::system::error_code error;
    const auto size = fs::file_size(partPath(index), error);
    return error ? 0 : static_cast<uint64_t>(size);
}

std::string FileContainerStorage::partFileName(int index) const
{
    if (!isOpen() || index < 0)
        return {};
    if (index == 0)
        return m_extension.empty() ? m_stem : m_stem + "." + m_extension;
    return fmt::format("{}.part{}", m_stem, index);
}

std::string FileContainerStorage::partPath(uint32_t index) const
{
    return (fs::path(m_directory) / partFileName(static_cast<int>(index))).string();
}

bool FileContainerStorage::openPart(uint32_t index)
{
    // An index equal to the slot count asks for the next new part. Anything beyond it is refused,
    // so parts are added without gaps, and the int limit keeps the cast in partPath in range.
    if (!isOpen() || index > m_parts.size() || index > static_cast<uint32_t>(std::numeric_limits<int>::max()))
        return false;
    if (index < m_parts.size() && m_parts[index])
        return true;
    const bool writable = isWritable();
    if (index == m_parts.size() && !writable)
        return false;

    const std::string path = partPath(index);
    // A missing file is fine, as it is about to be created. Any other error leaves open whether
    // the file exists, so nothing is created on top of it.
    if (writable) {
        boost::system::error_code error;
        fs::status(path, error);
        if (error && error != boost::system::errc::no_such_file_or_directory)
            return fail(fmt::format("Error: existence test failed for path: {} with err_code {}={}", path,
                                    error.message(), error.value()));
    }
    auto part = std::make_unique<FileStorage>();
    if (!part->open(path, m_mode, m_lockKind))  // a writable mode creates a missing file
        return false;
    // A reader takes an empty part for a failure; a writer has just created one and expects it.
    if (!writable && part->getSize() == 0)
        return false;

    // The slot is added after the file has opened, so a failed open leaves the list and the part
    // count as they were.
    if (index == m_parts.size())
        m_parts.resize(index + 1);
    m_parts[index] = std::move(part);
    // The current part is set before writeMetadata runs, since that call saves the position, seeks
    // to the parts block, writes it and returns.
    m_currentIndex = index;
    m_currentStart = partStart(index);
    // The part count in the container follows the number of parts.
    return !writable || writeMetadata(kCurrentPartsValue, {});
}

bool FileContainerStorage::locatePart(uint64_t offset, uint64_t& partIndex, uint64_t& partStart)
{
    partIndex = 0;
    if (!isOpen())
        return false;
    const bool writable = isWritable();
    uint64_t start = 0;
    for (uint32_t k = 0; k < m_parts.size(); ++k) {
        // A writable storage lays its parts out at the full maximum size, however much of them is
        // filled; a reader uses the real sizes. With a maximum of 1000 and two parts, offset 1500
        // gives part 1 starting at 1000.
        const uint64_t size = writable ? m_maxPartSize : partSize(k);
        if (size == 0)
            return false;
        uint64_t end = 0;
        // A sum past 64 bits means the part reaches beyond any possible offset, so the offset lies
        // in it.
        if (!DETAIL::checkedAdd(start, size, end) || offset < end) {
            partIndex = k;
            partStart = start;
            return true;
        }
        // An offset on a boundary belongs to the following part. In a writable storage that may be
        // one past the list (offset 2000 with two parts of 1000 gives part 2), which openPart
        // accepts as a new part. A reader gets false at the end of its last part.
        if (offset == end && (writable || k + 1 < m_parts.size())) {
            partIndex = k + 1;
            partStart = end;
            return true;
        }
        start = end;
    }
    return false;
}

uint64_t FileContainerStorage::read64(void* dst, uint64_t len)
{
    auto* out = static_cast<uint8_t*>(dst);
    uint64_t total = 0;
    while (total < len) {
        // 5 GiB goes through as 4294967295 bytes and then 1073741825. A short piece still counts
        // towards the total, so the result is the number of bytes moved.
        const auto piece = static_cast<std::size_t>(std::min<uint64_t>(len - total, kMaxPiece));
        const std::size_t n = read(out + total, piece);
        total += n;
        if (n != piece)
            break;
    }
    return total;
}

uint64_t FileContainerStorage::write64(const void* src, uint64_t len)
{
    const auto* in = static_cast<const uint8_t*>(src);
    uint64_t total = 0;
    while (total < len) {
        const auto piece = static_cast<std::size_t>(std::min<uint64_t>(len - total, kMaxPiece));
        const std::size_t n = write(in + total, piece);
        total += n;
        if (n != piece)
            break;
    }
    return total;
}

bool FileContainerStorage::describeLocation(const ContentInfo& item, ContentLocation& location)
{
    location = ContentLocation{};
    location.dataStart = item.dataStart;
    location.size = item.size;
    location.partIndex = item.partIndex;
    const uint64_t start = partStart(item.partIndex);
    location.firstPartOffset = item.dataStart > start ? item.dataStart - start : 0;
    const uint64_t size = partSize(item.partIndex);
    // Room left in the first part. With a part of 1000 bytes starting at 0 and an item of 300
    // bytes at 900, the offset is 900, the room 100, and the remaining 200 bytes begin at offset 0
    // of the next part. The comparison avoids a wrap when the offset lies at or past the part's
    // end.
    const uint64_t room = size > location.firstPartOffset ? size - location.firstPartOffset : 0;
    if (item.size <= room) {
        location.firstPartLength = item.size;
    } else {
        location.firstPartLength = room;
        location.secondPartIndex = item.partIndex + 1;
        location.secondPartOffset = 0;
    }
    return item.size != 0;
}

bool FileContainerStorage::selectContentByName(const std::string& name, uint32_t version, ContentLocation& location)
{
    // The match lands in the root's own item, so name() and item() of the root then describe the
    // selection. A failed lookup leaves the earlier one in place.
    return findContentByName(name, version, m_item) && describeLocation(m_item, location);
}

bool FileContainerStorage::selectContentById(uint32_t contentId, uint32_t version, ContentLocation& location)
{
    return findContentById(contentId, version, m_item) && describeLocation(m_item, location);
}

bool FileContainerStorage::openContentFromSubpath(const std::string& subpath, uint32_t version)
{
    // The old chain must go first: findContent refuses to search the root while it has a child.
    deleteChildChain();
    m_subpath.clear();

    std::string rest = subpath;
    FileContainerParser* current = this;
    const auto chain = [&](const ContentInfo& info) {
        auto child = std::make_unique<FileContainerParser>(this, current, info);
        // The raw pointer is taken before the move and becomes the parent of the next level. That
        // level is an item parser, whose lookups return false, so "<a<b" fails at "b" even when
        // "a" exists.
        FileContainerParser* added = child.get();
        current->setChild(std::move(child));
        current = added;
    };
    while (!rest.empty() && rest.front() == '<') {
        const std::size_t next = rest.find('<', 1);
        ContentInfo info;
        ContentLocation location;
        // No further "<" follows, so the whole remainder is the name.
        if (next == std::string::npos) {
            if (!current->findContentByName(rest.substr(1), version, info) || !describeLocation(info, location))
                return failSubpath(subpath, "error/name not found");
            chain(info);
            break;
        }
        // For "<<17>" the separator is at index 4 and the digits between are parsed as 17. Erasing
        // up to and including ">" leaves the next selector, if there is one, at the front.
        if (next == 1) {  // "<<id>"
            const std::size_t separator = rest.find('>', 2);
            if (separator == std::string::npos)
                return failSubpath(subpath, "malformed/no id sep");
            uint32_t contentId = 0;
            if (std::from_chars(rest.data() + 2, rest.data() + separator, contentId).ec != std::errc{})
                return failSubpath(subpath, "malformed/no id");
            if (!current->findContentById(contentId, version, info) || !describeLocation(info, location))
                return failSubpath(subpath, "error/id not found");
            chain(info);
            rest.erase(0, separator + 1);
            continue;
        }
        // With "<a<b" the next "<" is at 2: the name is "a" and "<b" remains.
        if (!current->findContentByName(rest.substr(1, next - 1), version, info) ||
            !describeLocation(info, location))
            return failSubpath(subpath, "error/name not found");
        chain(info);
        rest.erase(0, next);
    }

    // Reached without a child when the subpath does not start with "<".
    if (!child())
        return failSubpath(subpath, "error/no valid subpath");
    std::string path;
    const bool described = child()->appendPath(path);
    // The stored subpath is rebuilt from the names in the chain, so an item selected by id is
    // recorded under its name.
    m_subpath = path;
    return described;
}

bool FileContainerStorage::failSubpath(const std::string& subpath, const char* reason)
{
    // Drops levels already chained, which also lets the root answer lookups again.
    deleteChildChain();
    m_subpath.clear();
    return fail(fmt::format("Error: openContentFromSubpath failed ({} - {}).", subpath, reason));
}

bool FileContainerStorage::fail(std::string message)
{
    m_lastError = std::move(message);
    return false;
}

bool FileContainerStorage::seekTo(uint64_t offset)
{
    // A larger offset would turn negative in the signed cast, so it fails here before any seek.
    if (offset > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        m_state = eStateFailed;
        return false;
    }
    seek64(static_cast<int64_t>(offset), eOriginBegin);
    return isUsable();
}

void FileContainerStorage::restorePosition(int64_t position)
{
    // A negative saved position is replaced by the start of the stream.
    seek64(std::max<int64_t>(position, 0), eOriginBegin);
}

}  // namespace VQ::GP
