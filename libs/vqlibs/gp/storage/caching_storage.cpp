/*
 * Queues written bytes in a ring buffer and hands them on in order, so the wrapped storage's
 * position lags behind the logical one by the buffered count. Bytes leave the buffer through
 * flush, which drops just what the wrapped storage accepted. A flush that falls short before a
 * read or seek fails this storage.
 */
#include "gp/storage/caching_storage.hpp"

#include <algorithm>

namespace VQ::GP {

CachingStorage::CachingStorage(IStorage* storage, bool ownsStorage, uint32_t capacity)
    : m_storage(storage), m_ownsStorage(ownsStorage), m_cache(capacity, 1)
{
    m_mode = storage ? storage->mode() : eModeNone;
    m_state = storage ? eStateGood : eStateClosed;
}

CachingStorage::~CachingStorage()
{
    // flush dereferences m_storage and writes to it, so it needs the null check and must precede
    // the delete.
    if (m_storage)
        flush();
    if (m_ownsStorage)
        delete m_storage;
    m_mode = eModeNone;
    m_state = eStateClosed;
}

bool CachingStorage::flush(uint32_t limit)
{
    const uint32_t buffered = m_cache.buffered();
    uint32_t remaining = limit == 0 ? buffered : std::min(limit, buffered);
    while (remaining > 0) {
        // Each pass writes one contiguous run, so bytes lying in two runs take two writes.
        const auto run = m_cache.readableRun(0);
        const auto piece = static_cast<uint32_t>(std::min<std::size_t>(run.size(), remaining));
        const std::size_t written = m_storage->write(run.data(), piece);
        m_cache.consume(static_cast<uint32_t>(std::min<std::size_t>(written, piece)));
        if (written != piece)
            return false;
        remaining -= piece;
    }
    return true;
}

std::size_t CachingStorage::write(const void* src, std::size_t len)
{
    if (!isUsable())
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(src);
    const uint32_t capacity = m_cache.capacity();
    // With a capacity of 8, 6 bytes cached and 4 arriving, 4 old bytes go out. With 20 arriving
    // the cache empties, 12 go straight through and the last 8 are cached.
    if (len > m_cache.free() && !flush(static_cast<uint32_t>(std::min<std::size_t>(len, capacity))))
        return 0;

    std::size_t direct = 0;
    if (len > capacity) {
        direct = len - capacity;
        const std::size_t accepted = m_storage->write(bytes, direct);
        if (accepted < direct)
            return accepted;
    }
    const unsigned char* rest = bytes + direct;
    return direct + m_cache.write(&rest, static_cast<uint32_t>(len - direct));
}

std::size_t CachingStorage::read(void* dst, std::size_t len)
{
    if (!isUsable())
        return 0;
    // Cached bytes belong before anything read from here on.
    if (!flush()) {
        m_state = eStateFailed;
        return 0;
    }
    return m_storage->read(dst, len);
}

int64_t CachingStorage::tell64()
{
    if (!m_storage)
        return -1;
    // The cast to uint32_t keeps a position with its top bit set from counting as negative.
    return static_cast<int64_t>(static_cast<uint32_t>(m_storage->tell())) + m_cache.buffered();
}

void CachingStorage::seek64(int64_t offset, int origin)
{
    // Cached bytes belong at the old position, so they go out before the wrapped storage moves.
    if (!flush()) {
        m_state = eStateFailed;
        return;
    }
    m_storage->seek64(offset, origin);
}

}  // namespace VQ::GP
