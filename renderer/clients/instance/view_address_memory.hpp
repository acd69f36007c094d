#pragma once

#include "models/parameters/parameter_page_model.hpp"

#include <array>
#include <optional>

// The last address used with each of the two parameter layouts of an
// instance, so that switching back to a layout returns to where it was left.
// Event thread.
namespace vq::odr::renderer::pmx {

class view_address_memory {
public:
    // An address of the layout not shown is only remembered unless
    // `switch_layout`, which first remembers the shown address under its own
    // layout. Returns whether the address became current; `notify` tells the
    // model's observer then.
    bool set_view_address(models::device_parameter_page_model& model, const models::view_address& address,
                          bool switch_layout, bool notify);
    // The remembered address of the layout (vts1 0, vts2 1), or its first.
    models::view_address remembered_or_first(std::size_t layout) const;
    void forget() { remembered_ = {}; }

private:
    std::array<std::optional<models::view_address>, 2> remembered_;
};

}  // namespace vq::odr::renderer::pmx
