#pragma once

#include "kestrel2/controller/color_db.hpp"
#include "kestrel2/controller/leds.hpp"
#include "kestrel2/controller/level_meter.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

// The LED maps of the model controllers that have no model device of their
// own: which LED is what, and which LED belongs to which control.
namespace VQ::Kestrel2 {

namespace LEDMaps {

constexpr std::uint32_t kControlButton = 0;
constexpr std::uint32_t kControlMeter = 3;
constexpr std::uint32_t kControlPad = 4;

inline Interfaces::LEDDescription plain(std::uint32_t index)
{
    return Interfaces::LEDDescription{.index = index};
}

inline Interfaces::LEDDescription paired(Interfaces::LEDDescription d, std::uint8_t position)
{
    d.groupKind = 1;
    d.groupSize = 2;
    d.position = position;
    return d;
}

inline Interfaces::LEDDescription rgb(std::uint32_t index, std::uint32_t component)
{
    return Interfaces::LEDDescription{.index = index, .kind = 1, .component = std::uint8_t(component)};
}

// Looks a button up in a member's button table (255: no LED).
template <std::size_t Size>
bool lookupButton(const std::array<std::uint8_t, Size>& table, std::uint32_t button, Interfaces::LEDDescription& d)
{
    if (button >= Size || table[button] == 255)
        return false;
    d.index = table[button];
    return true;
}

}  // namespace LEDMaps

// 20 LEDs: four plain, sixteen colour LEDs under the pads.
namespace SmartFusion2Eval {

constexpr std::size_t kLEDCount = 20;

template <class Base>
class InterfaceImpl : public Base, public Interfaces::NumLEDsV1<kLEDCount> {
public:
    using Base::Base;

    bool describe(Interfaces::LEDDescription& d) override
    {
        if (d.index >= kLEDCount)
            return false;
        d = LEDMaps::plain(d.index);
        d.kind = d.index >= 4 ? 2 : 0;
        return true;
    }
    bool lookup(std::uint32_t controlKind, std::uint32_t controlId, Interfaces::LEDDescription& d) override
    {
        if (controlKind == LEDMaps::kControlButton && controlId < 4)
            d.index = controlId;
        else if (controlKind == LEDMaps::kControlPad && controlId < 16)
            d.index = controlId + 4;
        else
            return false;
        return describe(d);
    }
};

}  // namespace SmartFusion2Eval

// 60 plain LEDs; LEDs 44-51 pair with 28-35 in a scrambled order.
namespace Model60 {

constexpr std::size_t kLEDCount = 60;

template <class Base>
class InterfaceImpl : public Base, public Interfaces::NumLEDsV1<kLEDCount> {
public:
    using Base::Base;

    bool describe(Interfaces::LEDDescription& d) override
    {
        const auto index = d.index;
        if (index >= kLEDCount)
            return false;
        d = LEDMaps::plain(index);
        if (index >= 28 && index <= 35)
            d = LEDMaps::paired(d, 1);
        else if (index >= 44 && index <= 51)
            d = LEDMaps::paired(d, 0);
        return true;
    }
    bool lookup(std::uint32_t controlKind, std::uint32_t controlId, Interfaces::LEDDescription& d) override
    {
        static constexpr std::array<std::uint8_t, 28> kButtons{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                               10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                                               20, 21, 22, 23, 24, 25, 26, 27};
        static constexpr std::array<std::uint8_t, 16> kPads{44, 45, 46, 47, 48, 49, 50, 51,
                                                            36, 37, 38, 39, 40, 41, 42, 43};
        if (controlKind == LEDMaps::kControlButton) {
            if (!LEDMaps::lookupButton(kButtons, controlId, d))
                return false;
        } else if (controlKind == LEDMaps::kControlPad && controlId < kPads.size()) {
            d.index = kPads[controlId];
        } else {
            return false;
        }
        return describe(d);
    }
    bool nextInGroup(Interfaces::LEDDescription& d) override
    {
        static constexpr std::array<std::uint8_t, 8> kPartners{29, 31, 35, 34, 28, 30, 32, 33};
        if (d.index >= 44 && d.index <= 51) {
            d.index = kPartners[d.index - 44];
            return describe(d);
        }
        return d.groupKind == 1 && Interfaces::LEDsV1::nextInGroup(d);
    }
};

}  // namespace Model60

// 78 LEDs: plain buttons, one RGB LED (8-10) and sixteen RGB pad LEDs (30-77).
namespace Model78 {

constexpr std::size_t kLEDCount = 78;

template <class Base>
class InterfaceImpl : public Base, public Interfaces::NumLEDsV1<kLEDCount> {
public:
    using Base::Base;

