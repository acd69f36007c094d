#pragma once

#include "device/data_tracking/data_tracking_hub.hpp"
#include "models/settings/settings_model.hpp"

#include <memory>
#include <utility>

// Switches usage-data tracking with the user setting, on every change of the
// settings record (the hub ignores a repeated value). Event thread.
namespace vq::odr::renderer {

class data_tracking_settings_observer final : public odr::pmx::settings::settings_model::observer {
public:
    explicit data_tracking_settings_observer(std::shared_ptr<data_tracking_hub> hub) : hub_(std::move(hub)) {}

    void model_changed(const odr::pmx::settings::settings_model_data& settings) override
    {
        hub_->set_active(settings.usage_data_tracking_enabled);
    }

private:
    std::shared_ptr<data_tracking_hub> hub_;
};

}  // namespace vq::odr::renderer
