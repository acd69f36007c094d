#include "board/templates/template_symbols.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace vq::odr::renderer {
namespace {

template <std::size_t N>
using symbol_table = std::array<std::pair<vq::symbol, std::uint8_t>, N>;

template <std::size_t N>
symbol_table<N> sorted(symbol_table<N> table)
{
    std::sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return table;
}

template <std::size_t N>
std::optional<std::uint8_t> find(const symbol_table<N>& table, vq::symbol key)
{
    const auto found = std::lower_bound(table.begin(), table.end(), key,
                                        [](const auto& entry, vq::symbol s) { return entry.first < s; });
    if (found == table.end() || found->first != key) {
        return std::nullopt;
    }
    return found->second;
}

const std::array<vq::symbol, pedal_count>& pedal_symbols()
{
    static const std::array<vq::symbol, pedal_count> symbols{vq::symbol("PedalSustain"),
                                                             vq::symbol("PedalExpression"),
                                                             vq::symbol("PedalAssign1"), vq::symbol("PedalAssign2")};
    return symbols;
}

}  // namespace

vq::symbol pedal_symbol(std::uint8_t index)
{
    return pedal_symbols().at(index);
}

std::optional<std::uint8_t> pedal_index_from_symbol(vq::symbol pedal)
{
    static const auto table = sorted(symbol_table<pedal_count>{{{pedal_symbols()[0], 0},
                                                                {pedal_symbols()[1], 1},
                                                                {pedal_symbols()[2], 2},
                                                                {pedal_symbols()[3], 3}}});
    return find(table, pedal);
}

std::optional<std::uint8_t> wheel_index_from_symbol(vq::symbol wheel)
{
    static const auto table = sorted(symbol_table<2>{{{vq::symbol("Pitchbend"), 0}, {vq::symbol("Modulation"), 1}}});
    return find(table, wheel);
}

}  // namespace vq::odr::renderer
