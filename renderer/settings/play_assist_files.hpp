#pragma once

#include "engines/models/fluxplay_engine_model_data.hpp"
#include "engines/models/global_play_assist_model.hpp"
#include "models/codec/record_packer.hpp"

// The play-assist files below /vq/registry/: PlayAssistData.msgpack, the
// on-device engines' record without the tempo (a map of the scale,
// arpeggiator and MIDI configuration parts and the focus), and
// GlobalPlayAssistModelData.msgpack, the preferred play-assist focus as one
// str ("onboard" or "external"). Enumerations travel as their names.
namespace vq::odr::renderer {

void pack_play_assist_data(codec::record_packer& packer, const models::fluxplay_engine_model_data& data);
void pack_global_play_assist_focus(codec::record_packer& packer, models::play_assist_focus preferred);
// True when the file keeps the same for both (it keeps no tempo).
bool same_stored_midi_configuration(const models::midi_configuration_data& a,
                                    const models::midi_configuration_data& b);

// Reads the file into `data`, part by part: each part starts from its initial
// values, so a key missing inside a part gives its initial value, and a part
// missing from the file keeps what `data` holds. A fault ends the load; the
// parts read before it stay. Values that the engines use as indexes (the
// current shortcut, the chord position, octaves and repeats) must be within
// their range. The MIDI input note group is 4 afterwards in every case; the
// tempo is never touched.
void load_play_assist_data(models::fluxplay_engine_model_data& data);

// Sets the preferred focus from the file; any other content leaves it.
void load_global_play_assist_focus(models::global_play_assist_data& data);

}  // namespace vq::odr::renderer
