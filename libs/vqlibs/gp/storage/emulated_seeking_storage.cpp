/*
 * Turns a seek into reads whose bytes are thrown away, using the derived storage's read and
 * rewind. A short read on the way fails the storage.
 */
#include "gp/storage/emulated_seeking_storage.hpp"

#include <algorithm>

namespace VQ::GP {
namespace {
unsigned char s_skipBuffer[EmulatedSeekingStorage::kSkipBlockSize];
}  // namespace

void EmulatedSeekingStorage::seek64(int64_t offset, int origin)
{
    if (origin == eOriginCurrent && !isUsable())
        return;

    const int64_t current = tell();
    int64_t target = current;
    switch (origin) {
    case eOriginBegin: target = offset; break;
    case eOriginCurrent: target = current + offset; break;
    case eOriginEnd: m_state = eStateFailed; return;
    default: break;
    }
    if (target < 0) {
        m_state = eStateFailed;
        return;
    }

    const int64_t position = tell64();
    int64_t remaining = target - position;
    // At position 100, target 40 rewinds and then skips 40 bytes.
    if (target < position) {
        rewind();
        remaining = target;
    }
    while (remaining > 0) {
        // A distance of 250000 is read as 102400, 102400 and 45200 bytes.
        const auto block = static_cast<std::size_t>(std::min<int64_t>(remaining, kSkipBlockSize));
        if (read(s_skipBuffer, block) < block) {
            m_state = eStateFailed;
            return;
        }
        remaining -= static_cast<int64_t>(block);
    }
}

}  // namespace VQ::GP
