/*
 * Checks the names that colour codes map to, row by row, including codes around the edges of the
 * named ranges.
 */
#include "clients/utilities/color_symbols.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

TEST(ColorSymbols, CodesToColourNames)
{
    // 17 and 29 are the ends of the stretch between 16 and 30, and 255 is the largest code.
    const std::pair<std::uint8_t, const char*> rows[] = {
        {0, "Black"},    {1, "Red"},        {2, "Orange"},  {3, "LightOrange"}, {4, "WarmYellow"},
        {5, "Yellow"},   {6, "Lime"},       {7, "Green"},   {8, "Mint"},        {9, "Cyan"},
        {10, "Turquoise"}, {11, "Blue"},    {12, "Plum"},   {13, "Violet"},     {14, "Purple"},
        {15, "Magenta"}, {16, "Fuchsia"},   {30, "Grey"},   {31, "White"},
        {17, ""},        {29, ""},          {32, ""},       {255, ""},
    };
    for (const auto& [code, name] : rows) {
        // Widened to int so that a failure prints a number, not a character.
        EXPECT_EQ(color_index_to_symbol(code), vq::symbol(name)) << int{code};
    }
}

}  // namespace
}  // namespace vq::odr::renderer
