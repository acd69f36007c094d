#pragma once

#include <cstddef>
#include <cstdint>

namespace VQ::GP {

// A positioned byte storage. Failures show in the state word, never as
// exceptions:
//   - read and write do nothing and return 0 unless the storage is usable
//     (state good or at end);
//   - a short transfer normally fails the storage, reaching the end exactly
//     moves it to "at end";
//   - a relative seek needs a usable storage, absolute seeks (from the
//     beginning or the end) do not: a successful one is the way out of the
//     failed state.
class IStorage {
public:
    enum eMode : int {
        eModeNone = 0,
        eModeRead = 1,
        eModeWrite = 2,
        eModeReadWrite = 3,
    };
    enum eState : int {
        eStateClosed = 0,
        eStateGood = 1,
        eStateAtEnd = 2,
        eStateFailed = 3,
    };
    enum eOrigin : int {
        eOriginBegin = 0,
        eOriginCurrent = 1,
        eOriginEnd = 2,
    };

    virtual ~IStorage() = default;

    virtual bool isOpen() const { return m_state != eStateClosed; }
    // Bytes delivered.
    virtual std::size_t read(void* dst, std::size_t len) = 0;
    // Bytes accepted.
    virtual std::size_t write(const void* src, std::size_t len) = 0;
    // The position cut to 32 bits.
    virtual int32_t tell() { return static_cast<int32_t>(tell64()); }
    // The position; -1 when the storage is not open.
    virtual int64_t tell64() = 0;
    virtual void seek(int32_t offset, int origin) { seek64(offset, origin); }
    virtual void seek64(int64_t offset, int origin) = 0;

    int mode() const { return m_mode; }
    int state() const { return m_state; }
    bool isReadable() const { return (m_mode & eModeRead) != 0; }
    bool isWritable() const { return (m_mode & eModeWrite) != 0; }
    bool isUsable() const { return m_state == eStateGood || m_state == eStateAtEnd; }

protected:
    IStorage() = default;
    IStorage(const IStorage&) = default;
    IStorage& operator=(const IStorage&) = default;

    int m_mode = eModeNone;
    int m_state = eStateClosed;
};

}  // namespace VQ::GP
