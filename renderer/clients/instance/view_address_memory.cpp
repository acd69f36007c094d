#include "clients/instance/view_address_memory.hpp"

namespace vq::odr::renderer::pmx {

bool view_address_memory::set_view_address(models::device_parameter_page_model& model,
                                           const models::view_address& address, bool switch_layout, bool notify)
{
    auto& current = model.data().device_owned_viewstate.view_address;
    if (address.index() != current.index()) {
        if (!switch_layout) {
            remembered_[address.index()] = address;
            return false;
        }
        remembered_[current.index()] = current;
    }
    current = address;
    if (notify) {
        model.notify_device_owned_viewstate_changed();
    }
    return true;
}

models::view_address view_address_memory::remembered_or_first(std::size_t layout) const
{
    if (remembered_.at(layout)) {
        return *remembered_[layout];
    }
    if (layout == 0) {
        return models::vts1_view_address{0};
    }
    return models::vts2_view_address{};
}

}  // namespace vq::odr::renderer::pmx
