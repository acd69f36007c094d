/*
 * Looks up the colour name for a code by binary search in a fixed table that is built on first
 * use.
 */
#include "clients/utilities/color_symbols.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace vq::odr::renderer {
namespace {

using color_entry = std::pair<std::uint8_t, vq::symbol>;

// Sorted by code.
const std::array<color_entry, 19>& color_table()
{
    // The codes jump from 16 to 30, so a position is not always its code. A new entry must keep
    // the order, or the binary search can miss codes.
    static const std::array<color_entry, 19> table{{
        {0, vq::symbol("Black")},      {1, vq::symbol("Red")},         {2, vq::symbol("Orange")},
        {3, vq::symbol("LightOrange")}, {4, vq::symbol("WarmYellow")}, {5, vq::symbol("Yellow")},
        {6, vq::symbol("Lime")},       {7, vq::symbol("Green")},       {8, vq::symbol("Mint")},
        {9, vq::symbol("Cyan")},       {10, vq::symbol("Turquoise")},  {11, vq::symbol("Blue")},
        {12, vq::symbol("Plum")},      {13, vq::symbol("Violet")},     {14, vq::symbol("Purple")},
        {15, vq::symbol("Magenta")},   {16, vq::symbol("Fuchsia")},    {30, vq::symbol("Grey")},
        {31, vq::symbol("White")},
    }};
    return table;
}

}  // namespace

const vq::symbol& color_index_to_symbol(std::uint8_t code)
{
    const auto& table = color_table();
    // Finds the first entry not below the code: 20 lands on 30, which the comparison below
    // rejects, and 40 reaches the end, which must not be read.
    const auto found = std::lower_bound(table.begin(), table.end(), code,
                                        [](const color_entry& entry, std::uint8_t c) { return entry.first < c; });
    // Static because a reference to it is returned.
    static const vq::symbol no_color;
    return found != table.end() && found->first == code ? found->second : no_color;
}

}  // namespace vq::odr::renderer
