/*
 * Stores the properties and turns them into a fixed sequence of stream fields and back; `read` and
 * `write` have to keep the same order and widths.
 */
#include "uia/picture_properties.hpp"

#include "gp/stream/stream.hpp"

namespace VQ::UIA {
namespace {
constexpr uint32_t kStreamVersion = 1;
}  // namespace

void PictureProperties::setAlpha(bool alpha)
{
    m_alpha = alpha;
    changed();
}

void PictureProperties::setFrameLayoutFromIndex(int32_t index)
{
    setFrameLayout(index + 1);
}

void PictureProperties::setFrameLayout(int32_t layout)
{
    m_frameLayout = layout;
    changed();
}

void PictureProperties::setFrameCount(int32_t count)
{
    m_frameCount = count;
    changed();
}

void PictureProperties::setFlagBit(int32_t bit, bool on)
{
    // With flags 3, clearing bit 1 gives 3 & ~1 = 2; `bit` is a mask, not a bit number.
    m_flags = on ? (m_flags | bit) : (m_flags & ~bit);
    changed();
}

void PictureProperties::setFlag0(bool on)
{
    setFlagBit(1, on);
}

void PictureProperties::setFlag1(bool on)
{
    setFlagBit(2, on);
}

void PictureProperties::setValue(int index, uint32_t value)
{
    // A refused index leaves early, so `changed` is not called for it.
    if (index < 0 || index >= 4)
        return;
    m_values[index] = value;
    changed();
}

void PictureProperties::read(GP::Stream& stream)
{
    // The version word is consumed so that the fields after it line up.
    stream.readUInt32();
    // The members are assigned directly, not through the setters, so `changed` runs once for the
    // whole read.
    m_alpha = stream.readBool();
    m_frameLayout = stream.readInt32();
    m_frameCount = stream.readInt32();
    m_flags = stream.readInt32();
    for (uint32_t& value : m_values)
        value = stream.readUInt32();
    changed();
}

void PictureProperties::write(GP::Stream& stream) const
{
    stream.writeUInt32(kStreamVersion);
    stream.writeUInt8(m_alpha ? 1 : 0);
    stream.writeInt32(m_frameLayout);
    stream.writeInt32(m_frameCount);
    stream.writeInt32(m_flags);
    for (uint32_t value : m_values)
        stream.writeUInt32(value);
}

}  // namespace VQ::UIA
