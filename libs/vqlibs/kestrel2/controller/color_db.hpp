#pragma once

#include <boost/bimap.hpp>
#include <boost/bimap/set_of.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace VQ::Kestrel2 {

// The named LED colours, in palette order.
enum eColorName : std::uint32_t {
    eColorRed,
    eColorOrange,
    eColorLightOrange,
    eColorWarmYellow,
    eColorYellow,
    eColorLime,
    eColorGreen,
    eColorMint,
    eColorCyan,
    eColorTurquoise,
    eColorBlue,
    eColorPlum,
    eColorViolet,
    eColorPurple,
    eColorMagenta,
    eColorFuchsia,
    eColorBlack,
    eColorGrey,
    eColorWhite,
};

// Colour values and their names ("Red" .. "White"), both ways; both sides
// are ordered unique keys, names compared exactly.
using ColorNameMap =
    boost::bimap<boost::bimaps::set_of<eColorName>, boost::bimaps::set_of<std::string>>;

// Built during static initialisation; not for use from another translation
// unit's static initialisation.
const ColorNameMap& colorNames();

// LED colour palettes: 8 palettes of 19 colours (eColorName order) with three
// 0xAARRGGBB words each, the same hue at three intensities: level 0 with
// components up to 0x7F, level 1 up to 0x2C, level 2 up to 0xFF. A palette
// is indexed with colour * 3 + level.
struct ColorDB {
    static constexpr std::size_t kPaletteCount = 8;
    static constexpr std::size_t kLevels = 3;
    static constexpr std::size_t kWordsPerPalette = 19 * kLevels;

    static const std::uint32_t s_arrDeviceToColors[kPaletteCount * kWordsPerPalette];

    static const std::uint32_t* palette(std::size_t index) { return s_arrDeviceToColors + index * kWordsPerPalette; }
};

}  // namespace VQ::Kestrel2
