/*
 * Serves reads, writes and seeks on one contiguous byte buffer through a 32-bit position.
 * Transfers start at that position and move it on; a write past the end first goes through `grow`,
 * which either swaps in a larger buffer or tells how much still fits. The position stays within
 * 0..m_size, because `seek64` refuses other targets and transfers are cut to the buffer. A seek
 * from the begin or the end is tried in any state, so it can bring a failed storage back to use.
 */
#include "gp/storage/memory_storage.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace VQ::GP {

MemoryStorage::MemoryStorage(uint32_t initialSize, uint32_t growStep, float growFactor)
    : m_ownsData(true),
      m_fixedSize(false),
      m_data(new uint8_t[initialSize]()),
      m_size(initialSize),
      m_growStep(growStep),
      m_growFactor(growFactor)
{
    m_mode = eModeReadWrite;
    m_state = eStateGood;
}

MemoryStorage::MemoryStorage(void* data, uint32_t size, int mode)
    : m_ownsData(false),
      m_fixedSize(true),
      m_data(static_cast<uint8_t*>(data)),
      m_size(size),
      m_growStep(0),
      m_growFactor(0.0f)
{
    m_mode = mode;
    m_state = eStateGood;
}

MemoryStorage::~MemoryStorage()
{
    if (m_ownsData)
        delete[] m_data;
}

void MemoryStorage::markEndReached()
{
    if (m_position >= m_size && m_state != eStateClosed && m_state != eStateFailed)
        m_state = eStateAtEnd;
}

std::size_t MemoryStorage::read(void* dst, std::size_t len)
{
    if (!isUsable())
        return 0;
    // The sum is taken in 64 bits, as a 32-bit one could wrap. With 10 bytes and position 8, a
    // read of 5 copies 2 and leaves the state failed; a read of exactly 2 leaves it at end.
    if (m_position + static_cast<uint64_t>(len) > m_size) {
        len = m_size - m_position;
        m_state = eStateFailed;
    }
    if (len != 0)
        std::memcpy(dst, m_data + m_position, len);
    m_position += static_cast<uint32_t>(len);
    markEndReached();
    return len;
}

std::size_t MemoryStorage::write(const void* src, std::size_t len)
{
    if (!isUsable())
        return 0;
    if (m_position + static_cast<uint64_t>(len) > m_size)
        len = grow(len);
    if (len != 0)
        std::memcpy(m_data + m_position, src, len);
    m_position += static_cast<uint32_t>(len);
    markEndReached();
    return len;
}

std::size_t MemoryStorage::grow(std::size_t len)
{
    constexpr uint64_t kMaxSize = std::numeric_limits<uint32_t>::max();
    const uint64_t needed = m_position + static_cast<uint64_t>(len);
    uint64_t newSize = m_size;
    bool canGrow = m_ownsData && !m_fixedSize && needed <= kMaxSize;
    if (canGrow && m_growStep != 0) {
        // Rounds up to a multiple of the step: needed 10 with step 4 gives 12. The cap keeps the
        // result within the 32 bits of m_size.
        newSize = std::min((needed + m_growStep - 1) / m_growStep * m_growStep, kMaxSize);
    } else if (canGrow && m_growFactor > 0.0f) {
        // From 100 bytes with factor 0.5, a need of 180 goes 100, 150, 225.
        while (newSize < needed) {
            const auto increase = static_cast<uint64_t>(static_cast<double>(newSize) * m_growFactor);
            // A factor too small to add a byte grows by what is missing.
            newSize = increase == 0 ? needed : std::min(newSize + increase, kMaxSize);
        }
    } else {
        canGrow = false;
    }
    if (!canGrow) {
        // The write still stores the part that fits, but the storage is failed afterwards.
        m_state = eStateFailed;
        return m_size - m_position;
    }

    auto* grown = new uint8_t[newSize]();
    // Copying up to the position is enough: the pending write reaches past the old end and so
    // overwrites everything behind the position.
    std::memcpy(grown, m_data, m_position);
    delete[] m_data;
    m_data = grown;
    m_size = static_cast<uint32_t>(newSize);
    m_state = eStateGood;
    return len;
}

void MemoryStorage::seek64(int64_t offset, int origin)
{
    int64_t target = m_position;
    switch (origin) {
    case eOriginBegin: target = offset; break;
    case eOriginCurrent:
        if (!isUsable())
            return;
        target = m_position + offset;
        break;
    case eOriginEnd: target = m_size + offset; break;
    default: break;
    }
    // A refused target leaves the position where it was. The size itself is a valid target and
    // gives the at-end state.
    if (target < 0 || target > static_cast<int64_t>(m_size)) {
        m_state = eStateFailed;
        return;
    }
    m_position = static_cast<uint32_t>(target);
    m_state = target == m_size ? eStateAtEnd : eStateGood;
}

int64_t MemoryStorage::tell64()
{
    return isOpen() ? static_cast<int64_t>(m_position) : -1;
}

}  // namespace VQ::GP
