#include "kestrel2/segment/led_display_image.hpp"

#include "kestrel2/displays/generic_hid.hpp"

#include <istream>

namespace VQ::Kestrel2 {

namespace {

// Segment codes of the characters 0x21 to 0x60 and 0x7B to 0x7E.
constexpr std::uint16_t kFont[] = {
    0x0004, 0x0204, 0x5AC0, 0x5ABB, 0x7E99, 0xA133, 0x0200, 0x00E1,  // ! " # $ % & ' (
    0x001E, 0xFF00, 0x5A00, 0x2000, 0x1800, 0x0000, 0x2400, 0x24FF,  // ) * + , - . / 0
    0x4231, 0x1877, 0x183F, 0x188C, 0x18BB, 0x18FB, 0x2403, 0x18FF,  // 1 - 8
    0x18BF, 0x00C0, 0x2200, 0x8400, 0x1830, 0x2100, 0x5087, 0x12F7,  // 9 : ; < = > ? @
    0x18CF, 0x523F, 0x00F3, 0x423F, 0x18F3, 0x18C3, 0x10FB, 0x18CC,  // A - H
    0x4233, 0x007C, 0x8CC0, 0x00F0, 0x05CC, 0x81CC, 0x00FF, 0x18C7,  // I - P
    0x80FF, 0x98C7, 0x8133, 0x4203, 0x00FC, 0x24C0, 0xA0CC, 0xA500,  // Q - X
    0x4500, 0x2433, 0x00E1, 0x8100, 0x001E, 0xA000, 0x0030, 0x0100,  // Y Z [ \ ] ^ _ `
};
constexpr std::uint16_t kFontBraces[] = {0x8400, 0x4200, 0x2100, 0x1285};  // { | } ~

constexpr unsigned kRowBytes = 16;
constexpr unsigned kCodesStart = 144;
constexpr std::uint8_t kRowFlag = 0x04;

unsigned indicatorByte(unsigned row, unsigned position)
{
    return row * kRowBytes + (position < 8 ? 2 * position : 15);
}

unsigned indicatorState(char ch)
{
    switch (ch) {
    case '#': return 3;
    case '-': return 2;
    case '=': return 1;
    default: return 0;
    }
}

}  // namespace

std::uint16_t LEDDisplayImage::segmentCode(char ch)
{
    auto code = static_cast<unsigned char>(ch);
    if (code >= 0x61 && code <= 0x7A)
        code -= 0x20;
    if (code >= 0x21 && code <= 0x60)
        return kFont[code - 0x21];
    if (code >= 0x7B && code <= 0x7E)
        return kFontBraces[code - 0x7B];
    return 0;
}

void LEDDisplayImage::setByte(unsigned index, std::uint8_t value)
{
    if (bytes_[index] != value) {
        bytes_[index] = value;
        dirty_ = true;
    }
}

void LEDDisplayImage::clear()
{
    bytes_.fill(0);
    dirty_ = true;
}

void LEDDisplayImage::setDot(unsigned display, unsigned row, unsigned column, bool on)
{
    const unsigned index = row * kRowBytes + 2 * column + 1;
    const auto bit = std::uint8_t(1u << display);
    setByte(index, std::uint8_t(on ? bytes_[index] | bit : bytes_[index] & ~bit));
}

void LEDDisplayImage::setRowFlag(unsigned row, bool on)
{
    const unsigned index = row * kRowBytes;
    setByte(index, std::uint8_t(on ? bytes_[index] | kRowFlag : bytes_[index] & ~kRowFlag));
}

void LEDDisplayImage::setIndicator(unsigned row, unsigned position, unsigned state)
{
    if (row >= kRows || position >= kIndicators)
        return;
    const unsigned index = indicatorByte(row, position);
    setByte(index, std::uint8_t((bytes_[index] & ~3u) | (state & 3u)));
}

void LEDDisplayImage::setCharacter(unsigned display, unsigned row, unsigned column, char ch)
{
    if (display > 1 || row >= kRows || column >= kColumns)
        return;
    const unsigned index = kCodesStart + display * kRows * kColumns * 2 + (row * kColumns + column) * 2;
    const std::uint16_t code = segmentCode(ch);
    setByte(index, std::uint8_t(code));
    setByte(index + 1, std::uint8_t(code >> 8));
    if (column < kColumns - 1)
        setDot(display, row, column, ch == 0x21 || ch == 0x2E);
}

bool LEDDisplayImage::read(std::istream& in)
{
    if (in.bad())
        return false;
    std::string lines[3];
    for (auto& line : lines)
        if (!std::getline(in, line))
            line.clear();
    if (in.bad())
        return false;
    const bool indicators = applyIndicatorLine(lines[0]);
    const bool first = applyTextLine(0, lines[1]);
    const bool second = applyTextLine(1, lines[2]);
    return indicators || first || second;
}

bool LEDDisplayImage::applyIndicatorLine(std::string const& line)
{
    bool valid = true;
    unsigned row = 0;
    unsigned position = 0;
    auto clearRest = [&] {
        for (; position < kIndicators; ++position)
            setIndicator(row, position, 0);
    };
    for (std::size_t i = 0; i < line.size() && row < kRows; ++i) {
        const char ch = line[i];
        if (ch == '[' || ch == '_') {
            if (i == 0) {
                setRowFlag(0, ch == '[');
                continue;
            }
            clearRest();
            if (++row < kRows) {
                position = 0;
                setRowFlag(row, ch == '[');
            }
        } else if (ch == ']') {
            clearRest();
        } else if (position >= kIndicators) {
            valid = valid && ch == ' ';
        } else {
            setIndicator(row, position++, indicatorState(ch));
        }
    }
    if (row < kRows) {
        clearRest();
        for (unsigned later = row + 1; later < kRows; ++later)
            for (unsigned p = 0; p < kIndicators; ++p)
                setIndicator(later, p, 0);
    }
    return valid;
}

bool LEDDisplayImage::applyTextLine(unsigned display, std::string const& line)
{
    bool valid = true;
    unsigned row = 0;
    unsigned column = 0;
    bool placed = false;  // a character was just placed before `column`
    auto clearFrom = [&](unsigned r, unsigned c) {
        for (; c < kColumns; ++c)
            setCharacter(display, r, c, ' ');
    };
    for (std::size_t i = 0; i < line.size() && row < kRows; ++i) {
        const char ch = line[i];
        if (ch == '_' && i != 0) {
            clearFrom(row, column);
            ++row;
            column = 0;
            placed = false;
        } else if (ch == '.') {
            if (placed) {
                if (column - 1 < kColumns - 1)
                    setDot(display, row, column - 1, true);
                else
                    valid = false;
            } else if (column < kColumns) {
                setCharacter(display, row, column, '.');
                valid = valid && column < kColumns - 1;
                ++column;
            } else {
                valid = false;
            }
            placed = false;
        } else if (column >= kColumns) {
            valid = valid && ch == ' ';
        } else {
            setCharacter(display, row, column++, ch);
            placed = true;
        }
    }
    if (row < kRows) {
        clearFrom(row, column);
        for (unsigned later = row + 1; later < kRows; ++later)
            clearFrom(later, 0);
    }
    return valid;
}

bool LEDDisplayImage::send(Display::GenericHID& display) const
{
    return display.sendRawRegion(bytes_.data(), kSize, 0, 0, display.info().width(), display.info().height());
}

}  // namespace VQ::Kestrel2
