#pragma once

#include "clients/standalone_midi/standalone_midi_client.hpp"
#include "models/settings/settings_model.hpp"

#include <memory>
#include <utility>

// The standalone MIDI page follows the active template: every change of the
// settings rebuilds its pages from it. Event thread.
namespace vq::odr::renderer {

class standalone_midi_settings_observer final : public odr::pmx::settings::settings_model::observer {
public:
    explicit standalone_midi_settings_observer(std::shared_ptr<pmx::standalone_midi_client> client)
        : client_(std::move(client))
    {
    }

    // Nothing while no template carries the active name.
    void model_changed(const odr::pmx::settings::settings_model_data& settings) override
    {
        if (const auto active = settings.find_midi_template_index(settings.active_midi_template)) {
            client_->update_parameter_pages_from_active_template(settings.midi_templates[*active]);
        }
    }

private:
    std::shared_ptr<pmx::standalone_midi_client> client_;
};

}  // namespace vq::odr::renderer
