// Reading the metadata blocks and the tables of contents of a container
// storage, and looking items up in them.

#include "gp/storage/file_container_records.hpp"
#include "gp/storage/file_container_storage.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>

namespace VQ::GP {
namespace {

using namespace FileContainer;
using namespace FileContainer::DETAIL;

using Record = std::array<uint8_t, kLargeRecordSize>;

// The largest offset seekTo accepts. A scan with this length is ended by the stream and not by the
// range.
constexpr uint64_t kWholeStream = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());

}  // namespace

// The best match of a lookup so far.
struct FileContainerStorage::Candidate {
    // While this is false the other fields mean nothing, and the first valid match is taken
    // whatever its version.
    bool found = false;
    EntryRecord entry{};
    std::string name;
    uint64_t dataStart = 0;
    uint64_t size = 0;
    uint64_t tocOffset = 0;

    // Weighs a matching entry; `next` is the record after it (the next entry
    // or the end record). False for an entry whose item lies outside the
    // table's data area.
    bool consider(const TocInfo& toc, std::size_t recordSize, const uint8_t* record, const uint8_t* next,
                  uint32_t version, bool& done)
    {
        const EntryRecord candidate = parseEntry(record);
        // An entry stores no size: its item runs up to the offset in the next record, or to the
        // end of the data area if that offset is 0. With 500 bytes of data and items at 0 and 200,
        // followed by an end record of 0, the sizes are 200 and 300.
        const uint64_t following = loadU64(next);
        const uint64_t end = following == 0 ? toc.dataSize : following;
        if (candidate.itemOffset > end || end > toc.dataSize)
            return false;
        // The highest version wins. Among equal versions the first one found stays, so earlier
        // tables take precedence.
        if (!found || candidate.version() > entry.version()) {
            found = true;
            entry = candidate;
            name = entryName(record, recordSize);
            // Item offsets count from the data area, which follows the start record, the entries,
            // the end record and the id map. Three entries therefore make five records to step
            // over.
            dataStart = toc.tocOffset + recordSize * (uint64_t{toc.itemCount} + 2) + toc.idMapSize() +
                        candidate.itemOffset;
            size = end - candidate.itemOffset;
            tocOffset = toc.tocOffset;
        }
        // An entry with the very version asked for can't be bettered, so the remaining entries and
        // tables are skipped.
        if (candidate.version() == version)
            done = true;
        return true;
    }
};

void FileContainerStorage::readMetadata()
{
    m_metadata.clear();
    m_metadataFlags &= ~(eMetadataFlagText | eMetadataFlagParts);
    if (!isOpen())
        return;
    // The read position is shared with the users of the storage, so it is put back at the end.
    const int64_t saved = tell64();
    if (m_parts.empty())
        m_parts.resize(1);
    seek64(0, eOriginBegin);

    MetadataBlock block;
    uint64_t position = 0;
    // The first block without the marker, or a short read, ends the metadata. `position` counts
    // accepted blocks only, so it does not include that last read.
    while (read(block.bytes.data(), kMetadataBlockSize) == kMetadataBlockSize && isMetadataBlock(block.bytes.data())) {
        block.offset = position;
        position += kMetadataBlockSize;
        const uint32_t type = block.type();
        // The part list grows at once, so that later seeks and reads can reach into the other
        // parts. If there are several parts blocks, the value of the last one stays.
        if (type == eMetadataParts) {
            m_metadataFlags |= eMetadataFlagParts;
            m_metadata.push_back(block);
            m_partsValue = block.partsValue();
            growPartList(block.partCount());
            continue;  // its payload is not skipped
        }
        if (type == eMetadataText) {
            m_metadataFlags |= eMetadataFlagText;
            m_metadata.push_back(block);
            m_description = block.text();
        } else {
            // Blocks of other types are noted in the flags but not kept in the list.
            m_metadataFlags |= eMetadataFlagOther;
        }
        // The payload follows its block directly and has to be skipped to reach the next marker.
        // If the seek fails, the state word carries the failure to the end of the method.
        if (block.payloadSize() != 0) {
            position += block.payloadSize();
            if (!seekTo(position))
                break;
        }
    }
    // The end of the leading metadata, where writeMetadata puts a parts block if there is none.
    m_metadataEnd = position;

    // The outcome is taken before the position is restored and set again afterwards, so the
    // restoring seek can't hide a failure.
    const bool failed = !isUsable();
    restorePosition(saved);
    if (failed)
        m_state = eStateFailed;
}