    const std::uint32_t* colorTable() override { return ColorDB::palette(3); }
    bool describe(Interfaces::LEDDescription& d) override
    {
        const auto index = d.index;
        if (index >= kLEDCount)
            return false;
        if (index >= 8 && index <= 10)
            d = LEDMaps::rgb(index, index - 8);
        else if (index >= 30)
            d = LEDMaps::rgb(index, (index - 30) % 3);
        else
            d = LEDMaps::plain(index);
        return true;
    }
    bool lookup(std::uint32_t controlKind, std::uint32_t controlId, Interfaces::LEDDescription& d) override
    {
        // Buttons 0-14 and 16-27 light the plain LEDs in order; button 15 the RGB LED.
        static constexpr std::array<std::uint8_t, 28> kButtons{0,  1,  2,  3,  4,  5,  6,  7,  11, 12,
                                                               13, 14, 15, 16, 17, 8,  18, 19, 20, 21,
                                                               22, 23, 24, 25, 26, 27, 28, 29};
        if (controlKind == LEDMaps::kControlButton) {
            if (!LEDMaps::lookupButton(kButtons, controlId, d))
                return false;
        } else if (controlKind == LEDMaps::kControlPad && controlId < 16) {
            d.index = 30 + 3 * controlId;
        } else {
            return false;
        }
        return describe(d);
    }
};

}  // namespace Model78

// 135 LEDs: sixteen RGB pad LEDs (0-47), eight pairs of RGB button LEDs
// (48-95) and plain LEDs.
namespace Model135 {

constexpr std::size_t kLEDCount = 135;

template <class Base>
class InterfaceImpl : public Base, public Interfaces::NumLEDsV1<kLEDCount> {
public:
    using Base::Base;

    const std::uint32_t* colorTable() override { return ColorDB::palette(3); }
    bool describe(Interfaces::LEDDescription& d) override
    {
        const auto index = d.index;
        if (index >= kLEDCount)
            return false;
        if (index < 48)
            d = LEDMaps::rgb(index, index % 3);
        else if (index < 96)
            d = LEDMaps::paired(LEDMaps::rgb(index, index % 3), std::uint8_t((index % 6) / 3));
        else
            d = LEDMaps::plain(index);
        return true;
    }
    bool lookup(std::uint32_t controlKind, std::uint32_t controlId, Interfaces::LEDDescription& d) override
    {
        if (controlKind == LEDMaps::kControlButton && controlId >= 24 && controlId <= 31)
            d.index = 6 * controlId - 96;
        else if (controlKind == LEDMaps::kControlButton && controlId < 24)
            d.index = 96 + controlId;  // the plain button LEDs
        else if (controlKind == LEDMaps::kControlPad && controlId < 16)
            d.index = 3 * controlId;
        else
            return false;
        return describe(d);
    }
};

}  // namespace Model135

// 213 LEDs: three ranges of RGB LEDs, each paired with plain LEDs after it,
// two level meters of fifteen LEDs and an overload LED, and a strip of 15.
namespace Model213 {

constexpr std::size_t kLEDCount = 213;
constexpr std::uint32_t kMeterLEDs = 15;
constexpr std::array<std::uint32_t, 2> kMeterFirstLED{158, 174};
// First LED of each RGB range and of the plain LEDs paired with it.
constexpr std::array<std::uint32_t, 3> kColorRanges{0, 62, 106};
constexpr std::array<std::uint32_t, 3> kPairedRanges{24, 86, 130};

template <class Base>
class InterfaceImpl : public Base, public Interfaces::NumLEDsV1<kLEDCount>, public Interfaces::LevelMeter {
public:
    using Base::Base;

