/*
 * Maps pedal and wheel control ids to indexes by binary search in tables built and sorted on first
 * use, and pedal indexes back to symbols. An unknown id gives nullopt, which lets the report
 * builders skip it.
 */
#include "board/templates/template_symbols.hpp"

#include "models/control_ids/control_ids.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace vq::odr::renderer {
namespace {

template <std::size_t N>
using symbol_table = std::array<std::pair<vq::symbol, std::uint8_t>, N>;

// The search in find relies on this order, so both must compare symbols with the same operator.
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
    // lower_bound yields the first entry not below the key, which may be the end or a different
    // symbol.
    if (found == table.end() || found->first != key) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace

vq::symbol pedal_symbol(std::uint8_t index)
{
    return pmx_mk3::pedal_table_entry(index).symbol;
}

std::optional<std::uint8_t> pedal_index_from_symbol(vq::symbol pedal)
{
    static const auto table = [] {
        symbol_table<pedal_count> entries;
        for (std::uint8_t index = 0; index < pedal_count; ++index) {
            // The index is stored with its symbol because sorting loses the position.
            entries[index] = {pmx_mk3::pedal_table_entry(index).symbol, pmx_mk3::pedal_table_entry(index).index};
        }
        return sorted(entries);
    }();
    return find(table, pedal);
}

std::optional<std::uint8_t> wheel_index_from_symbol(vq::symbol wheel)
{
    static const auto table = sorted(symbol_table<2>{{{vq::symbol("Pitchbend"), 0}, {vq::symbol("Modulation"), 1}}});
    return find(table, wheel);
}

}  // namespace vq::odr::renderer
