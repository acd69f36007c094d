/*
 * Answers questions about this keyboard by passing each one on to a shared function or constant,
 * and keeps no state of its own.
 */
#include "device/pmx_mk3/device_specific_settings.hpp"

#include "board/templates/template_symbols.hpp"

namespace vq::odr::renderer::pmx_mk3 {

odr::pmx::settings::settings_model_data DeviceSpecificSettings::default_settings() const
{
    return odr::pmx::settings::make_default_settings_model_data();
}

vq::symbol DeviceSpecificSettings::pedal_symbol(std::uint32_t index) const
{
    // The cast keeps the low eight bits, so index 256 gives the same symbol as 0.
    return renderer::pedal_symbol(static_cast<std::uint8_t>(index));
}

std::optional<std::uint8_t> DeviceSpecificSettings::pedal_index(vq::symbol pedal) const
{
    return pedal_index_from_symbol(pedal);
}

std::uint8_t DeviceSpecificSettings::pedal_count() const
{
    return renderer::pedal_count;
}

}  // namespace vq::odr::renderer::pmx_mk3
