#include "board/leds/led_colors.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace vq::odr::renderer {
namespace {

using color_code = std::pair<vq::symbol, std::uint8_t>;

// Sorted by symbol once, on first use (thread-safe static initialisation).
const std::array<color_code, 19>& color_codes_by_symbol()
{
    static const std::array<color_code, 19> table = [] {
        std::array<color_code, 19> codes{{
            {vq::symbol("Black"), 0},      {vq::symbol("Red"), 1},         {vq::symbol("Orange"), 2},
            {vq::symbol("LightOrange"), 3}, {vq::symbol("WarmYellow"), 4}, {vq::symbol("Yellow"), 5},
            {vq::symbol("Lime"), 6},       {vq::symbol("Green"), 7},       {vq::symbol("Mint"), 8},
            {vq::symbol("Cyan"), 9},       {vq::symbol("Turquoise"), 10},  {vq::symbol("Blue"), 11},
            {vq::symbol("Plum"), 12},      {vq::symbol("Violet"), 13},     {vq::symbol("Purple"), 14},
            {vq::symbol("Magenta"), 15},   {vq::symbol("Fuchsia"), 16},    {vq::symbol("Grey"), 30},
            {vq::symbol("White"), 31},
        }};
        std::sort(codes.begin(), codes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return codes;
    }();
    return table;
}

}  // namespace

std::optional<std::uint8_t> led_color_code_from_symbol(vq::symbol color)
{
    const auto& table = color_codes_by_symbol();
    const auto found = std::lower_bound(table.begin(), table.end(), color,
                                        [](const color_code& entry, vq::symbol s) { return entry.first < s; });
    if (found == table.end() || found->first != color) {
        return std::nullopt;
    }
    return found->second;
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
    if (code >= 1 && code < led_palette_size) {
        return code;
    }
    return std::nullopt;
}

std::optional<std::uint8_t> led_color_index_from_symbol(vq::symbol color)
{
    const auto code = vq::odr::renderer::led_color_code_from_symbol(color);
    return code ? led_color_index_from_code(*code) : std::nullopt;
}

}  // namespace vq::stm32mp1::pmx_mk3
