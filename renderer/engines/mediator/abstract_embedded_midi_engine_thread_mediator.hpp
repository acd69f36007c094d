#pragma once

#include "engines/arpeggiator/arpeggiator_settings.hpp"
#include "engines/models/fluxplay_engine_model_data.hpp"
#include "engines/scales/scale_engine_settings.hpp"

// How the engine controller hands settings to the MIDI thread. Event thread
// only; each call returns once the record is published and the MIDI thread
// woken, and throws std::system_error when the wake-up cannot be written
// (the record is then taken at the next wake-up).
namespace vq::odr::renderer {

class abstract_embedded_midi_engine_thread_mediator {
public:
    virtual ~abstract_embedded_midi_engine_thread_mediator() = default;
    virtual void set_scale_settings(const scale_engine_settings& settings) = 0;
    virtual void set_arpeggiator_settings(const arpeggiator_settings& settings) = 0;
    // The three records with one wake-up.
    virtual void set_all_settings(const scale_engine_settings& scale, const arpeggiator_settings& arpeggiator,
                                  const models::midi_configuration_data& configuration) = 0;
    virtual void set_midi_configuration(const models::midi_configuration_data& configuration) = 0;
};

}  // namespace vq::odr::renderer
