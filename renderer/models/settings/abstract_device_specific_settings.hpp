#pragma once

#include "models/settings/settings_model_data.hpp"
#include "vqcore/symbol.hpp"

#include <cstdint>
#include <optional>

// What the settings store asks of the keyboard model: its default settings
// and its pedal inputs.
namespace vq::odr::renderer {

class AbstractDeviceSpecificSettings {
public:
    virtual ~AbstractDeviceSpecificSettings() = default;

    virtual odr::pmx::settings::settings_model_data default_settings() const = 0;
    // The symbol of pedal input `index`.
    virtual vq::symbol pedal_symbol(std::uint32_t index) const = 0;
    // The index of a pedal input; nothing for another symbol.
    virtual std::optional<std::uint8_t> pedal_index(vq::symbol pedal) const = 0;
    virtual std::uint8_t pedal_count() const = 0;
};

}  // namespace vq::odr::renderer
