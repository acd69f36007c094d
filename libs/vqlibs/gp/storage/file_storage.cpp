#include "gp/storage/file_storage.hpp"

#include "gp/storage/file_lock.hpp"

#include <boost/filesystem/operations.hpp>

#include <sys/types.h>

namespace VQ::GP {
namespace {

namespace fs = boost::filesystem;

// The size of the file at `path`; 0 when it cannot be examined or is no
// regular file.
uint64_t fileSize(const std::string& path)
{
    boost::system::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? 0 : static_cast<uint64_t>(size);
}

const char* fopenMode(int mode, bool exists)
{
    switch (mode) {
    case IStorage::eModeRead: return "rb";
    case IStorage::eModeWrite: return "wb";
    case IStorage::eModeReadWrite: return exists ? "r+b" : "w+b";
    default: return nullptr;
    }
}

}  // namespace

FileStorage::FileStorage(FILE* file, int mode, bool lock) : m_file(file)
{
    m_mode = mode;
    m_state = eStateGood;
    if (file && lock && !DETAIL::lockFile(fileno(file), false))
        m_state = eStateFailed;
}

FileStorage::~FileStorage()
{
    if (m_state != eStateClosed)
        close();
}

bool FileStorage::open(const std::string& path, int mode, int lockKind)
{
    if (isOpen())
        close();

    boost::system::error_code error;
    const fs::file_status status = fs::status(path, error);
    const bool exists = status.type() != fs::file_not_found;
    if (error && exists)
        return false;
    if (mode == eModeRead && exists && fs::is_directory(status))
        return false;
    const char* fileMode = fopenMode(mode, exists);
    if (!fileMode)
        return false;

    m_file = std::fopen(path.c_str(), fileMode);
    if (!m_file) {
        m_state = eStateFailed;
        return false;
    }
    if (lockKind == eLockExclusiveNoWait || lockKind == eLockExclusiveWait) {
        if (!DETAIL::lockFile(fileno(m_file), lockKind == eLockExclusiveWait)) {
            std::fclose(m_file);
            m_file = nullptr;
            m_state = eStateFailed;
            return false;
        }
    }
    m_mode = mode;
    m_state = eStateGood;
    m_locked = lockKind != eLockNone;
    m_path = path;
    m_cachedSize = fileSize(path);
    return true;
}

bool FileStorage::openMapped(const std::string& path, int mode)
{
    if (isOpen())
        close();
    auto map = std::make_unique<MemoryMappedStorage>();
    if ((mode & eModeRead) == 0 || !map->open(path, (mode & eModeWrite) != 0))
        return false;
    m_map = std::move(map);
    m_mode = mode;
    m_state = eStateGood;
    m_path = path;
    m_cachedSize = m_map->size();
    return true;
}

int FileStorage::close()
{
    int result = 0;
    if (m_file) {
        if (m_locked) {
            std::fflush(m_file);
            DETAIL::unlockFile(fileno(m_file));
        }
        result = std::fclose(m_file);
    } else if (m_map) {
        m_map->sync();
        m_map->close();
    }
    m_mode = eModeNone;
    m_state = eStateClosed;
    m_file = nullptr;
    m_map.reset();
    m_cachedSize = 0;
    m_path.clear();
    m_locked = false;
    return result;
}

void FileStorage::flush()
{
    m_cachedSize = 0;
    if (m_file) {
        std::fflush(m_file);
        m_cachedSize = fileSize(m_path);
    } else if (m_map) {
        m_map->sync();
    } else {
        m_state = eStateFailed;
    }
}

uint64_t FileStorage::getSize()
{
    if (!isWritable())
        return m_cachedSize;
    if (m_file)
        m_cachedSize = fileSize(m_path);
    else if (m_map)
        m_cachedSize = m_map->size();
    else
        m_cachedSize = 0;
    return m_cachedSize;
}

std::size_t FileStorage::read(void* dst, std::size_t len)
{
    if (!isUsable())
        return 0;
    if (m_file) {
        const std::size_t n = std::fread(dst, 1, len, m_file);
        m_state = n != len ? eStateFailed : std::feof(m_file) ? eStateAtEnd : eStateGood;
        return n;
    }
    if (m_map) {
        const std::size_t n = m_map->read(dst, len);
        m_state = n != len ? eStateFailed : m_map->state() == eStateAtEnd ? eStateAtEnd : eStateGood;
        return n;
    }
    m_state = eStateFailed;
    return 0;
}

std::size_t FileStorage::write(const void* src, std::size_t len)
{
    if (!isUsable())
        return 0;
    if (m_file) {
        if (std::fwrite(src, 1, len, m_file) == len) {
            m_state = eStateGood;
            return len;
        }
        m_state = eStateFailed;
        return 0;
    }
    if (m_map) {
        if (m_map->write(src, len) == len) {
            m_state = eStateGood;
            return len;
        }
        m_state = eStateFailed;
        return 0;
    }
    m_state = eStateFailed;
    return 0;
}

int64_t FileStorage::tell64()
{
    if (!isOpen())
        return -1;
    int64_t position = -1;
    if (m_file)
        position = static_cast<int64_t>(ftello(m_file));
    else if (m_map)
        position = m_map->tell64();
    if (position < 0)
        m_state = eStateFailed;
    return position;
}

void FileStorage::seek64(int64_t offset, int origin)
{
    if (origin == eOriginCurrent && !isUsable())
        return;
    if (m_map) {
        seekMapped(offset, origin);
        return;
    }
    if (!m_file) {
        if (m_state != eStateClosed)
            m_state = eStateFailed;
        return;
    }
    if (origin > eOriginEnd)
        return;
    static_assert(SEEK_SET == eOriginBegin && SEEK_CUR == eOriginCurrent && SEEK_END == eOriginEnd);
    if (fseeko(m_file, static_cast<off_t>(offset), origin) != 0) {
        m_state = eStateFailed;
        return;
    }
    if (m_state == eStateClosed || m_state == eStateFailed)
        m_state = eStateGood;
}

void FileStorage::seekMapped(int64_t offset, int origin)
{
    m_map->seek64(offset, origin);
    if (!m_map->isMapped() || !m_map->isUsable()) {
        m_state = eStateFailed;
        return;
    }
    if (m_state == eStateClosed || m_state == eStateFailed)
        m_state = eStateGood;
}

}  // namespace VQ::GP
