#include "models/connection/device_property_value.hpp"

namespace vq::odr::protocol {

void pack_device_property_value(codec::record_packer& packer, const device_property_value& value)
{
    std::visit([&](const auto& alternative) { codec::write_field(packer, nullptr, alternative); }, value.value);
}

}  // namespace vq::odr::protocol
