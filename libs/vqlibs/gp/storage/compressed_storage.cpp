/*
 * Maps one uncompressed position, m_position, onto a chain of chunks in the wrapped storage.
 * Either no chunk is open, one is open for reading or one is being written, told apart by
 * m_chunkOpen and m_writing. Bytes pass through m_codecStorage, which is the window over the
 * payload or a zlib storage on top of that window. Reading parses a header and opens its chunk;
 * writing reserves a header and fills it in at the end, so finaliseChunk has to run before the
 * storage is read, moved or released.
 */
#include "gp/storage/compressed_storage.hpp"

#include "gp/storage/byte_swap.hpp"
#include "gp/storage/zlib_storage.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace VQ::GP {
namespace {

bool isKnownTag(uint32_t tag)
{
    return tag == CompressedStorage::kDataTag || tag == CompressedStorage::kVersionedDataTag
           || tag == CompressedStorage::kInfoTag;
}

bool isKnownCodec(uint32_t codec)
{
    return codec == CompressedStorage::kCodecNone || codec == CompressedStorage::kCodecZlib;
}

// A version word is converted unless it already reads 1.
uint32_t versionWord(uint32_t raw, bool swapped)
{
    // With `swapped` set, 0x02000000 becomes 2, while a word that reads 1 stays 1.
    return raw == 1 || !swapped ? raw : swapBytes(raw);
}

}  // namespace

CompressedStorage::CompressedStorage() : CompressedStorage(Options{}) {}

CompressedStorage::CompressedStorage(IStorage* storage, bool ownsStorage)
    : CompressedStorage(storage, ownsStorage, Options{})
{
}

CompressedStorage::CompressedStorage(const Options& options)
    : m_options(options), m_codec(options.codec), m_info(options.info), m_byteOrder(options.byteOrder)
{
}

CompressedStorage::CompressedStorage(IStorage* storage, bool ownsStorage, const Options& options)
    : CompressedStorage(options)
{
    open(storage, ownsStorage);
}

CompressedStorage::~CompressedStorage()
{
    close();
}

void CompressedStorage::open(IStorage* storage, bool ownsStorage)
{
    // The previous storage is finalised and released before the members describing it are
    // overwritten.
    close();
    m_storage = storage;
    m_ownsStorage = ownsStorage;
    // Headers that are read overwrite these three, so they start again from the options.
    m_codec = m_options.codec;
    m_info = m_options.info;
    m_byteOrder = m_options.byteOrder;
    m_infoDone = false;
    m_position = 0;
    m_mode = storage ? storage->mode() : eModeNone;
    if (!storage)
        m_state = eStateClosed;
    else
        m_state = storage->isOpen() && storage->state() != eStateFailed ? eStateGood : eStateFailed;
}

bool CompressedStorage::close()
{
    const bool finalised = !m_writing || finaliseChunk();
    // finaliseChunk leaves the flag set when it fails; a later close would then try again with no
    // storage.
    m_writing = false;
    closeChunk(false);
    if (m_ownsStorage)
        delete m_storage;
    m_storage = nullptr;
    m_ownsStorage = false;
    m_mode = eModeNone;
    m_state = eStateClosed;
    return finalised;
}

uint32_t CompressedStorage::word(uint32_t value) const
{
    // Swapping is its own inverse, so this serves words read and words written alike.
    return m_byteOrder == 1 ? value : swapBytes(value);
}

CompressedStorage::eHeader CompressedStorage::readChunkHeader()
{
    m_headerPosition = static_cast<uint32_t>(m_storage->tell());
    m_chunkStart = m_position;
    for (;;) {
        uint32_t tag = 0;
        const std::size_t tagBytes = m_storage->read(&tag, sizeof tag);
        // Only a read of no bytes at all counts as the end of the chain.
        if (tagBytes == 0)
            return eHeader::End;
        bool swapped = false;
        if (!isKnownTag(tag)) {
            tag = swapBytes(tag);
            swapped = true;
            if (!isKnownTag(tag))
                return eHeader::Bad;
        }
        // Set before any call of word() below, which depends on it; chunks written later use this
        // order too.
        m_byteOrder = swapped ? 2 : 1;

        uint32_t version = 0;
        // The version is the first of four bytes here, so it needs no swapping: 02 00 00 00 gives
        // 2 in either order.
        if (tag == kVersionedDataTag) {
            uint8_t bytes[4] = {};
            m_storage->read(bytes, sizeof bytes);
            version = bytes[0];
        } else {
            m_storage->read(&version, sizeof version);
            version = versionWord(version, swapped);
        }
        if (!m_storage->isUsable())
            return eHeader::Bad;

        if (tag == kInfoTag) {
            Info info;
            info.version = version;
            if (m_storage->read(info.opaque.data(), info.opaque.size()) != info.opaque.size()
                || m_storage->read(&info.value, sizeof info.value) != sizeof info.value)
                return eHeader::Bad;
            info.value = word(info.value);
            m_info = info;
            // An info chunk holds no bytes of the sequence, so m_chunkStart stays and only the
            // header position moves behind it. With m_infoDone set, beginChunk will not write a
            // second one.
            m_headerPosition = static_cast<uint32_t>(m_storage->tell());
            m_infoDone = true;
            continue;
        }
        if (!readDescriptor(version, swapped))
            return eHeader::Bad;
        // Chunks written after this one take over its codec.
        m_codec = m_descriptor.codec;
        return eHeader::Chunk;
    }
}

