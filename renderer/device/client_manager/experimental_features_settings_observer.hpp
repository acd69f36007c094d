/*
 * Copies the experimental-features flag from the settings into the engines' MIDI configuration and
 * announces a configuration change only when the flag really differs.
 */
#pragma once

#include "engines/models/fluxplay_engine_model.hpp"
#include "models/settings/settings_model.hpp"

#include <memory>
#include <utility>

// The engines' settings keep the settings' experimental-features flag.
namespace vq::odr::renderer {

class experimental_features_settings_observer final : public odr::pmx::settings::settings_model::observer {
public:
    explicit experimental_features_settings_observer(std::shared_ptr<models::fluxplay_engine_model> engines)
        : engines_(std::move(engines))
    {
    }

    void model_changed(const odr::pmx::settings::settings_model_data& settings) override
    {
        // A reference into the engine model's own data, so the assignment below changes the model
        // itself; comparing first keeps unrelated settings changes from being announced as MIDI
        // configuration changes.
        bool& kept = engines_->data().midi_configuration.experimental_features_enabled;
        if (kept != settings.experimental_features_enabled) {
            kept = settings.experimental_features_enabled;
            engines_->notify_midi_configuration_changed();
        }
    }

private:
    std::shared_ptr<models::fluxplay_engine_model> engines_;
};

}  // namespace vq::odr::renderer
