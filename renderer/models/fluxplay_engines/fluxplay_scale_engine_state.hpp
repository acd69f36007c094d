#pragma once

#include "models/fluxplay_engines/fluxplay_values.hpp"

#include <variant>

// The scale engine of a host instance: it maps the played keys onto a scale,
// adds harmonies or plays chords, in one of four modes with settings each.
namespace vq::odr::models {

// A scale chosen in two steps: the bank, then the scale within it.
struct fluxplay_scale_selection {
    item_selection_list bank;
    item_selection_list type;

    friend bool operator==(const fluxplay_scale_selection&, const fluxplay_scale_selection&) = default;
};

struct fluxplay_scale_settings {
    item_selection_list root_note;
    fluxplay_scale_selection scale;
    item_selection_list key_mapping;

    friend bool operator==(const fluxplay_scale_settings&, const fluxplay_scale_settings&) = default;
};

struct fluxplay_harmonizer_settings {
    item_selection_list root_note;
    fluxplay_scale_selection scale;
    item_selection_list key_mapping;
    item_selection_list type;
    item_selection_list position;

    friend bool operator==(const fluxplay_harmonizer_settings&, const fluxplay_harmonizer_settings&) = default;
};

struct fluxplay_chord_set_settings {
    item_selection_list root_note;
    item_selection_list type;
    item_selection_list position;

    friend bool operator==(const fluxplay_chord_set_settings&, const fluxplay_chord_set_settings&) = default;
};

// The same fields as a chord set; `type` is the user chord.
struct fluxplay_user_chord_settings {
    item_selection_list root_note;
    item_selection_list type;
    item_selection_list position;

    friend bool operator==(const fluxplay_user_chord_settings&, const fluxplay_user_chord_settings&) = default;
};

// "scale", "harmonizer", "chord_set" or "user_chord" on the wire.
using fluxplay_scale_engine_model = std::variant<fluxplay_scale_settings, fluxplay_harmonizer_settings,
                                                 fluxplay_chord_set_settings, fluxplay_user_chord_settings>;

struct fluxplay_scale_engine_state {
    bool enabled = false;
    fluxplay_scale_engine_model engine_model;
    // The user-chord mode is offered.
    bool user_chords_enabled = false;

    friend bool operator==(const fluxplay_scale_engine_state&, const fluxplay_scale_engine_state&) = default;
};

}  // namespace vq::odr::models
