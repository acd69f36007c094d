/*
 * Forwards each transfer and seek to an owned memory storage and then copies that storage's state,
 * so both report the same outcome. The position is kept only in the inner storage.
 */
#include "gp/storage/resource_storage.hpp"

namespace VQ::GP {

ResourceStorage::ResourceStorage(std::unique_ptr<MemoryStorage> inner) : m_inner(std::move(inner))
{
    if (m_inner) {
        m_mode = m_inner->mode();
        m_state = m_inner->state();
    }
}

ResourceStorage::ResourceStorage(const void* data, uint32_t size)
    : ResourceStorage(std::make_unique<MemoryStorage>(size))
{
    // The inner buffer has exactly `size` bytes, so this write fills it without growing and leaves
    // the position at the end; the seek brings it back. The read mode then replaces the mode taken
    // over by the delegated constructor.
    m_inner->write(data, size);
    m_inner->seek64(0, eOriginBegin);
    m_mode = eModeRead;
    m_state = m_inner->state();
}

std::size_t ResourceStorage::read(void* dst, std::size_t len)
{
    if (!isUsable())
        return 0;
    const std::size_t n = m_inner->read(dst, len);
    m_state = m_inner->state();
    return n;
}

std::size_t ResourceStorage::write(const void* src, std::size_t len)
{
    if (!isUsable())
        return 0;
    const std::size_t n = m_inner->write(src, len);
    m_state = m_inner->state();
    return n;
}

int64_t ResourceStorage::tell64()
{
    return isOpen() ? m_inner->tell64() : -1;
}

void ResourceStorage::seek64(int64_t offset, int origin)
{
    // A relative seek needs a usable position, while the other origins can recover from a failed
    // state.
    if (!m_inner || (origin == eOriginCurrent && !isUsable()))
        return;
    m_inner->seek64(offset, origin);
    m_state = m_inner->state();
}

}  // namespace VQ::GP