bool FileContainerStorage::writeMetadata(uint32_t partsValue, const std::string& text)
{
    // Reloads first, because the block offsets, the current parts value and the part count used
    // below come from this pass. For a read-only storage that is all that happens.
    readMetadata();
    if (!isWritable())
        return true;
    const int64_t saved = tell64();
    // The position is restored before the state is set to failed, so the failure is what the
    // caller finds.
    const auto failWith = [&](std::string message) {
        restorePosition(saved);
        m_state = eStateFailed;
        return fail(std::move(message));
    };

    if (!text.empty()) {
        std::array<uint8_t, kTextSize> stored{};
        storeUtf16(text, stored.data(), stored.size());
        // Each text block gets the same text; only the text field changes, and the rest of the
        // block is written back as read.
        for (MetadataBlock& block : m_metadata) {
            if (block.type() != eMetadataText)
                continue;
            std::copy(stored.begin(), stored.end(), block.bytes.begin() + kTextOffset);
            if (!seekTo(block.offset) || write(block.bytes.data(), kMetadataBlockSize) != kMetadataBlockSize)
                return failWith("Error: writeMetadata failed (text block write error).");
        }
        // Decoded from the stored bytes, so the description is what a reader will see, including a
        // cut after 32 units.
        m_description = utf16ToUtf8(stored.data(), stored.size());
    }

    // The parts block is rewritten where it was read. Without one, a new
    // block may only be appended to a stream that holds nothing but
    // metadata: anything else would be overwritten. It must lie in part 0,
    // where a reader looks for it.
    const auto partsBlock = std::find_if(m_metadata.rbegin(), m_metadata.rend(),
                                         [](const MetadataBlock& block) { return block.type() == eMetadataParts; });
    // The search runs backwards, so it picks the last parts block, the same one whose value
    // readMetadata kept.
    const bool havePartsBlock = partsBlock != m_metadata.rend();
    // In a new, empty file both the metadata end and the total size are 0, so the block is
    // appended at offset 0.
    const uint64_t target = havePartsBlock ? partsBlock->offset : m_metadataEnd;
    if (!havePartsBlock && target != totalSize())
        return failWith("Error: writeMetadata failed (no parts block before the contents).");
    // The block must fit into part 0 as a whole. With a maximum of 1000, its end may lie at 1000
    // but not beyond.
    if (target + kMetadataBlockSize > m_maxPartSize)
        return failWith("Error: writeMetadata failed (parts block outside the first part).");
    if (!seekTo(target))
        return failWith("Error: writeMetadata failed (seek error).");

    const uint32_t value = partsValue == kCurrentPartsValue ? m_partsValue : partsValue;
    // Counts slots, including parts not opened yet, and is at least 1 because part 0 belongs to
    // every container.
    const auto partCount = static_cast<uint32_t>(std::max<std::size_t>(m_parts.size(), 1));
    const MetadataBlock block = makePartsBlock(value, partCount, target);
    if (write(block.bytes.data(), kMetadataBlockSize) != kMetadataBlockSize)
        return failWith("Error: writeMetadata failed (parts block write error).");
    // Keeps the list in memory in step with the stream without another read. An appended block
    // also moves the metadata end.
    if (havePartsBlock) {
        *partsBlock = block;
    } else {
        m_metadata.push_back(block);
        m_metadataFlags |= eMetadataFlagParts;
        m_metadataEnd += kMetadataBlockSize;
    }
    m_partsValue = value;
    restorePosition(saved);
    flush();
    return true;
}

