#pragma once

#include <cstddef>
#include <cstdint>

namespace VQ::Kestrel2::Display {

// Writes the run-length stream of the run-length display formats: records
// that each begin on a 4-byte boundary with a command word (opcode, 24-bit
// big-endian count) and carry 4-byte units:
//   0x00 literal: `count` units follow;
//   0x01 repeat: one unit follows and stands for `count` equal units;
//   0x02 skip: `count` units are unchanged from the previous picture;
//   0x03 end: count 0, the last record.
// Three equal units in a row become a repeat record; two stay literal.
// Nothing is written at or past `limit`; a write that would pass it fails
// the stream.
class RunLengthStream {
public:
    RunLengthStream(std::uint8_t* begin, std::size_t limit);

    // A unit to send; `key` compares units, `bytes` is what is sent.
    bool addUnit(std::uint64_t key, const std::uint8_t (&bytes)[4]);
    // A unit unchanged from the previous picture: starts or grows a skip.
    bool skipUnit();
    // Closes the open record and appends the end record.
    bool finish();

    std::size_t size() const { return m_position; }
    bool wroteUnits() const { return m_wroteUnits; }
    bool skipping() const { return m_mode == Mode::Skip; }

private:
    enum class Mode { Literal, Repeat, Skip };

    bool reserve(std::size_t bytes);
    void writeCommand(std::size_t at, std::uint8_t opcode, std::uint32_t count);
    void closeRecord();
    bool openLiteral(const std::uint8_t (&bytes)[4], std::uint64_t key);
    bool appendUnit(const std::uint8_t (&bytes)[4]);

    std::uint8_t* m_begin;
    std::size_t m_limit;
    std::size_t m_position = 0;  // end of what was written
    Mode m_mode = Mode::Literal;
    std::size_t m_recordStart = 0;  // the open record's command word
    std::uint32_t m_count = 0;      // units of the open record
    std::uint64_t m_lastKeys[2] = {};
    bool m_wroteUnits = false;
    bool m_failed = false;
};

}  // namespace VQ::Kestrel2::Display