bool CompressedStorage::readDescriptor(uint32_t version, bool swapped)
{
    uint32_t words[4] = {};
    if (version == 1) {
        // One codec byte and three ignored bytes, then the two sizes.
        if (m_storage->read(words, 12) != 12)
            return false;
        static constexpr uint32_t kCodecs[] = {kCodecNone, kCodecZlib};
        uint8_t codec = 0;
        // Copies the first byte in memory, so the result does not depend on the byte order. The
        // check below keeps it a valid index into kCodecs: 0 is plain, 1 is zlib.
        std::memcpy(&codec, words, 1);
        if (codec > 1)
            return false;
        m_descriptor = {kDescriptorMagic, kCodecs[codec], word(words[1]), word(words[2])};
        return true;
    }
    if (version != 2 || m_storage->read(words, sizeof words) != sizeof words)
        return false;
    if (swapped)
        std::transform(std::begin(words), std::end(words), std::begin(words), [](uint32_t w) { return swapBytes(w); });
    m_descriptor = {words[0], words[1], words[2], words[3]};
    return isKnownCodec(m_descriptor.codec);
}

// Expects the storage to stand at the first payload byte, because the window starts at its current
// position. On failure the caller has to call closeChunk, as the window is already open by then.
bool CompressedStorage::openChunk()
{
    // A chunk being written has a payload size of 0 and allocates no buffer. Once allocated, the
    // buffer is kept for later chunks.
    if (m_descriptor.payloadSize != 0 && m_options.readAheadSize != 0 && !m_readAhead) {
        m_readAhead.reset(new (std::nothrow) uint8_t[m_options.readAheadSize]);
        if (!m_readAhead)
            return false;
    }
    m_fill = m_index = 0;
    // For a chunk being written the length is 0, which gives a window without an end.
    m_window.open(m_storage, false, static_cast<uint32_t>(m_storage->tell()), m_descriptor.payloadSize);
    if (m_descriptor.codec == kCodecNone) {
        m_codecStorage = &m_window;
        return true;
    }
    if (m_descriptor.codec != kCodecZlib)
        return false;
    auto zlib = std::make_unique<ZLibStorage>(m_options.level);
    if (!zlib->init(&m_window, m_descriptor.uncompressedSize))
        return false;
    m_zlib = std::move(zlib);
    m_codecStorage = m_zlib.get();
    return true;
}

void CompressedStorage::closeChunk(bool skipPayload)
{
    // Taken while the window is still open. A payload of 100 bytes starting at 24 puts the next
    // header at 124, even if the inflater stopped at 120.
    const uint64_t payloadEnd = static_cast<uint64_t>(m_window.start()) + m_window.length();
    // The zlib storage writes its last bytes into the window when it is deleted, so it has to go
    // before the window closes.
    m_zlib.reset();
    m_codecStorage = nullptr;
    m_window.close();
    m_fill = m_index = 0;
    // The inflater may stop before the end of its payload (the zlib trailer
    // is not needed to deliver the bytes); the next header follows the payload.
    if (skipPayload && m_chunkOpen)
        m_storage->seek64(static_cast<int64_t>(payloadEnd), eOriginBegin);
    m_chunkOpen = false;
}