bool FileContainerStorage::getAvailableTocs()
{
    return getAvailableTocsFromRange(m_tocs, 0, kWholeStream);
}

bool FileContainerStorage::getAvailableTocsFromRange(std::vector<TocInfo>& tocs, uint64_t offset, uint64_t length)
{
    if (!isOpen())
        return false;
    const int64_t saved = tell64();
    uint64_t rangeEnd = 0;
    // A range that would pass 64 bits is treated as open-ended.
    if (!checkedAdd(offset, length, rangeEnd))
        rangeEnd = std::numeric_limits<uint64_t>::max();
    // The yardstick for counts and sizes read from the file: whatever reaches beyond it is
    // refused.
    const uint64_t streamSize = totalSize();

    const auto succeed = [&] {
        restorePosition(saved);
        return true;
    };
    // Every failure leaves the storage failed; the tables found before stay.
    const auto failWith = [&](const char* what) {
        restorePosition(saved);
        m_state = eStateFailed;
        if (what)
            m_lastError = fmt::format("Error: getAvailableTocsFromRange failed ({}), range offset = {}, length = {}",
                                      what, offset, length);
        return false;
    };

    if (!seekTo(offset))
        return failWith("stream error");
    MetadataBlock block;
    uint64_t position = offset;
    std::size_t got = read(block.bytes.data(), kMetadataBlockSize);
    // Reading nothing at the start of the range is a failure, whereas a stream that ends after its
    // metadata blocks is a success without tables.
    if (got == 0)
        return failWith("stream read error");
    while (got == kMetadataBlockSize && isMetadataBlock(block.bytes.data())) {
        // `position` is tracked by hand as the end of the block and its payload. Without a payload
        // the stream is already there and needs no seek.
        position += kMetadataBlockSize + block.payloadSize();
        if (block.payloadSize() != 0 && !seekTo(position))
            return failWith("stream seek error");
        // Metadata that fills the range leaves no place for a table. This fails without replacing
        // the last error text.
        if (position >= rangeEnd)
            return failWith(nullptr);
        got = read(block.bytes.data(), kMetadataBlockSize);
        if (got == 0)
            return isUsable() ? succeed() : failWith(nullptr);
        if (got < kMetadataBlockSize)
            return succeed();  // a table needs two records: the rest holds none
    }

    // The first start record decides the record size of the whole scan.
    if (!seekTo(position))
        return failWith("stream seek error");
    Record record{};
    // The metadata test has already consumed the bytes of this record, hence the seek back. The
    // version is in its first four bytes, so the smaller size is read first and the rest of a
    // large record only when the version calls for it.
    got = read(record.data(), kRecordSize);
    if (got < kRecordSize)
        return succeed();
    const std::size_t recordSize = DETAIL::recordSize(loadU32(record.data()));
    if (recordSize > kRecordSize)
        got += read(record.data() + kRecordSize, recordSize - kRecordSize);

    // At the top of each round `record` holds the start record found at `position`. Fewer bytes
    // than a record end the chain, which counts as success.
    while (got == recordSize) {
        if (!isStartRecord(record.data()))
            return failWith("stream read marker error");
        TocInfo toc;
        toc.tocOffset = position;
        toc.recordVersion = loadU32(record.data());
        toc.itemCount = loadU32(record.data() + kItemCountOffset);
        toc.dataSize = loadU64(record.data() + kDataSizeOffset);
        position += recordSize;

        if (loadU32(record.data() + kFlagsOffset) & kFlagIdMap) {
            // The count is checked against the stream before anything is allocated.
            const uint64_t mapSize = uint64_t{toc.itemCount} * kIdMapEntrySize;
            // The first test keeps the subtraction from wrapping. The product can't overflow,
            // since a 32-bit count is widened before it is multiplied.
            if (position > streamSize || mapSize > streamSize - position)
                return failWith("stream read mapping error");
            std::vector<uint8_t> bytes(mapSize);
            if (read(bytes.data(), bytes.size()) != bytes.size())
                return failWith("stream read mapping error");
            std::vector<IdMapEntry> map(toc.itemCount);
            // Each map entry is a content id followed by the index of its entry record.
            for (std::size_t i = 0; i < map.size(); ++i)
                map[i] = {loadU32(&bytes[i * kIdMapEntrySize]), loadU32(&bytes[i * kIdMapEntrySize + 4])};
            toc.idMap = std::move(map);
            position += mapSize;
        }
        tocs.push_back(std::move(toc));

        // Over the entries, the end record and the data area.
        uint64_t recordsSize = 0;
        uint64_t next = 0;
        // The start record is already behind `position`, so the count plus one covers the entries
        // and the end record. The count is widened before the addition, or 0xFFFFFFFF would wrap
        // to 0. Each sum is checked before its result is used.
        if (!checkedMul(recordSize, uint64_t{tocs.back().itemCount} + 1, recordsSize) ||
            !checkedAdd(position, recordsSize, next) || !checkedAdd(next, tocs.back().dataSize, next) ||
            next > streamSize || !seekTo(next))
            return failWith("stream seek data error");
        position = next;
        // Must be tested before the next read: in a range inside a larger stream, the bytes that
        // follow belong to something else.
        if (position == rangeEnd)
            return succeed();  // the range holds exactly this chain of tables

        got = read(record.data(), recordSize);
        if (!isUsable())
            return failWith("stream read data error");
        // Whatever was read has to end before the range does. At the end of the stream `got` is 0,
        // so an open-ended scan passes here and leaves the loop.
        if (position + got >= rangeEnd)
            return failWith("stream read outside range error");
    }
    return succeed();
}

