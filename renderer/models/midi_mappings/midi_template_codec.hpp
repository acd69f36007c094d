#pragma once

#include "models/codec/field_codec.hpp"
#include "models/codec/record_packer.hpp"
#include "models/midi_mappings/midi_template.hpp"

#include <msgpack.hpp>

#include <cstddef>
#include <vector>

// The one msgpack form of MIDI templates: in the settings record ("settings_set",
// "device_setting" and the settings file) and in the template transfer. Keys,
// names, colours and control ids always travel as text, also after the
// handshake; the registry is never used.
//
// Reading is strict about kinds and widths (msgpack::type_error) and tolerant
// about keys (missing and unexpected ones are logged). It also refuses what
// the keyboard cannot play, so that no consumer indexes past a MIDI table:
// a channel above 15, a controller, note, velocity or value above 127, and a
// continuous range whose minimum is not below its maximum. Key zones are the
// exception: any byte in a zone's upper key and channel, and zones in any
// order, are read as they are; whatever uses a zone brings its keys and
// channel into range (played_key, played_channel).
namespace vq::odr::midi_mappings {

// Templates are few; a longer list is refused before any template is read.
inline constexpr std::size_t max_midi_templates = 256;

namespace midi_template_codec {

// Fills `into` from a template map; a field whose key is missing keeps its value.
void decode_midi_template(const msgpack::object& object, midi_template& into);

// Appends the template as a map of 10 in its fixed key order.
void encode_midi_template(codec::record_packer& packer, const midi_template& midi_template);

// An array of template maps, each read into a default template. A template
// that its own reader refuses is left out with a warning, so that one bad
// value does not cost the user the other templates; an element that is no
// map refuses the whole list.
std::vector<midi_template> decode_midi_templates(const msgpack::object& object);

void encode_midi_templates(codec::record_packer& packer, const std::vector<midi_template>& templates);

// One control's mapping, read from its map of "assignment" and "behaviour"
// starting from the mapping's defaults.
knob_mapping decode_knob_mapping(const msgpack::object& object);
button_mapping decode_button_mapping(const msgpack::object& object);
continuous_mapping decode_continuous_mapping(const msgpack::object& object);
switch_mapping decode_switch_mapping(const msgpack::object& object);

// A pedal's configuration: a map of one entry naming its alternative.
pedal_assignment decode_pedal_assignment(const msgpack::object& object);

void encode_mapping(codec::record_packer& packer, const knob_mapping& mapping);
void encode_mapping(codec::record_packer& packer, const button_mapping& mapping);
void encode_mapping(codec::record_packer& packer, const continuous_mapping& mapping);
void encode_mapping(codec::record_packer& packer, const switch_mapping& mapping);
void encode_pedal_assignment(codec::record_packer& packer, const pedal_assignment& assignment);

}  // namespace midi_template_codec

}  // namespace vq::odr::midi_mappings

namespace vq::odr::codec {

// Template lists inside other records; the registry is never used for them.
template <>
struct field_codec<std::vector<midi_mappings::midi_template>> {
    static void read(const msgpack::object& object, const symbol_registry*,
                     std::vector<midi_mappings::midi_template>& field)
    {
        field = midi_mappings::midi_template_codec::decode_midi_templates(object);
    }
    static void write(record_packer& packer, const symbol_registry*,
                      const std::vector<midi_mappings::midi_template>& field)
    {
        midi_mappings::midi_template_codec::encode_midi_templates(packer, field);
    }
};

}  // namespace vq::odr::codec
