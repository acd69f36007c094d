/*
 * Maps one logical byte range onto a list of parts, with a current part and its logical start as
 * the shared cursor. Reads and writes use up the current part, then `selectPart` moves the cursor
 * to offset 0 of the next one. `seek64` instead walks the part sizes from part 0 to find its
 * target. While a part is current its slot must be filled, because transfers dereference it
 * unchecked. The maximum part size has to be set above 0 before writing: with 0 a part has no room
 * and `write` moves on to the next.
 */
#include "gp/storage/multi_part_storage.hpp"

#include <algorithm>
#include <limits>

namespace VQ::GP {

template <class PartStorage>
uint64_t MultiPartStorage<PartStorage>::bytesBefore(PartStorage& part, uint64_t end)
{
    // A part that cannot tell its position counts as having nothing left.
    const int64_t position = part.tell64();
    if (position < 0)
        return 0;
    return end > static_cast<uint64_t>(position) ? end - static_cast<uint64_t>(position) : 0;
}

template <class PartStorage>
void MultiPartStorage<PartStorage>::clearCurrentPart()
{
    m_currentIndex = kNoPart;
    m_currentStart = 0;
}

template <class PartStorage>
bool MultiPartStorage<PartStorage>::selectPart(uint32_t index, bool mayCreate)
{
    if (index == kNoPart)
        return false;
    if (index >= m_parts.size()) {
        if (!mayCreate || !isWritable())
            return false;
        if (!openPart(index)) {
            // A failed `openPart` may already have grown the list, so the slot is emptied again.
            // The current part is left alone here; callers decide what the failure means.
            if (index < m_parts.size())
                releasePart(index);
            return false;
        }
    } else if (!m_parts[index] && !openPart(index)) {
        releasePart(index);
        clearCurrentPart();
        m_state = eStateFailed;
        return false;
    }
    // `openPart` is virtual, so the slot is checked again rather than relying on its result alone.
    if (index >= m_parts.size() || !m_parts[index])
        return false;
    m_currentIndex = index;
    m_currentStart = partStart(index);
    PartStorage& part = *m_parts[index];
    // The part may have been used before and stand anywhere, so it is put back to its first byte.
    part.seek64(0, eOriginBegin);
    return part.isUsable();
}

template <class PartStorage>
std::size_t MultiPartStorage<PartStorage>::read(void* dst, std::size_t len)
{
    if (!isUsable() || len == 0)
        return 0;
    // With no current part the transfer starts at part 0, which matches the 0 that `tell64`
    // reports in that case.
    if (m_currentIndex == kNoPart && !selectPart(0, false)) {
        m_state = eStateFailed;
        return 0;
    }
    auto* out = static_cast<uint8_t*>(dst);
    std::size_t total = 0;
    while (m_currentIndex < m_parts.size()) {
        PartStorage& part = *m_parts[m_currentIndex];
        const uint64_t available = bytesBefore(part, partSize(m_currentIndex));
        const std::size_t remaining = len - total;
        // The current part can serve the whole rest, so the loop ends here. Otherwise its
        // remaining bytes are taken and the next part is selected.
        if (available >= remaining) {
            const std::size_t n = part.read(out + total, remaining);
            total += n;
            m_state = n == remaining ? eStateAtEnd : eStateFailed;
            return total;
        }
        if (available > 0) {
            const auto wanted = static_cast<std::size_t>(available);
            const std::size_t n = part.read(out + total, wanted);
            total += n;
            if (n != wanted) {
                m_state = eStateFailed;
                return total;
            }
        } else if (m_currentIndex + 1 >= m_parts.size()) {
            // Reached only when the last part had nothing left at this point. A read that first
            // takes bytes from the last part and still wants more fails in `selectPart` below: 6
            // bytes left and 10 wanted returns 6, with the state failed and no current part.
            m_state = eStateAtEnd;  // at the end of the last part
            return total;
        }
        if (!selectPart(m_currentIndex + 1, false)) {
            clearCurrentPart();
            m_state = eStateFailed;
            return total;
        }
    }
    return total;
}

template <class PartStorage>
std::size_t MultiPartStorage<PartStorage>::write(const void* src, std::size_t len)
{
    if (!isUsable() || len == 0)
        return 0;
    if (!isWritable() || (m_currentIndex == kNoPart && !selectPart(0, true))) {
        m_state = eStateFailed;
        return 0;
    }
    const auto* in = static_cast<const uint8_t*>(src);
    std::size_t total = 0;
    while (total < len) {
        PartStorage& part = *m_parts[m_currentIndex];
        if (!part.isUsable())
            break;
        const uint64_t available = bytesBefore(part, partCapacity(m_currentIndex));
        // A full part is left only when more data are waiting, so a write that ends exactly at the
        // capacity creates no empty part. With a maximum of 100 and position 90, a write of 25
        // puts 10 bytes here and 15 at the start of the next part.
        if (available == 0) {
            if (!selectPart(m_currentIndex + 1, true)) {
                clearCurrentPart();
                m_state = eStateFailed;
                return total;
            }
            continue;
        }
        const auto n = static_cast<std::size_t>(std::min<uint64_t>(available, len - total));
        const std::size_t written = part.write(in + total, n);
        // Set before the result is checked, because a short write may also have changed the part's
        // size.
        m_sizesDirty = true;
        total += written;
        if (written != n)
            break;
    }
    m_state = total == len ? eStateGood : eStateFailed;
    return total;
}

template <class PartStorage>
int64_t MultiPartStorage<PartStorage>::tell64()
{
    if (!isOpen())
        return -1;
    if (m_currentIndex >= m_parts.size() || !m_parts[m_currentIndex])
        return 0;
    const int64_t position = m_parts[m_currentIndex]->tell64();
    return position < 0 ? -1 : static_cast<int64_t>(m_currentStart) + position;
}

template <class PartStorage>
void MultiPartStorage<PartStorage>::seek64(int64_t offset, int origin)
{
    if (!isOpen())
        return;
    int64_t target = 0;
    switch (origin) {
    case eOriginBegin: target = offset; break;
    case eOriginCurrent:
        // The builtin returns true when the 64-bit sum overflows, and such a target is refused. A
        // negative `tell64` counts as position 0.
        if (!isUsable() || __builtin_add_overflow(std::max<int64_t>(tell64(), 0), offset, &target)) {
            m_state = eStateFailed;
            return;
        }
        break;
    case eOriginEnd: {
        const uint64_t size = std::min<uint64_t>(totalSize(), std::numeric_limits<int64_t>::max());
        // The offset counts backwards from the end: a total of 100 and an offset of 10 give 90.
        if (__builtin_sub_overflow(static_cast<int64_t>(size), offset, &target)) {
            m_state = eStateFailed;
            return;
        }
        break;
    }
    default: return;
    }
    if (target < 0) {
        m_state = eStateFailed;
        return;
    }

    uint32_t index = 0;
    uint64_t start = 0;
    if (target == 0) {
        if (!selectPart(0, false)) {
            clearCurrentPart();
            m_state = eStateFailed;
            return;
        }
    } else {
        for (;; ++index) {
            // A part has to be open before its size is known, so the walk opens empty slots on its
            // way. Running off the list means that the target lies past the last part.
            if (index >= m_parts.size() || (!m_parts[index] && !openPart(index))) {
                if (index < m_parts.size())
                    releasePart(index);
                clearCurrentPart();
                m_state = eStateFailed;
                return;
            }
            const uint64_t size = partSize(index);
            // With two parts of 100 bytes, target 150 gives part 1 with start 100 and inner offset
            // 50. Target 100 stops at part 0, and the next transfer moves on from there if it
            // needs to.
            if (start + size >= static_cast<uint64_t>(target))
                break;
            if (size == 0) {
                m_state = eStateFailed;
                return;
            }
            start += size;
        }
        m_currentIndex = index;
        m_currentStart = start;
        m_parts[index]->seek64(target - static_cast<int64_t>(start), eOriginBegin);
    }

    // A successful seek lifts an unusable state such as failed; a state that is already usable is
    // kept.
    if (!m_parts[m_currentIndex]->isUsable())
        m_state = eStateFailed;
    else if (!isUsable())
        m_state = eStateGood;
}

template <class PartStorage>
void MultiPartStorage<PartStorage>::releasePart(uint32_t index)
{
    if (index >= m_parts.size())
        return;
    m_parts[index].reset();
    // Without this the cursor would point at an empty slot, which `read` and `write` would
    // dereference.
    if (index == m_currentIndex)
        clearCurrentPart();
}

template <class PartStorage>
void MultiPartStorage<PartStorage>::close()
{
    m_parts.clear();
    clearCurrentPart();
    m_mode = eModeNone;
    m_state = eStateClosed;
}

template <class PartStorage>
uint64_t MultiPartStorage<PartStorage>::totalSize()
{
    uint64_t total = 0;
    for (uint32_t index = 0; index < m_parts.size(); ++index)
        total += partSize(index);
    // Cleared only after the loop, since `partSize` flushes a part only while the flag is set.
    m_sizesDirty = false;
    return total;
}

template <class PartStorage>
uint64_t MultiPartStorage<PartStorage>::partCapacity(uint32_t index)
{
    // A writable part may be filled to the maximum size; otherwise it ends at the bytes it has.
    return isWritable() ? m_maxPartSize : partSize(index);
}

template <class PartStorage>
uint64_t MultiPartStorage<PartStorage>::partSize(uint32_t index)
{
    if (index >= m_parts.size() || !m_parts[index])
        return 0;
    PartStorage& part = *m_parts[index];
    if (m_sizesDirty)
        part.flush();
    return part.getSize();
}

template <class PartStorage>
uint64_t MultiPartStorage<PartStorage>::partStart(uint32_t index)
{
    // Real sizes are summed instead of multiplying the index by the maximum, so parts may differ
    // in length.
    uint64_t start = 0;
    for (uint32_t k = 0; k < index; ++k)
        start += partSize(k);
    return start;
}

// The member templates are defined in this source file, so another part type needs its own
// instantiation here and the matching extern declaration in the header.
template class MultiPartStorage<FileStorage>;

}  // namespace VQ::GP
