/*
 * Converts between colour names, colour codes and palette indexes. Two static tables hold the same
 * 19 pairs, one in order of code and one in order of symbol, so that both directions can use a
 * binary search. The palette functions work on codes alone, and a name reaches its index by way of
 * its code.
 */
#include "board/leds/led_colors.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace vq::odr::renderer {
namespace {

using color_entry = std::pair<std::uint8_t, vq::symbol>;

// Sorted by code.
const std::array<color_entry, 19>& color_table()
{
    // Keep the codes ascending, since color_index_to_symbol searches by them. A code is not a
    // position: 30 stands at position 17, because 17 to 29 are absent.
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

// The same entries sorted by symbol once, on first use (thread-safe static initialisation).
const std::array<color_entry, 19>& color_table_by_symbol()
{
    static const std::array<color_entry, 19> table = [] {
        auto entries = color_table();
        // The search by symbol must use this same operator<, or it would miss entries.
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        return entries;
    }();
    return table;
}

}  // namespace

std::optional<std::uint8_t> led_color_code_from_symbol(vq::symbol color)
{
    const auto& table = color_table_by_symbol();
    const auto found = std::lower_bound(table.begin(), table.end(), color,
                                        [](const color_entry& entry, vq::symbol s) { return entry.second < s; });
    // lower_bound gives the first entry not less than `color`, which may be a different colour or
    // the end, so equality is checked too.
    if (found == table.end() || found->second != color) {
        return std::nullopt;
    }
    return found->first;
}

const vq::symbol& color_index_to_symbol(std::uint8_t code)
{
    const auto& table = color_table();
    const auto found = std::lower_bound(table.begin(), table.end(), code,
                                        [](const color_entry& entry, std::uint8_t c) { return entry.first < c; });
    // Static because the function returns a reference, which must outlive the call. Code 20, for
    // example, lands on the entry for 30, does not match, and gives this symbol.
    static const vq::symbol no_color;
    return found != table.end() && found->first == code ? found->second : no_color;
}

}  // namespace vq::odr::renderer

namespace vq::stm32mp1::pmx_mk3 {

namespace {
constexpr std::uint8_t white = 31;
}

std::optional<std::uint8_t> led_color_code_from_index(std::uint8_t index)
{
    if (index >= led_palette_size) {
        return std::nullopt;
    }
    return index == 0 ? white : index;
}

std::optional<std::uint8_t> led_color_index_from_code(std::uint8_t code)
{
    if (code == white) {
        return 0;
    }
    // The lower bound keeps out black: its code 0 would otherwise come back as index 0, which is
    // white.
    if (code >= 1 && code < led_palette_size) {
        return code;
    }
    return std::nullopt;
}

std::optional<std::uint8_t> led_color_index_from_symbol(vq::symbol color)
{
    const auto code = vq::odr::renderer::led_color_code_from_symbol(color);
    // Empty for two reasons: an unknown name has no code, while "Grey" has code 30 but no index.
    return code ? led_color_index_from_code(*code) : std::nullopt;
}

}  // namespace vq::stm32mp1::pmx_mk3