// Delivers up to `len` bytes of the open chunk without moving m_position; the caller does that and
// keeps `len` within the chunk.
std::size_t CompressedStorage::takeFromChunk(uint8_t* dst, std::size_t len)
{
    if (!m_readAhead)
        return m_codecStorage->read(dst, len);
    std::size_t taken = 0;
    while (taken < len) {
        bool shortRefill = false;
        if (m_index == m_fill) {
            // m_position still stands where the call began, so the bytes already taken are
            // subtracted too. With the chunk's end at 100, position 90 and 4 taken, 6 are left,
            // and the refill asks for no more than that.
            const uint64_t left = chunkEnd() - m_position - taken;
            const auto request = static_cast<uint32_t>(std::min<uint64_t>(m_options.readAheadSize, left));
            m_fill = static_cast<uint32_t>(m_codecStorage->read(m_readAhead.get(), request));
            m_index = 0;
            shortRefill = m_fill < request;
        }
        const std::size_t count = std::min<std::size_t>(len - taken, m_fill - m_index);
        std::memcpy(dst + taken, m_readAhead.get() + m_index, count);
        m_index += static_cast<uint32_t>(count);
        taken += count;
        // What a short refill brought is still delivered, but asking again could loop forever on a
        // source that gives nothing.
        if (shortRefill)
            break;
    }
    return taken;
}

std::size_t CompressedStorage::read(void* dst, std::size_t len)
{
    if (!isUsable())
        return 0;
    // The storage stands behind the chunk being written, and its header must be in place before
    // the next one is looked for.
    if (m_writing && !finaliseChunk()) {
        m_state = eStateFailed;
        return 0;
    }
    auto* out = static_cast<uint8_t*>(dst);
    std::size_t delivered = 0;
    while (delivered < len) {
        if (!m_chunkOpen) {
            const eHeader header = readChunkHeader();
            if (header == eHeader::End)
                m_state = eStateFailed;
            if (header != eHeader::Chunk)
                break;
            if (!openChunk()) {
                closeChunk(false);
                m_state = eStateFailed;
                break;
            }
            m_chunkOpen = true;
        }
        // Limits each pass to one chunk. With two chunks of 10 bytes, a read of 15 from the start
        // takes 10, closes the first chunk, opens the second and takes 5. An empty chunk gives 0
        // and is closed at once.
        const auto wanted = static_cast<std::size_t>(std::min<uint64_t>(chunkEnd() - m_position, len - delivered));
        const std::size_t taken = wanted == 0 ? 0 : takeFromChunk(out + delivered, wanted);
        delivered += taken;
        m_position += static_cast<uint32_t>(taken);
        // Closing as soon as the last byte is taken leaves the storage at the next header.
        if (m_position == chunkEnd())
            closeChunk(true);
        if (taken < wanted) {
            m_state = eStateFailed;
            break;
        }
    }
    return delivered;
}

bool CompressedStorage::writeInfo()
{
    // Tag, version, 48 opaque bytes and value make 60 bytes. The opaque bytes are written as they
    // are, in either byte order.
    const uint32_t head[2] = {word(kInfoTag), word(m_info.version)};
    const uint32_t value = word(m_info.value);
    return m_storage->write(head, sizeof head) == sizeof head
           && m_storage->write(m_info.opaque.data(), m_info.opaque.size()) == m_info.opaque.size()
           && m_storage->write(&value, sizeof value) == sizeof value;
}

bool CompressedStorage::beginChunk()
{
    // Drops a chunk that was open for reading, since both directions share the window and the
    // codec storage.
    closeChunk(false);
    if (!m_infoDone) {
        if (!writeInfo())
            return false;
        m_infoDone = true;
    }
    m_headerPosition = static_cast<uint32_t>(m_storage->tell());
    m_chunkStart = m_position;
    // The sizes are unknown until the chunk ends, so 24 zero bytes keep the header's place for
    // finaliseChunk.
    const uint8_t placeholder[kHeaderSize] = {};
    if (m_storage->write(placeholder, sizeof placeholder) != sizeof placeholder)
        return false;
    m_descriptor = {0, m_codec, 0, 0};
    if (!openChunk()) {
        closeChunk(false);
        return false;
    }
    m_chunkOpen = true;
    // Set only once the chunk is open, so a failed start is never finalised.
    m_writing = true;
    m_chunkBytes = 0;
    return true;
}

std::size_t CompressedStorage::write(const void* src, std::size_t len)
{
    // An empty write returns before beginChunk and so creates no chunk.
    if (!isUsable() || len == 0)
        return 0;
    if (!m_writing && !beginChunk()) {
        m_state = eStateFailed;
        return 0;
    }
    // Keeps m_position within 32 bits: at 4294967290, at most 5 more bytes are taken.
    len = std::min<std::size_t>(len, std::numeric_limits<uint32_t>::max() - m_position);
    const std::size_t accepted = m_codecStorage->write(src, len);
    m_chunkBytes += static_cast<uint32_t>(accepted);
    m_position += static_cast<uint32_t>(accepted);
    return accepted;
}

