/*
 * Turns colour and brightness requests into state bytes and marks them dirty for a later flush.
 * LEDs packs colour and level into one byte, while LEDsV1 first asks describe for the kind of LED
 * and then picks a level, three RGB bytes or the packed form. Single writes end in setState, which
 * checks the index and ignores values that change nothing.
 */
#include "kestrel2/controller/leds.hpp"

#include "kestrel2/controller/color_db.hpp"

namespace VQ::Kestrel2::Interfaces {

namespace {

// Plain-LED levels 0 to 3 of LEDsV1: 0, 30 and 100 percent of the
// brightness, and full.
constexpr std::uint8_t kPlainLevels[] = {0x80, 0x9E, 0xE4, 0xFF};

}  // namespace

bool LEDs::setColor(std::uint32_t index, std::uint32_t color, std::uint32_t level)
{
    return setState(index, static_cast<std::uint8_t>(color * 4 + level));
}

bool LEDs::setColorIndex(std::uint32_t index, std::uint32_t color)
{
    if (!inRange(index))
        return false;
    // Colour 7 on a byte of 22 (colour 5, level 2) gives 28 | 2 = 30. The range check has to come
    // first because the old byte is read here.
    return setState(index, static_cast<std::uint8_t>(color << 2 | (m_state[index] & 3)));
}

bool LEDs::setBrightness(std::uint32_t index, std::uint32_t level)
{
    if (!inRange(index))
        return false;
    std::uint32_t colorBits = m_state[index] & 0x7C;
    // A dark LED has no colour to keep and gets 31, so even level 0 stores 0x7C here and not 0.
    if (colorBits == 0)
        colorBits = 0x7C;
    return setState(index, static_cast<std::uint8_t>(level + colorBits));
}

bool LEDs::off(std::uint32_t index)
{
    return setState(index, 0);
}

bool LEDs::allOff()
{
    bool changed = false;
    for (std::uint8_t& byte : m_state) {
        if (byte != 0) {
            byte = 0;
            changed = true;
        }
    }
    // The flag is set after the bytes are cleared, so a flush that takes it finds the new state.
    if (changed)
        markDirty();
    return changed;
}

bool LEDs::describe(LEDDescription& d)
{
    if (!inRange(d.index))
        return false;
    d.kind = d.component = d.groupKind = d.groupSize = d.position = d.groupCount = d.groupIndex = 0;
    return true;
}

bool LEDs::lookup(std::uint32_t /*controlKind*/, std::uint32_t /*controlId*/, LEDDescription& /*d*/)
{
    return false;
}

bool LEDs::nextInGroup(LEDDescription& d)
{
    // The last LED ends the walk: at position 3 of a group of 4 the result is false and d stays as
    // it was.
    if (!inRange(d.index) || d.groupKind == 0 || d.position + 1 >= d.groupSize)
        return false;
    d.position += 1;
    // An RGB LED takes three bytes, so the step lands on the same component of the next LED.
    d.index += d.kind == 1 ? 3 : 1;
    return true;
}

bool LEDs::nextGroup(LEDDescription& d)
{
    if (!inRange(d.index) || d.groupCount == 0 || d.groupIndex + 1 >= d.groupCount)
        return false;
    const std::uint32_t step = d.kind == 1 ? 3 : 1;
    d.groupIndex += 1;
    d.index = d.index + step * d.groupSize - d.position;
    return true;
}

bool LEDs::setState(std::uint32_t index, std::uint8_t value)
{
    // Writing the value already stored does not set the dirty flag, which avoids a needless send.
    if (!inRange(index) || m_state[index] == value)
        return false;
    m_state[index] = value;
    markDirty();
    return true;
}

bool LEDsV1::setColor(std::uint32_t index, std::uint32_t color, std::uint32_t level)
{
    LEDDescription d;
    d.index = index;
    if (!describe(d))
        return false;
    switch (d.kind) {
    case 0:
        // Levels above 3 end here too, which keeps the lookup below within its four entries.
        if (color == 0 || level > 3) {
            off(index);
            return true;
        }
        return setState(index, kPlainLevels[level]);
    case 1: {
        if (color == 0)
            return setRGB(index, 0, 0, 0);
        // Colours count from 1 and the table from 0: colour 7 is entry 6, green. Colour 30 gives
        // grey, while 25, for example, stays white.
        std::uint32_t colorIndex = eColorWhite;
        if (color >= 1 && color <= 19)
            colorIndex = color - 1;
        else if (color == 30)
            colorIndex = eColorGrey;
        // Green at level 2 reads word 6 * 3 = 18, the brighter one, and at level 0 word 19.
        const std::uint32_t word = colorTable()[colorIndex * ColorDB::kLevels + (level == 2 || level == 3 ? 0 : 1)];
        // The casts keep the low eight bits of each shift, so the top byte of the word is dropped.
        return setRGB(index, static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
                      static_cast<std::uint8_t>(word));
    }
    case 2:
        return setState(index, static_cast<std::uint8_t>(color * 4 + level));
    default:
        return false;
    }
}

bool LEDsV1::setColorIndex(std::uint32_t index, std::uint32_t color)
{
    LEDDescription d;
    d.index = index;
    // An owner may replace describe, so the index is checked again before the state is read.
    if (!describe(d) || d.kind != 2 || !inRange(index))
        return false;
    return setState(index, static_cast<std::uint8_t>(color << 2 | (m_state[index] & 3)));
}

bool LEDsV1::setBrightness(std::uint32_t index, std::uint32_t level)
{
    LEDDescription d;
    d.index = index;
    if (!describe(d) || !inRange(index))
        return false;
    // The level test must stand first, as it guards the array access.
    if (d.kind == 0)
        return level <= 3 && setState(index, kPlainLevels[level]);
    // Unlike the base class this adds no colour: level 2 on a zero byte stores 2.
    if (d.kind == 2)
        return setState(index, static_cast<std::uint8_t>(level + (m_state[index] & 0x7C)));
    return false;
}

bool LEDsV1::off(std::uint32_t index)
{
    LEDDescription d;
    d.index = index;
    if (!describe(d))
        return false;
    if (d.kind == 0 || d.kind == 2)
        return setState(index, 0);
    // An RGB LED is switched off through the index of its red byte; the other two give false.
    if (d.kind == 1 && d.component == 0)
        return setRGB(index, 0, 0, 0);
    return false;
}

bool LEDsV1::setIntensity(std::uint32_t index, std::uint8_t value)
{
    // With a maximum of 0x50 a raw 0x7F becomes 0x50, while 0x9E passes unchanged because it is a
    // percentage.
    if (value < 0x80 && value > m_maxLevel)
        value = m_maxLevel;
    return setState(index, value);
}

bool LEDsV1::setRGB(std::uint32_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    LEDDescription d;
    d.index = index;
    if (!describe(d) || d.kind != 1)
        return false;
    // Goes back to the red byte: index 7 with component 1 gives 6, and bytes 6 to 8 are written.
    const std::uint32_t base = index - d.component;
    // The results are stored first because || would skip the remaining writes after the first
    // change.
    const bool redChanged = setIntensity(base, red);
    const bool greenChanged = setIntensity(base + 1, green);
    const bool blueChanged = setIntensity(base + 2, blue);
    return redChanged || greenChanged || blueChanged;
}

const std::uint32_t* LEDsV1::colorTable()
{
    return ColorDB::palette(0);
}

}  // namespace VQ::Kestrel2::Interfaces
