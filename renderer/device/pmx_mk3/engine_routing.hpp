#pragma once

#include "device/pmx_mk3/engine_models.hpp"
#include "models/midi_mappings/midi_template.hpp"

#include <optional>

namespace vq::odr::renderer::pmx_mk3 {

// Where the play engines' output goes: their engine mode, and whether their
// MIDI also goes to the coprocessor (and out of the DIN port).
struct engine_routing {
    abstract_fluxplay_engine_model::engine_mode mode;
    bool output_to_device;
    bool operator==(const engine_routing&) const = default;
};

// `port_dual`: the MIDI output port setting is "dual"; `control_target`: a
// client of the agent or the DAW side takes the controls; `usb_host`: a
// computer is connected; `preference`: the active template's MIDI output
// preference. Without a USB host the engines play alone and send nothing to
// the device; a template preferring the DIN port does so too unless a control
// target takes the controls.
engine_routing route_engine_output(bool port_dual, bool control_target, bool usb_host,
                                   std::optional<midi_mappings::midi_output_preference> preference);

}  // namespace vq::odr::renderer::pmx_mk3
