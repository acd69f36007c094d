#include "kestrel2/display/run_length_stream.hpp"

#include <cstring>

namespace VQ::Kestrel2::Display {

namespace {

constexpr std::uint8_t kLiteral = 0x00;
constexpr std::uint8_t kRepeat = 0x01;
constexpr std::uint8_t kSkip = 0x02;
constexpr std::uint8_t kEnd = 0x03;
// A record that reaches the largest count is closed and a new one begun.
constexpr std::uint32_t kMaxCount = 0xFFFFFF;

}  // namespace

RunLengthStream::RunLengthStream(std::uint8_t* begin, std::size_t limit) : m_begin(begin), m_limit(limit)
{
    // The first command word is reserved for the opening literal record.
    m_failed = !reserve(4);
}

bool RunLengthStream::reserve(std::size_t bytes)
{
    if (m_failed || bytes > m_limit - m_position) {
        m_failed = true;
        return false;
    }
    m_position += bytes;
    return true;
}

void RunLengthStream::writeCommand(std::size_t at, std::uint8_t opcode, std::uint32_t count)
{
    m_begin[at] = opcode;
    m_begin[at + 1] = static_cast<std::uint8_t>(count >> 16);
    m_begin[at + 2] = static_cast<std::uint8_t>(count >> 8);
    m_begin[at + 3] = static_cast<std::uint8_t>(count);
}

bool RunLengthStream::appendUnit(const std::uint8_t (&bytes)[4])
{
    if (!reserve(4))
        return false;
    std::memcpy(m_begin + m_position - 4, bytes, 4);
    m_wroteUnits = true;
    return true;
}

void RunLengthStream::closeRecord()
{
    switch (m_mode) {
    case Mode::Literal:
        if (m_count == 0)
            m_position = m_recordStart;  // an empty literal record is dropped
        else
            writeCommand(m_recordStart, kLiteral, m_count);
        break;
    case Mode::Repeat:
        writeCommand(m_recordStart, kRepeat, m_count);
        break;
    case Mode::Skip:
        writeCommand(m_recordStart, kSkip, m_count);
        break;
    }
}

bool RunLengthStream::openLiteral(const std::uint8_t (&bytes)[4], std::uint64_t key)
{
    m_mode = Mode::Literal;
    m_recordStart = m_position;
    m_count = 1;
    m_lastKeys[0] = ~key;
    m_lastKeys[1] = key;
    return reserve(4) && appendUnit(bytes);
}

bool RunLengthStream::addUnit(std::uint64_t key, const std::uint8_t (&bytes)[4])
{
    if (m_failed)
        return false;
    switch (m_mode) {
    case Mode::Skip:
        closeRecord();
        return openLiteral(bytes, key);
    case Mode::Repeat:
        if (key == m_lastKeys[1] && m_count < kMaxCount) {
            ++m_count;
            return true;
        }
        closeRecord();
        return openLiteral(bytes, key);
    case Mode::Literal:
        break;
    }
    if (m_count >= 2 && m_lastKeys[0] == key && m_lastKeys[1] == key) {
        // The last two literal units and this one become a repeat record:
        // its command word takes the place of the first of them (or of the
        // literal record's, when no other unit is left in it), the second
        // serves as its unit.
        const std::uint32_t literalUnits = m_count - 2;
        if (literalUnits > 0) {
            writeCommand(m_recordStart, kLiteral, literalUnits);
            m_recordStart += 4 + 4 * std::size_t{literalUnits};
        }
        m_position = m_recordStart + 8;
        std::memcpy(m_begin + m_recordStart + 4, bytes, 4);
        m_mode = Mode::Repeat;
        m_count = 3;
        return true;
    }
    if (m_count == kMaxCount) {
        closeRecord();
        return openLiteral(bytes, key);
    }
    m_lastKeys[0] = m_lastKeys[1];
    m_lastKeys[1] = key;
    ++m_count;
    return appendUnit(bytes);
}

bool RunLengthStream::skipUnit()
{
    if (m_failed)
        return false;
    if (m_mode == Mode::Skip && m_count < kMaxCount) {
        ++m_count;
        return true;
    }
    closeRecord();
    m_mode = Mode::Skip;
    m_recordStart = m_position;
    m_count = 1;
    return reserve(4);
}

bool RunLengthStream::finish()
{
    if (m_failed)
        return false;
    closeRecord();
    if (!reserve(4))
        return false;
    writeCommand(m_position - 4, kEnd, 0);
    return true;
}

}  // namespace VQ::Kestrel2::Display
