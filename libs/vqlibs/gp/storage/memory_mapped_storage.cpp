#include "gp/storage/memory_mapped_storage.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace VQ::GP {
namespace {

void copy(void* dst, const void* src, uint64_t len)
{
    if (len != 0)
        std::memcpy(dst, src, static_cast<std::size_t>(len));
}

}  // namespace

MemoryMappedStorage::~MemoryMappedStorage()
{
    close();
}

bool MemoryMappedStorage::open(const std::string& path, bool writable, uint64_t offset, uint64_t length)
{
    close();
    const int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    if (fstat(fd, &status) != 0 || offset >= static_cast<uint64_t>(status.st_size)) {
        ::close(fd);
        return false;
    }
    const uint64_t available = static_cast<uint64_t>(status.st_size) - offset;
    if (length == 0 || length > available)
        length = available;

    const auto pageSize = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    const uint64_t pageOffset = offset % pageSize;
    void* base = mmap(nullptr, length + pageOffset, PROT_READ | (writable ? PROT_WRITE : 0), MAP_SHARED, fd,
                      static_cast<off_t>(offset - pageOffset));
    if (base == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_base = static_cast<unsigned char*>(base);
    m_pageOffset = static_cast<uint32_t>(pageOffset);
    m_size = length;
    m_position = 0;
    m_openMarker = length + pageOffset;
    m_writable = writable;
    m_mode = writable ? eModeReadWrite : eModeRead;
    m_state = eStateGood;
    return true;
}

void MemoryMappedStorage::sync()
{
    if (m_base)
        msync(m_base, m_size + m_pageOffset, MS_ASYNC | MS_INVALIDATE);
}

void MemoryMappedStorage::close()
{
    if (m_base)
        munmap(m_base, m_size + m_pageOffset);
    m_base = nullptr;
    m_pageOffset = 0;
    m_position = 0;
    m_size = 0;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_writable = false;
    m_openMarker = 0;
    m_mode = eModeNone;
    m_state = eStateClosed;
}

std::size_t MemoryMappedStorage::read(void* dst, std::size_t len)
{
    if (!m_base) {
        m_state = eStateFailed;
        return 0;
    }
    const uint64_t remaining = m_size - m_position;
    if (len <= remaining) {
        copy(dst, data() + m_position, len);
        m_position += len;
        if (m_position == m_size)
            m_state = eStateAtEnd;
        return len;
    }
    copy(dst, data() + m_position, remaining);
    m_position += remaining;
    m_state = eStateFailed;
    return remaining;
}

std::size_t MemoryMappedStorage::write(const void* src, std::size_t len)
{
    if (!m_base || !m_writable) {
        m_state = eStateFailed;
        return 0;
    }
    const uint64_t remaining = m_size - m_position;
    if (len <= remaining) {
        copy(data() + m_position, src, len);
        m_position += len;
        if (m_position == m_size)
            m_state = eStateAtEnd;
        return len;
    }
    copy(data() + m_position, src, remaining);
    m_position += remaining;
    m_state = eStateFailed;
    return 0;
}

int64_t MemoryMappedStorage::tell64()
{
    return m_base ? static_cast<int64_t>(m_position) : -1;
}

void MemoryMappedStorage::seek64(int64_t offset, int origin)
{
    if (!m_base) {
        m_state = eStateFailed;
        return;
    }
    uint64_t target = 0;
    switch (origin) {
    case eOriginBegin: target = static_cast<uint64_t>(offset); break;
    case eOriginCurrent: target = m_position + static_cast<uint64_t>(offset); break;
    case eOriginEnd: target = m_size - static_cast<uint64_t>(offset); break;
    default: return;
    }
    if (target >= m_size) {
        m_state = eStateFailed;
        return;
    }
    m_position = target;
    // A successful seek ends a failure, as on every storage.
    if (m_state == eStateFailed || m_state == eStateClosed)
        m_state = eStateGood;
}

}  // namespace VQ::GP
