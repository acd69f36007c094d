/*
 * Translates between window positions and positions of a wrapped storage, which holds the only
 * cursor. `open` does not move that cursor, so a caller has to seek to the window's start unless
 * the storage already stands inside the window. Until then `tell64` gives -1 for a position before
 * the start. Ownership is decided per `open` call, and `releaseStorage` is the one place that
 * deletes.
 */
#include "gp/storage/range_limiting_storage.hpp"

namespace VQ::GP {

RangeLimitingStorage::RangeLimitingStorage(IStorage* storage, bool ownsStorage, uint32_t start, uint32_t length)
{
    open(storage, ownsStorage, start, length);
}

RangeLimitingStorage::~RangeLimitingStorage()
{
    releaseStorage();
}

void RangeLimitingStorage::releaseStorage()
{
    if (m_ownsStorage)
        delete m_storage;
    // Clearing both fields makes a second release harmless, as when the destructor runs after
    // `close`.
    m_storage = nullptr;
    m_ownsStorage = false;
}

void RangeLimitingStorage::open(IStorage* storage, bool ownsStorage, uint32_t start, uint32_t length)
{
    // Opening the same storage again only changes the window; releasing it first would delete an
    // owned storage that is still needed.
    if (storage != m_storage)
        releaseStorage();
    m_storage = storage;
    m_ownsStorage = ownsStorage;
    m_start = start;
    m_length = length;
    m_mode = storage ? storage->mode() : eModeNone;
    m_state = storage ? eStateGood : eStateClosed;
}

void RangeLimitingStorage::close()
{
    releaseStorage();
    m_mode = eModeNone;
    m_state = eStateClosed;
}

std::size_t RangeLimitingStorage::read(void* dst, std::size_t len)
{
    if (!isUsable())
        return 0;
    if (m_length != 0) {
        const uint64_t position = wrappedPosition();
        if (position < m_start || position > end())
            return 0;
        // With start 100, length 50 and the storage at 140, a read of 20 is cut to 10.
        if (len > end() - position)
            len = static_cast<std::size_t>(end() - position);
    }
    return m_storage->read(dst, len);
}

std::size_t RangeLimitingStorage::write(const void* src, std::size_t len)
{
    return isUsable() ? m_storage->write(src, len) : 0;
}

int64_t RangeLimitingStorage::tell64()
{
    if (!m_storage)
        return -1;
    const uint64_t position = wrappedPosition();
    if (position < m_start || (m_length != 0 && position > end()))
        return -1;
    return static_cast<int64_t>(position - m_start);
}

void RangeLimitingStorage::seek64(int64_t offset, int origin)
{
    if (!m_storage)
        return;
    // A negative offset makes sense only relative to the current position; from either end it
    // would point outside the window.
    if (offset < 0 && origin != eOriginCurrent) {
        m_state = eStateFailed;
        return;
    }
    switch (origin) {
    case eOriginBegin: m_storage->seek64(m_start + offset, eOriginBegin); break;
    case eOriginCurrent: m_storage->seek64(offset, eOriginCurrent); break;
    case eOriginEnd:
        if (m_length == 0) {
            m_storage->seek64(offset, eOriginEnd);
        } else if (offset > m_length) {
            m_state = eStateFailed;
            return;
        } else {
            // The offset counts back from the window's end: start 100, length 50 and offset 10
            // give 140. An offset above the length would land before the start, hence the check
            // above.
            m_storage->seek64(static_cast<int64_t>(end()) - offset, eOriginBegin);
        }
        break;
    default: return;
    }

    // Any wrapped state other than good, at end included, is taken over as it is, and the window
    // checks below are not reached.
    if (m_storage->state() != eStateGood) {
        m_state = m_storage->state();
        return;
    }
    // These checks run after the wrapped storage has moved, so a seek that fails here leaves it at
    // the new position.
    const uint64_t position = wrappedPosition();
    if (position < m_start)
        m_state = eStateFailed;
    else if (m_length == 0)
        m_state = eStateGood;
    else if (position > end())
        m_state = eStateFailed;
    else
        m_state = position == end() ? eStateAtEnd : eStateGood;
}

}  // namespace VQ::GP