bool FileContainerStorage::checkIntegrity()
{
    if (!isOpen())
        return false;
    const int64_t saved = tell64();
    // Uses tables already collected, or scans for them now. With no tables the loop below has
    // nothing to test and the result is true.
    if (m_tocs.empty())
        getAvailableTocs();

    bool intact = true;
    for (const TocInfo& toc : m_tocs) {
        uint64_t dataEnd = 0;
        // The end of the data is computed with a check, as a size from the file could push it past
        // 64 bits; such a table counts as damaged.
        const bool representable = checkedAdd(toc.dataOffset(), toc.dataSize, dataEnd);
        // The seek stands before `intact` so that it is made even after an earlier failure.
        intact = seekTo(toc.tocOffset) && intact;
        intact = seekTo(toc.dataOffset()) && intact;
        intact = representable && seekTo(dataEnd) && intact;
    }
    restorePosition(saved);
    if (!intact)
        m_state = eStateFailed;
    return intact;
}

bool FileContainerStorage::haveTables()
{
    // An empty list stands for "not scanned", so a container without tables is scanned again at
    // each lookup. Tables found before a failed scan stopped are still used.
    if (m_tocs.empty())
        getAvailableTocs();
    return !m_tocs.empty();
}

bool FileContainerStorage::findContentByName(const std::string& name, uint32_t version, ContentInfo& info)
{
    // A non-null name selects the lookup by name, and the id is then ignored.
    return findContent(&name, 0, version, info);
}

bool FileContainerStorage::findContentById(uint32_t contentId, uint32_t version, ContentInfo& info)
{
    return findContent(nullptr, contentId, version, info);
}

