#pragma once

#include "engines/arpeggiator/arpeggiator_settings.hpp"
#include "engines/models/fluxplay_engine_model_data.hpp"
#include "engines/scales/scale_engine_settings.hpp"

// Where the thread mediator applies the newest settings, on the MIDI thread:
// the Fluxplay engine.
namespace vq::odr::renderer {

class abstract_engine_settings_target {
public:
    virtual ~abstract_engine_settings_target() = default;
    virtual void apply_scale_settings(const scale_engine_settings& settings) = 0;
    // Re-routes the scale engines' output when the arpeggiator's enabled
    // state changes.
    virtual void apply_arpeggiator_settings(const arpeggiator_settings& settings) = 0;
    virtual void apply_midi_configuration(const models::midi_configuration_data& configuration) = 0;
};

}  // namespace vq::odr::renderer
