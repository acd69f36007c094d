/*
 * Serialises a message as header, data and one end marker, with the caller's position as the only
 * record of progress, so the message itself stays const.
 */
#include "kestrel2/midi/sysex_message.hpp"

#include <cstring>

namespace VQ::Kestrel2 {

namespace {

constexpr std::uint8_t kStart = 0xF0;
constexpr std::uint8_t kEnd = 0xF7;

}  // namespace

// Drops one F7 at most, the last byte: data 7F F7 count as 1, a lone F7 as 0.
int SysExMessage::dataSize() const
{
    const auto size = static_cast<int>(m_data.size());
    return size > 0 && m_data.back() == kEnd ? size - 1 : size;
}

std::size_t SysExMessage::serializedSize() const
{
    return static_cast<std::size_t>(headerSize() + dataSize() + 1);
}

int SysExMessage::serialize(std::uint8_t* dst, unsigned dstLength, int& position) const
{
    const int header = headerSize();
    const int end = header + dataSize();  // position of the end marker
    // A position equal to end is still valid, since the end marker remains to be written; after it
    // the position is end + 1 and further calls return 2.
    if (dstLength == 0 || !dst || m_manufacturerId == 0 || position < 0 || position > end)
        return 2;

    const std::uint8_t headerBytes[4] = {kStart, static_cast<std::uint8_t>(m_manufacturerId >> 16),
                                         static_cast<std::uint8_t>(m_manufacturerId >> 8),
                                         static_cast<std::uint8_t>(m_manufacturerId)};
    unsigned written = 0;
    while (position < header) {
        dst[written++] = headerBytes[position++];
        if (written == dstLength)
            return 1;
    }
    if (position < end) {
        const unsigned remaining = static_cast<unsigned>(end - position);
        const unsigned room = dstLength - written;
        const unsigned count = remaining < room ? remaining : room;
        std::memcpy(dst + written, m_data.data() + (position - header), count);
        written += count;
        position += static_cast<int>(count);
        if (remaining >= room)
            return 1;  // also when the data fit exactly: the end marker comes next time
    }
    // At least one byte is free here, because the returns above leave the call whenever the buffer
    // is full.
    dst[written] = kEnd;
    ++position;
    return 0;
}

}  // namespace VQ::Kestrel2
