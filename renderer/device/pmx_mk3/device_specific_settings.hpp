#pragma once

#include "models/settings/abstract_device_specific_settings.hpp"

// This keyboard's defaults and its four pedal inputs, for the settings store.
namespace vq::odr::renderer::pmx_mk3 {

class DeviceSpecificSettings final : public AbstractDeviceSpecificSettings {
public:
    odr::pmx::settings::settings_model_data default_settings() const override;
    // The index is taken modulo 256; 0 to 3 name the inputs.
    vq::symbol pedal_symbol(std::uint32_t index) const override;
    std::optional<std::uint8_t> pedal_index(vq::symbol pedal) const override;
    std::uint8_t pedal_count() const override;
};

}  // namespace vq::odr::renderer::pmx_mk3
