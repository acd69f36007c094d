/*
 * Serves control ids from a one-entry static table; an index above 0 throws std::out_of_range.
 */
#include "viewmodels/control_ids/control_ids.hpp"

#include <array>

namespace vq::odr::renderer {

const vq::symbol& touchstrip_control_ids(std::size_t index)
{
    static const std::array<vq::symbol, 1> ids{vq::symbol("TouchStrip")};
    return ids.at(index);
}

}  // namespace vq::odr::renderer
