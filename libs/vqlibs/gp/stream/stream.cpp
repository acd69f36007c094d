/*
 * Turns integers into storage bytes and back, with readBytes and writeBytes as the only code here
 * that touches the storage. The signed and bool forms go through the unsigned ones, so swapping
 * sits in the 16-bit and 32-bit unsigned functions alone.
 */
#include "gp/stream/stream.hpp"

#include "gp/storage/byte_swap.hpp"

namespace VQ::GP {

void Stream::readBytes(void* dst, std::size_t len)
{
    if (m_storage)
        m_storage->read(dst, len);
}

std::size_t Stream::writeBytes(const void* src, std::size_t len)
{
    return m_storage ? m_storage->write(src, len) : 0;
}

uint8_t Stream::readUInt8()
{
    uint8_t value = 0;
    readBytes(&value, sizeof value);
    return value;
}

int8_t Stream::readInt8()
{
    return static_cast<int8_t>(readUInt8());
}

bool Stream::readBool()
{
    return readUInt8() != 0;
}

uint16_t Stream::readUInt16()
{
    // Zero survives when no storage is attached, because readBytes then leaves the variable alone.
    uint16_t value = 0;
    readBytes(&value, sizeof value);
    return m_byteOrder == 1 ? value : swapBytes(value);
}

int32_t Stream::readInt32()
{
    return static_cast<int32_t>(readUInt32());
}

uint32_t Stream::readUInt32()
{
    uint32_t value = 0;
    readBytes(&value, sizeof value);
    return m_byteOrder == 1 ? value : swapBytes(value);
}

std::size_t Stream::writeUInt8(uint8_t value)
{
    return writeBytes(&value, sizeof value);
}

std::size_t Stream::writeInt32(int32_t value)
{
    return writeUInt32(static_cast<uint32_t>(value));
}

std::size_t Stream::writeUInt32(uint32_t value)
{
    // With a byte order other than 1, 0x01020304 is handed on as 0x04030201.
    const uint32_t stored = m_byteOrder == 1 ? value : swapBytes(value);
    return writeBytes(&stored, sizeof stored);
}

}  // namespace VQ::GP
