#pragma once

#include "device/accessibility/accessibility_hub.hpp"
#include "models/settings/settings_model.hpp"

#include <memory>

// Switches the accessibility hub on and off with the settings record's
// accessibility flag, on every change of the record. Event thread.
namespace vq::odr::renderer {

class accessibility_settings_observer final : public odr::pmx::settings::settings_model::observer {
public:
    explicit accessibility_settings_observer(std::shared_ptr<accessibility_hub> hub) : hub_(std::move(hub)) {}

    void model_changed(const odr::pmx::settings::settings_model_data& settings) override
    {
        hub_->set_enabled(settings.accessibility_enabled);
    }

private:
    std::shared_ptr<accessibility_hub> hub_;
};

}  // namespace vq::odr::renderer
