/*
 * Checks the colour conversions against tables of expected pairs: every name and code, the palette
 * in both directions, and inputs that have no counterpart. The looped checks add the failing name
 * or code to their message.
 */
#include "board/leds/led_colors.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace vq::stm32mp1::pmx_mk3 {
namespace {

using vq::odr::renderer::color_index_to_symbol;
using vq::odr::renderer::led_color_code_from_symbol;

TEST(LedColors, ColourNamesToCodes)
{
    // The row "white" shows that names are matched with their case.
    const std::pair<const char*, std::optional<std::uint8_t>> rows[] = {
        {"Black", 0},     {"Red", 1},      {"Orange", 2},   {"LightOrange", 3}, {"WarmYellow", 4},
        {"Yellow", 5},    {"Lime", 6},     {"Green", 7},    {"Mint", 8},        {"Cyan", 9},
        {"Turquoise", 10}, {"Blue", 11},   {"Plum", 12},    {"Violet", 13},     {"Purple", 14},
        {"Magenta", 15},  {"Fuchsia", 16}, {"Grey", 30},    {"White", 31},      {"white", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, code] : rows) {
        EXPECT_EQ(led_color_code_from_symbol(vq::symbol(name)), code) << name;
    }
}

TEST(LedColors, PaletteIndexesAndCodes)
{
    EXPECT_EQ(led_color_code_from_index(0), 31);
    // Index 0 is checked apart from this loop, as it is the one index that differs from its code.
    for (std::uint8_t index = 1; index <= 16; ++index) {
        EXPECT_EQ(led_color_code_from_index(index), index);
        EXPECT_EQ(led_color_index_from_code(index), index);
    }
    // 17 is the first index past the palette, 255 the largest the type can hold.
    EXPECT_EQ(led_color_code_from_index(17), std::nullopt);
    EXPECT_EQ(led_color_code_from_index(255), std::nullopt);

    EXPECT_EQ(led_color_index_from_code(31), 0);
    // 0 and 30 are colours without an index, 17 and 29 the ends of the gap between fuchsia and
    // grey, and 32 and 255 lie past white.
    for (const std::uint8_t code : {0, 17, 29, 30, 32, 255}) {
        EXPECT_EQ(led_color_index_from_code(code), std::nullopt) << int{code};
    }
}

TEST(LedColors, PaletteIndexesOfColourNames)
{
    EXPECT_EQ(led_color_index_from_symbol(vq::symbol("White")), 0);
    EXPECT_EQ(led_color_index_from_symbol(vq::symbol("Fuchsia")), 16);
    // Grey and Black have a code but no index; Teal already fails at the code.
    EXPECT_EQ(led_color_index_from_symbol(vq::symbol("Grey")), std::nullopt);
    EXPECT_EQ(led_color_index_from_symbol(vq::symbol("Black")), std::nullopt);
    EXPECT_EQ(led_color_index_from_symbol(vq::symbol("Teal")), std::nullopt);
}

TEST(ColorSymbols, CodesToColourNames)
{
    const std::pair<std::uint8_t, const char*> rows[] = {
        {0, "Black"},    {1, "Red"},        {2, "Orange"},  {3, "LightOrange"}, {4, "WarmYellow"},
        {5, "Yellow"},   {6, "Lime"},       {7, "Green"},   {8, "Mint"},        {9, "Cyan"},
        {10, "Turquoise"}, {11, "Blue"},    {12, "Plum"},   {13, "Violet"},     {14, "Purple"},
        {15, "Magenta"}, {16, "Fuchsia"},   {30, "Grey"},   {31, "White"},
        {17, ""},        {29, ""},          {32, ""},       {255, ""},
    };
    for (const auto& [code, name] : rows) {
        // The cast prints the code as a number; a std::uint8_t would be printed as a character.
        EXPECT_EQ(color_index_to_symbol(code), vq::symbol(name)) << int{code};
    }
}

}  // namespace
}  // namespace vq::stm32mp1::pmx_mk3
