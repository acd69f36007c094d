#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

// The LED interfaces of a controller: one state byte per LED, kept in memory
// and marked dirty; sending them is the owner's flush. Setters return true
// when a state byte changed. An index outside the state changes nothing and
// gives false.
//
// A state byte means, by the LED's kind (see LEDDescription):
//   0 plain LED: a level (LEDsV1: below 0x80 a raw level, 0x80 + p a
//     percentage p of the current brightness, 0xE4 and above 100 percent);
//   1 one component of an RGB LED (three consecutive bytes red, green, blue);
//   2 colour LED: colour index * 4 + brightness (0 to 3).
//
// Setters may run on any thread: they write the byte, then set the dirty
// flag; flush takes (reads and clears) the flag before it copies the bytes,
// so a change made during a send marks the state dirty again.
namespace VQ::Kestrel2::Interfaces {

struct LEDDescription {
    std::uint32_t index = 0;
    std::uint8_t kind = 0;        // 0 plain, 1 RGB component, 2 colour LED
    std::uint8_t component = 0;   // 0 to 2 (red, green, blue) for kind 1
    std::uint8_t groupKind = 0;   // 0: not in a group; else the owner's kind of group
    std::uint8_t groupSize = 0;   // LEDs in the group
    std::uint8_t position = 0;    // of the LED within its group
    std::uint8_t groupCount = 0;  // like groups that follow each other
    std::uint8_t groupIndex = 0;  // which of those groups
};

class LEDs {
public:
    explicit LEDs(std::size_t count) : m_state(count, 0) {}
    virtual ~LEDs() = default;
    LEDs(const LEDs&) = delete;
    LEDs& operator=(const LEDs&) = delete;

    // byte = colour * 4 + level
    virtual bool setColor(std::uint32_t index, std::uint32_t color, std::uint32_t level);
    // Keeps the brightness bits: byte = colour << 2 | (byte & 3)
    virtual bool setColorIndex(std::uint32_t index, std::uint32_t color);
    // Keeps the colour bits (colour 31 when there are none): byte = level + (byte & 0x7C)
    virtual bool setBrightness(std::uint32_t index, std::uint32_t level);
    virtual bool off(std::uint32_t index);
    // Every LED off; true when any byte changed.
    virtual bool allOff();
    // Sends the state when it is dirty (or always with `force`).
    virtual void flush(bool force) = 0;

    // The owner's LED map. The defaults describe every LED as a plain LED
    // outside any group.
    virtual bool describe(LEDDescription& d);
    virtual bool lookup(std::uint32_t controlKind, std::uint32_t controlId, LEDDescription& d);
    // Steps to the next LED of d's group.
    virtual bool nextInGroup(LEDDescription& d);
    // Steps to the next of the like groups.
    virtual bool nextGroup(LEDDescription& d);
    // The one place where a state byte changes; the setters above go through it.
    virtual bool setState(std::uint32_t index, std::uint8_t value);

    std::size_t count() const { return m_state.size(); }
    const std::vector<std::uint8_t>& state() const { return m_state; }
    bool isDirty() const { return m_dirty.load(); }

protected:
    // Reads and clears the dirty flag (for flush).
    bool takeDirty() { return m_dirty.exchange(false); }
    void markDirty() { m_dirty.store(true); }
    bool inRange(std::uint32_t index) const { return index < m_state.size(); }

    std::vector<std::uint8_t> m_state;
    std::atomic<bool> m_dirty{false};
};

// LEDs with N state bytes, all 0.
template <std::size_t N>
class NumLEDs : public LEDs {
public:
    NumLEDs() : LEDs(N) {}
};

// The older LED interface: levels up to `maxLevel`, percentages of the
// current brightness, RGB LEDs and palette colours.
class LEDsV1 : public LEDs {
public:
    explicit LEDsV1(std::size_t count, std::uint8_t maxLevel = 0x7F) : LEDs(count), m_maxLevel(maxLevel) {}

    // Plain LED: colour 0 off, levels 0-3 are 0, 30 and 100 percent and full
    // (0x80, 0x9E, 0xE4, 0xFF). RGB LED: colour 1-19 from the colour table
    // ("Red" to "White"), 30 grey, others white; levels 2 and 3 take the
    // table's level-0 word, others its level-1 word. Colour LED: as LEDs.
    bool setColor(std::uint32_t index, std::uint32_t color, std::uint32_t level) override;
    bool setColorIndex(std::uint32_t index, std::uint32_t color) override;
    bool setBrightness(std::uint32_t index, std::uint32_t level) override;
    bool off(std::uint32_t index) override;

    // A raw level above maxLevel (and below 0x80) becomes maxLevel.
    virtual bool setIntensity(std::uint32_t index, std::uint8_t value);
    // The three components of the RGB LED that `index` belongs to.
    virtual bool setRGB(std::uint32_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // A palette of ColorDB (palette 0 unless the owner hands out another).
    virtual const std::uint32_t* colorTable();

    std::uint8_t maxLevel() const { return m_maxLevel; }
    void setMaxLevel(std::uint8_t level) { m_maxLevel = level; }
    std::uint32_t brightnessPercent() const { return m_brightnessPercent; }
    void setBrightnessPercent(std::uint32_t percent) { m_brightnessPercent = percent; }
    std::uint32_t dimPercent() const { return m_dimPercent; }
    void setDimPercent(std::uint32_t percent) { m_dimPercent = percent; }

protected:
    std::uint32_t m_brightnessPercent = 100;
    std::uint32_t m_dimPercent = 0;
    std::uint8_t m_maxLevel;
};

template <std::size_t N>
class NumLEDsV1 : public LEDsV1 {
public:
    explicit NumLEDsV1(std::uint8_t maxLevel = 0x7F) : LEDsV1(N, maxLevel) {}
};

}  // namespace VQ::Kestrel2::Interfaces