    const std::uint32_t* colorTable() override { return ColorDB::palette(4); }
    bool describe(Interfaces::LEDDescription& d) override
    {
        const auto index = d.index;
        if (index >= kLEDCount || index == 190)
            return false;
        d = LEDMaps::plain(index);
        for (std::size_t r = 0; r < kColorRanges.size(); ++r) {
            if (index >= kColorRanges[r] && index < kColorRanges[r] + 24)
                d = LEDMaps::paired(LEDMaps::rgb(index, (index - kColorRanges[r]) % 3), 0);
            else if (index >= kPairedRanges[r] && index < kPairedRanges[r] + 8)
                d = LEDMaps::paired(d, 1);
        }
        if (index >= 158 && index <= 189) {
            d.groupKind = 2;
            d.groupSize = 16;
            d.position = std::uint8_t((index + 2) % 16);
        } else if (index >= 198) {
            d.groupKind = 3;
            d.groupSize = 15;
            d.position = std::uint8_t(index - 198);
        }
        return true;
    }
    bool lookup(std::uint32_t controlKind, std::uint32_t controlId, Interfaces::LEDDescription& d) override
    {
        static constexpr std::array<std::uint8_t, 16> kPads{74, 77, 80, 83, 62, 65, 68, 71,
                                                            12, 15, 18, 21, 0,  3,  6,  9};
        // Button 16 lights the first RGB LED of the third range; the others
        // the plain LEDs between the ranges.
        static constexpr std::array<std::uint8_t, 28> kButtons{32,  33,  34,  35,  36,  37,  38,  39,  40,  41,
                                                               42,  43,  44,  45,  46,  47,  106, 48,  49,  50,
                                                               51,  52,  53,  54,  55,  56,  57,  58};
        if (controlKind == LEDMaps::kControlButton) {
            if (!LEDMaps::lookupButton(kButtons, controlId, d))
                return false;
        } else if (controlKind == LEDMaps::kControlPad && controlId < kPads.size()) {
            d.index = kPads[controlId];
        } else if (controlKind == LEDMaps::kControlMeter && controlId == 0) {
            d.index = 198;
        } else {
            return false;
        }
        return describe(d);
    }
    // From an RGB LED of a range to the plain LED it is paired with: the
    // k-th RGB LED of a range pairs with the k-th plain LED after it.
    bool nextGroup(Interfaces::LEDDescription& d) override
    {
        for (std::size_t r = 0; r < kColorRanges.size(); ++r) {
            if (d.index >= kColorRanges[r] && d.index < kColorRanges[r] + 24) {
                d.index = kPairedRanges[r] + (d.index - kColorRanges[r]) / 3;
                return describe(d);
            }
        }
        return Interfaces::LEDsV1::nextGroup(d);
    }

    std::uint32_t meterCount() override { return 2; }
    // The first round(level * 15) LEDs of the meter lit; the LED after them
    // shows overload (or a level above 1).
    bool setLevel(std::uint32_t meter, bool overload, float level) override
    {
        if (meter >= kMeterFirstLED.size())
            return false;
        const float scaled = 0.5f + level * float(kMeterLEDs);
        const std::uint32_t lit = scaled > 0.0f ? std::uint32_t(std::min(scaled, float(kMeterLEDs))) : 0;
        const std::uint32_t first = kMeterFirstLED[meter];
        bool changed = false;
        for (std::uint32_t i = 0; i < kMeterLEDs; ++i)
            changed |= light(first + i, i < lit);
        changed |= light(first + kMeterLEDs, overload || level > 1.0f);
        return changed;
    }

private:
    bool light(std::uint32_t index, bool on)
    {
        Interfaces::LEDDescription d{.index = index};
        describe(d);
        const std::uint8_t lit = d.kind == 2 ? std::uint8_t((m_state[index] & 0x7C) | 2) : 0xE4;
        return setState(index, on ? lit : 0);
    }
};

}  // namespace Model213

}  // namespace VQ::Kestrel2
