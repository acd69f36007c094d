/*
 * Decodes metadata blocks and computes table block offsets, and tells whether a file is a
 * container. The block accessors read their fields from the raw bytes on each call, so checkFile
 * can fill a block with a single read and then ask it for the payload size that leads to the next
 * one.
 */
#include "gp/storage/file_container.hpp"

#include "gp/init.hpp"
#include "gp/storage/file_container_records.hpp"
#include "gp/storage/file_storage.hpp"

namespace VQ::GP::FileContainer {

using namespace DETAIL;

std::size_t TocInfo::recordSize() const
{
    return DETAIL::recordSize(recordVersion);
}

uint64_t TocInfo::dataOffset() const
{
    // The 2 stands for the start and end records. Three items with 160-byte records and an id map
    // put the data 5 * 160 + 24 = 824 bytes after tocOffset.
    return tocOffset + recordSize() * (uint64_t{itemCount} + 2) + idMapSize();
}

ContentInfo::ContentInfo() : name(containerItemDefaultName()) {}

uint32_t MetadataBlock::type() const
{
    return loadU32(bytes.data() + kTypeOffset);
}

uint32_t MetadataBlock::partsValue() const
{
    return loadU32(bytes.data() + kPartsValueOffset);
}

uint32_t MetadataBlock::partCount() const
{
    return loadU32(bytes.data() + kPartCountOffset);
}

uint32_t MetadataBlock::payloadSize() const
{
    return loadU32(bytes.data() + kPayloadSizeOffset);
}

std::string MetadataBlock::text() const
{
    return utf16ToUtf8(bytes.data() + kTextOffset, kTextSize);
}

bool checkFile(const std::string& path, std::vector<MetadataBlock>* blocks)
{
    FileStorage file;
    if (!file.open(path, IStorage::eModeRead, FileStorage::eLockNone) || !file.isUsable())
        return false;

    MetadataBlock block;
    uint64_t position = 0;
    bool collected = false;
    while (file.read(block.bytes.data(), kMetadataBlockSize) == kMetadataBlockSize &&
           isMetadataBlock(block.bytes.data())) {
        // Without a list to fill, the first block already settles the answer.
        if (!blocks)
            return true;
        block.offset = position;
        blocks->push_back(block);
        collected = true;
        position += kMetadataBlockSize + block.payloadSize();
        // With no payload the file already stands at the next block.
        if (block.payloadSize() != 0) {
            file.seek64(static_cast<int64_t>(position), IStorage::eOriginBegin);
            if (!file.isUsable())
                return false;
        }
    }
    if (collected)
        return true;

    // No metadata: the file must begin with a start record.
    std::array<uint8_t, kLargeRecordSize> record{};
    // The loop has consumed bytes from the start, so the check goes back to offset 0.
    file.seek64(0, IStorage::eOriginBegin);
    if (file.read(record.data(), kRecordSize) != kRecordSize)
        return false;
    // A first word of 1 means a 640-byte record, so the other 480 bytes are read before it is
    // checked.
    if (loadU32(record.data()) == 1 &&
        file.read(record.data() + kRecordSize, kLargeRecordSize - kRecordSize) != kLargeRecordSize - kRecordSize)
        return false;
    return isStartRecord(record.data());
}

}  // namespace VQ::GP::FileContainer