bool FileContainerStorage::findContent(const std::string* name, uint32_t contentId, uint32_t version,
                                       ContentInfo& info)
{
    // The root answers only while nothing is chained below it; openContentFromSubpath clears the
    // chain for this reason.
    if (child() || !isOpen() || !haveTables())
        return false;
    // The first table's record size holds for all, as in the scan.
    const std::size_t recordSize = m_tocs.front().recordSize();
    Candidate best;
    bool done = false;
    for (const TocInfo& toc : m_tocs) {
        // The id map helps only a lookup by id; names, and tables without a map, need the pass
        // over the entries. False means a read error or an entry outside its data area, while a
        // missing match returns true with `best` unchanged.
        const bool read = !name && toc.idMap ? searchIdMap(toc, recordSize, contentId, version, best, done)
                                             : searchTable(toc, recordSize, name, contentId, version, best, done);
        if (!read) {
            m_state = eStateFailed;
            return false;
        }
        // Without an exact version the search goes on through the other tables, as a later one may
        // hold a higher version.
        if (done)
            break;
    }
    if (!best.found)
        return false;

    uint64_t partIndex = 0;
    uint64_t partStart = 0;
    // `info` is filled only after the part is known, so a failed lookup leaves the caller's value
    // untouched.
    if (!locatePart(best.dataStart, partIndex, partStart)) {
        m_state = eStateFailed;
        return false;
    }
    info.name = best.name;
    info.key = best.entry.key;
    info.attributeA = best.entry.attributeA;
    info.attributeB = best.entry.attributeB;
    info.partIndex = static_cast<uint32_t>(partIndex);
    info.dataStart = best.dataStart;
    info.size = best.size;
    info.tocOffset = best.tocOffset;
    return true;
}

bool FileContainerStorage::searchTable(const TocInfo& toc, std::size_t recordSize, const std::string* name,
                                       uint32_t contentId, uint32_t version, Candidate& candidate, bool& done)
{
    if (toc.itemCount == 0)
        return true;
    Record current{};
    Record next{};
    // The entries start behind the start record and the id map. One record is read ahead, because
    // an item's size depends on the record after its entry.
    if (!seekTo(toc.tocOffset + recordSize + toc.idMapSize()) || read(current.data(), recordSize) != recordSize)
        return false;
    for (uint32_t i = 0; i < toc.itemCount && !done; ++i) {
        // For the last entry this reads the end record, so a table of n entries takes n + 1 reads.
        if (read(next.data(), recordSize) != recordSize)
            return false;
        const EntryRecord entry = parseEntry(current.data());
        // The version is compared first, which spares decoding the name of entries that can't
        // match.
        const bool matches = (version == kAnyVersion || entry.version() == version) &&
                             (name ? entryName(current.data(), recordSize) == *name : entry.contentId() == contentId);
        if (matches && !candidate.consider(toc, recordSize, current.data(), next.data(), version, done))
            return false;
        // The record read ahead becomes the current one and its buffer is reused for the next
        // read.
        std::swap(current, next);
    }
    return true;
}

bool FileContainerStorage::searchIdMap(const TocInfo& toc, std::size_t recordSize, uint32_t contentId,
                                       uint32_t version, Candidate& candidate, bool& done)
{
    // The binary search relies on the map being sorted by ascending content id. With the ids 3, 7
    // and 9, a search for 9 tries 7 and then 9; a search for 8 ends with low and high both 2,
    // which means no match.
    const std::vector<IdMapEntry>& map = *toc.idMap;
    std::size_t low = 0;
    std::size_t high = map.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (map[middle].contentId == contentId) {
            low = middle;
            break;
        }
        if (map[middle].contentId < contentId)
            low = middle + 1;
        else
            high = middle;
    }
    // The entry index comes from the file, so it is held against the entry count, which is also
    // the size of the map, before an offset is made from it.
    if (low >= high || map[low].entryIndex >= map.size())
        return true;

    Record entry{};
    Record next{};
    const uint64_t entryOffset = toc.tocOffset + recordSize + toc.idMapSize() + map[low].entryIndex * recordSize;
    if (!seekTo(entryOffset) || read(entry.data(), recordSize) != recordSize)
        return false;
    const EntryRecord parsed = parseEntry(entry.data());
    // An entry that is not the one the map names is no match.
    if (parsed.contentId() != contentId || (version != kAnyVersion && parsed.version() != version))
        return true;
    // The record after the entry, another entry or the end record, is needed for the item's size.
    if (read(next.data(), recordSize) != recordSize)
        return false;
    return candidate.consider(toc, recordSize, entry.data(), next.data(), version, done);
}

}  // namespace VQ::GP
