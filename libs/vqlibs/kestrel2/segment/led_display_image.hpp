#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace VQ::Kestrel2 {

namespace Display {
class GenericHID;
}

// The memory image of a segment LED display block: two character displays of
// 9 rows x 8 sixteen-segment characters (a dot after each of the first seven
// characters of a row) and 9 rows of nine two-bit indicators.
//
// Bytes 0-143: per row 16 flag bytes (indicators at 2c and 15, dots at 2c + 1,
// the row flag in bit 2 of the first); 144-287 and 288-431: the segment codes
// of display 0 and 1, little-endian, row by row.
class LEDDisplayImage {
public:
    static constexpr unsigned kSize = 432;
    static constexpr unsigned kRows = 9;
    static constexpr unsigned kColumns = 8;
    static constexpr unsigned kIndicators = 9;

    // The sixteen-segment code of a character (0 for those without one).
    static std::uint16_t segmentCode(char ch);

    void clear();
    // Invalid coordinates change nothing.
    void setCharacter(unsigned display, unsigned row, unsigned column, char ch);
    void setIndicator(unsigned row, unsigned position, unsigned state);
    // Three lines: indicators, text of display 0, text of display 1. True
    // when at least one line follows the rules.
    bool read(std::istream& in);
    bool send(Display::GenericHID& display) const;

    std::array<std::uint8_t, kSize> const& bytes() const { return bytes_; }
    bool isDirty() const { return dirty_; }
    void setDirty(bool dirty) { dirty_ = dirty; }

private:
    bool applyIndicatorLine(std::string const& line);
    bool applyTextLine(unsigned display, std::string const& line);
    void setDot(unsigned display, unsigned row, unsigned column, bool on);
    void setRowFlag(unsigned row, bool on);
    void setByte(unsigned index, std::uint8_t value);

    std::array<std::uint8_t, kSize> bytes_{};
    bool dirty_ = false;
};

}  // namespace VQ::Kestrel2
