#include "models/control_ids/control_ids.hpp"

#include <array>

namespace vq::odr::renderer {
namespace {

template <std::size_t N>
std::array<vq::symbol, N> interned(const char* const (&names)[N])
{
    std::array<vq::symbol, N> table;
    for (std::size_t i = 0; i < N; ++i) {
        table[i] = vq::symbol(names[i]);
    }
    return table;
}

}  // namespace

vq::symbol wheel_control_ids(std::size_t index)
{
    static const auto table = interned({"Pitchbend", "Modulation"});
    return table.at(index);
}

vq::symbol touchstrip_control_ids(std::size_t index)
{
    static const auto table = interned({"TouchStrip"});
    return table.at(index);
}

namespace pmx_mk3 {

const pedal_entry& pedal_table_entry(std::size_t index)
{
    static const std::array<pedal_entry, 4> table{pedal_entry{0, vq::symbol("PedalSustain")},
                                                  pedal_entry{1, vq::symbol("PedalExpression")},
                                                  pedal_entry{2, vq::symbol("PedalAssign1")},
                                                  pedal_entry{3, vq::symbol("PedalAssign2")}};
    return table.at(index);
}

vq::symbol pedal_connected_property(std::size_t index)
{
    return pedal_table_entry(index).symbol;
}

}  // namespace pmx_mk3

}  // namespace vq::odr::renderer
