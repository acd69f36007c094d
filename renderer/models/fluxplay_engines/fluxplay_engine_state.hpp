#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "vqcore/symbol.hpp"
#include "models/codec/record_packer.hpp"
#include "models/fluxplay_engines/fluxplay_scale_engine_state.hpp"
#include "models/fluxplay_engines/fluxplay_values.hpp"

#include <msgpack.hpp>

#include <optional>
#include <variant>

// The play-assist engines of a host instance, which the agent runs and the
// device shows and edits on the instance's Fluxplay page: an arpeggiator
// engine (arpeggiator or note repeat) and a scale engine. The agent sends
// both with "client_instance_fluxplay_set_data".
namespace vq::odr::models {

struct fluxplay_arpeggiator_settings {
    item_selection_list type;
    item_selection_list rate;
    item_selection_list sequence;
    // Absent when the engine offers no swing.
    std::optional<fluxplay_value_range> swing;
    item_selection_list octaves;
    fluxplay_value_range dynamic;
    fluxplay_value_range gate;
    item_selection_list retrigger;
    item_selection_list repeat;
    item_selection_list offset;
    item_selection_list inversion;
    fluxplay_key_range min_key;
    fluxplay_key_range max_key;
    // Hold (latch) is on.
    bool hold = false;
    fluxplay_softbutton_shortcuts softbutton_shortcuts;

    friend bool operator==(const fluxplay_arpeggiator_settings&, const fluxplay_arpeggiator_settings&) = default;
};

struct fluxplay_note_repeat_settings {
    item_selection_list rate;
    std::optional<fluxplay_value_range> swing;
    fluxplay_value_range gate;
    bool hold = false;
    fluxplay_softbutton_shortcuts softbutton_shortcuts;

    friend bool operator==(const fluxplay_note_repeat_settings&, const fluxplay_note_repeat_settings&) = default;
};

// "arpeggiator" or "note_repeat" on the wire.
using fluxplay_arpeggiator_engine_model = std::variant<fluxplay_arpeggiator_settings, fluxplay_note_repeat_settings>;

struct fluxplay_arpeggiator_engine_state {
    bool enabled = false;
    fluxplay_arpeggiator_engine_model engine_model;
    // The mode may be changed from the device.
    bool mode_interactable = true;

    friend bool operator==(const fluxplay_arpeggiator_engine_state&,
                           const fluxplay_arpeggiator_engine_state&) = default;
};

struct fluxplay_engine_state {
    fluxplay_arpeggiator_engine_state arpeggiator_engine;
    fluxplay_scale_engine_state scale_engine;

    friend bool operator==(const fluxplay_engine_state&, const fluxplay_engine_state&) = default;
};

// With a registry the keys and the mode names may also arrive as registry
// ids (never the texts of the choices). Throws msgpack::type_error; the
// records inside are read by codec::read_record with the forms of
// fluxplay_engine_wire_forms.hpp.
fluxplay_engine_state convert_fluxplay_engine_state(const msgpack::object& object,
                                                    const msgpack_support::symbol_registry* registry);

// The parameters of "client_instance_fluxplay_set_data": an array of the
// client's name and the record. Names go as registry ids where the registry
// has them, else as text; ranges as float 32.
void pack_fluxplay_engine_state(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                                symbol client, const fluxplay_engine_state& state);

}  // namespace vq::odr::models