// Fills in the header reserved by beginChunk, then returns the storage to the end of the payload
// so that the next chunk follows it. On failure m_writing stays set.
bool CompressedStorage::finaliseChunk()
{
    // Deleting the zlib storage finishes its stream into the window.
    closeChunk(false);
    const int64_t end = m_storage->tell64();
    const int64_t payloadStart = int64_t{m_headerPosition} + int64_t{kHeaderSize};
    bool ok = m_storage->isUsable() && end >= payloadStart;
    if (ok) {
        // The payload size is measured from the storage, after the codec has written its last
        // bytes. With the header at 60 the payload starts at 84, and an end at 184 gives 100. The
        // uncompressed size comes from m_chunkBytes.
        const auto payload = static_cast<uint32_t>(end - payloadStart);
        const uint32_t header[6] = {word(kDataTag), word(2),       word(m_options.magic),
                                    word(m_codec),  word(payload), word(m_chunkBytes)};
        m_storage->seek64(m_headerPosition, eOriginBegin);
        ok = m_storage->write(header, sizeof header) == sizeof header;
        m_storage->seek64(end, eOriginBegin);
        ok = ok && m_storage->isUsable();
    }
    if (!ok) {
        m_state = eStateFailed;
        return false;
    }
    m_writing = false;
    return true;
}

int64_t CompressedStorage::tell64()
{
    // Counts uncompressed bytes of the sequence, not the offset in the wrapped storage.
    return isOpen() ? static_cast<int64_t>(m_position) : -1;
}

void CompressedStorage::seek64(int64_t offset, int origin)
{
    // A relative seek needs a usable storage, while a seek from the beginning is also accepted in
    // the failed state and can clear it.
    if (!m_storage || (origin == eOriginCurrent && !isUsable()))
        return;
    if (m_writing && !finaliseChunk())
        return;

    int64_t target = 0;
    if (origin == eOriginBegin)
        target = offset;
    else if (origin == eOriginCurrent)
        target = static_cast<int64_t>(m_position) + offset;
    else
        return;
    if (target < 0 || target > int64_t{std::numeric_limits<uint32_t>::max()}) {
        m_state = eStateFailed;
        return;
    }

    // Nothing has to move, but a failure is cleared, for example after a read that ran past the
    // last chunk.
    if (target == m_position) {
        m_state = eStateGood;
        return;
    }
    // A target inside the open chunk and ahead is reached without parsing headers. One exactly at
    // the chunk's end takes the walk below, which stops at the next header.
    if (m_chunkOpen && target > m_position && static_cast<uint64_t>(target) < chunkEnd()) {
        const auto skip = static_cast<uint64_t>(target - m_position);
        // The codec storage is ahead of m_position by the buffered bytes. With 3 buffered, a skip
        // of 2 only moves the index, while a skip of 10 moves the codec storage 7 further and
        // discards the buffer.
        const uint32_t buffered = m_fill - m_index;
        if (skip <= buffered) {
            m_index += static_cast<uint32_t>(skip);
        } else {
            m_codecStorage->seek64(static_cast<int64_t>(skip - buffered), eOriginCurrent);
            m_fill = m_index = 0;
        }
        m_position = static_cast<uint32_t>(target);
        m_state = m_codecStorage->isUsable() ? eStateGood : eStateFailed;
        return;
    }

    // Other targets are found by walking the headers from offset 0. With chunks of 100 bytes,
    // target 250 skips two payloads, opens the third chunk and moves to 50 inside it. A target
    // past the last chunk fails when no further header is found.
    closeChunk(false);
    m_storage->seek64(0, eOriginBegin);
    m_position = 0;
    if (!m_storage->isUsable()) {
        m_state = eStateFailed;
        return;
    }
    m_state = eStateGood;
    while (m_position < target) {
        if (readChunkHeader() != eHeader::Chunk) {
            m_state = eStateFailed;
            return;
        }
        if (static_cast<uint64_t>(target) < chunkEnd()) {
            if (!openChunk()) {
                closeChunk(false);
                m_state = eStateFailed;
                return;
            }
            m_chunkOpen = true;
            // m_position still equals the chunk's start, so the difference is the offset inside
            // the chunk.
            m_codecStorage->seek64(target - m_position, eOriginBegin);
            m_position = static_cast<uint32_t>(target);
            if (!m_codecStorage->isUsable())
                m_state = eStateFailed;
            return;
        }
        // The header has just been read, so the payload size leads from here to the next header.
        m_storage->seek64(m_descriptor.payloadSize, eOriginCurrent);
        m_position = static_cast<uint32_t>(chunkEnd());
        if (!m_storage->isUsable()) {
            m_state = eStateFailed;
            return;
        }
    }
}

}  // namespace VQ::GP
