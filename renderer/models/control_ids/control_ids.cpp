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

vq::symbol pedal_connected_property(std::size_t index)
{
    static const auto table = interned({"PedalSustain", "PedalExpression", "PedalAssign1", "PedalAssign2"});
    return table.at(index);
}

}  // namespace pmx_mk3

}  // namespace vq::odr::renderer
