#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace VQ::Kestrel2 {

// One MIDI system-exclusive message: F0, the manufacturer id (1 or 3 bytes),
// the data, F7.
class SysExMessage {
public:
    // `manufacturerId` holds up to three id bytes as first << 16 | second << 8
    // | third: 0x410000 is the one-byte id 41, 0x001234 the three bytes
    // 00 12 34 (an id is three bytes long when its low 16 bits are not 0).
    // A trailing F7 in `data` is allowed and not doubled.
    SysExMessage(std::uint32_t manufacturerId, std::vector<std::uint8_t> data)
        : m_manufacturerId(manufacturerId), m_data(std::move(data))
    {
    }

    // Writes the serialised form into `dst` piece by piece: `position` counts
    // the bytes already written (start it at 0 and pass it back on each
    // call). Returns 1 when `dst` was filled and bytes remain, 0 when the end
    // marker was written, 2 when nothing could be written (no buffer, a zero
    // id, or a position outside the message).
    int serialize(std::uint8_t* dst, unsigned dstLength, int& position) const;

    // The length of the serialised form.
    std::size_t serializedSize() const;

    std::uint32_t manufacturerId() const { return m_manufacturerId; }
    const std::vector<std::uint8_t>& data() const { return m_data; }

private:
    int headerSize() const { return (m_manufacturerId & 0xFFFF) != 0 ? 4 : 2; }
    // The data without a trailing F7.
    int dataSize() const;

    std::uint32_t m_manufacturerId;
    std::vector<std::uint8_t> m_data;
};

}  // namespace VQ::Kestrel2
